#pragma once

#include <cstdint>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "OrbDevices/OrbNet/Parvo11/Qor_OrbNetIoPortDevice.h"
#include "OrbDevices/OrbNet/Parvo11/Qor_Parvo11Net.h"
#include "OrbDevices/Parvo11/Qor_Parvo11FirmwareHolder.h"
#include "Ressources/Qor_Ressources.h"
#include "StandAlone/Interfaces/Qor_NsaSpecificationTemplateForZuv.h"

// A Parvo 11 network leaf: the transport joined with the model class M and the port mixin
// of N state bytes. The model's identity comes from T (Name, DeviceType, NetType, KemId,
// Universes, FirmwareFile, Picture, outputs(), outputMap()); the firmware getters read M's
// holder, the link constants are M's; the 16 port inputs are state bytes 0 and 1, the
// buttons bytes 2 and 3 when N is 4, byte 2 when N is 3. Each model names its leaf
// (Qor_Parvo11ANet ...) and registers it with the bus.
template <typename M, size_t N, typename T>
class Qor_Parvo11NetLeaf : public virtual Qor_Parvo11Net,
                           public virtual M,
                           public Qor_OrbNetIoPortDevice<N> {
public:
    using Port = Qor_OrbNetIoPortDevice<N>;
    using Qor_Parvo11Net::getInterface;
    using Qor_Parvo11Net::getStamp;
    using Qor_Parvo11Net::isInterfaceSupported;
    using OutputDescription = Qor_IoPortInterface::OutputDescription;
    static constexpr uint32_t MaxExtraColorCount = 3;

    // A discovered device.
    Qor_Parvo11NetLeaf(const Qor_HostAddress& deviceAddress, const Qor_HostAddress& localAddress,
                       Qor_OrbNetBus* bus, const DeviceInfo4& info)
        : Qor_Object(T::Name),
          Qor_OrbEthernetInterface(this),
          Qor_OrbRtc(this),
          Qor_OrbInternetInterface(this),
          Qor_OrbNetRtc(this),
          Qor_Parvo11Net(deviceAddress, localAddress, bus, info),
          Qor_NsaSpecificationTemplateForZuv<M>(this),
          Port(this) {}
    // A device added by hand.
    Qor_Parvo11NetLeaf(const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference,
                       Qor_OrbNetBus* bus, const DeviceInfo4& info)
        : Qor_Object(T::Name),
          Qor_OrbEthernetInterface(this),
          Qor_OrbRtc(this),
          Qor_OrbInternetInterface(this),
          Qor_OrbNetRtc(this),
          Qor_Parvo11Net(reference, bus, info),
          Qor_NsaSpecificationTemplateForZuv<M>(this),
          Port(this) {}
    ~Qor_Parvo11NetLeaf() override { deleteDmxUniverses(); }

    // The bus's builders: the leaf with the discovery record applied.
    static Qor_OrbNetDevice* createDiscovered(NetDeviceType, const Qor_HostAddress& address,
                                              const Qor_HostAddress& mask, Qor_OrbNetBus* bus,
                                              const DeviceInfo4& record) {
        auto* device = new (std::nothrow) Qor_Parvo11NetLeaf(address, mask, bus, record);
        if (device) device->updateDeviceInfo(record);
        return device;
    }
    static Qor_OrbNetDevice* createManual(
        NetDeviceType, const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference,
        Qor_OrbNetBus* bus, const DeviceInfo4& record) {
        auto* device = new (std::nothrow) Qor_Parvo11NetLeaf(reference, bus, record);
        if (device) device->updateDeviceInfo(record);
        return device;
    }

    Qor_DeviceTypeId getDeviceTypeId() const override { return T::DeviceType; }
    NetDeviceType getOrbNetDeviceType() const override { return T::NetType; }
    const char* getKemID() const override { return T::KemId; }
    uint32_t getUniversesCount() override { return T::Universes; }
    std::string getFimwareUpdateFileName() const override { return T::FirmwareFile; }
    // Read once from "images.xrc"; empty when the resource is missing.
    std::string getSVG() const {
        static const std::string picture = [] {
            Qor_Ressources* store = Qor_Ressources::getInstance();
            return store ? store->readStringRessource("images.xrc", T::Picture) : std::string();
        }();
        return picture;
    }
    std::vector<OutputDescription> getOutputDescriptionVector() const override {
        return T::outputs();
    }
    std::map<size_t, size_t> getButtonOutputMap() const override { return T::outputMap(); }

    // Channels 0 to 2 read the holder; any other fails with 28.
    uint32_t getLibraryFirmwareVersion(Qor_FirmwareChannel channel) const override {
        const Qor_Parvo11FirmwareEntry* entry = pOffered(channel);
        return entry ? entry->version : 0;
    }
    int64_t getLibraryFirmwareDate(Qor_FirmwareChannel channel) const override {
        const Qor_Parvo11FirmwareEntry* entry = pOffered(channel);
        return entry ? entry->date : 0;
    }
    const uint8_t* getFirmware(Qor_FirmwareChannel channel) const override {
        const Qor_Parvo11FirmwareEntry* entry = pOffered(channel);
        return entry ? entry->image : nullptr;
    }
    uint32_t getFirmwareSize(Qor_FirmwareChannel channel) const override {
        return pOffered(channel) ? M::imageSize(channel) : 0;
    }
    const uint8_t* getFirmwareKey(Qor_FirmwareChannel channel) const override {
        const Qor_Parvo11FirmwareEntry* entry = pOffered(channel);
        return entry ? entry->key : nullptr;
    }
    std::string getUserFirmwareChannelName(Qor_FirmwareChannel channel) const override {
        return M::channelName(channel);
    }
    uint32_t getBackwardCompatibleFirmwareMin() const override { return M::FirmwareVersionMin; }
    uint32_t getCompatibleFirmwareMax() const override { return M::TestingFirmwareVersion; }
    unsigned int getMaxExtraColorCount() const override { return MaxExtraColorCount; }

    const uint8_t* getEccQf() override { return M::eccQf(); }
    const uint8_t* getIV() override { return M::linkIv(); }
    const uint8_t* getEccCloud() override { return M::eccCloud(); }

    // Ports: 16 inputs, active low on the wire, active high here.
    unsigned int getMaxPortCount() const override { return 0xFFFF; }
    bool readPort(unsigned int& value) override {
        const typename Port::State state = Port::getState();
        value = static_cast<uint8_t>(~state[1]) << 8 | static_cast<uint8_t>(~state[0]);
        return true;
    }
    unsigned int getButtonCount() const override { return M::ButtonCount; }
    std::string getButtonName(unsigned int index) const override {
        return index < M::ButtonCount ? M::buttonNames[index] : std::string();
    }
    bool readButtonState(unsigned int index, bool& pressed) override {
        const typename Port::State state = Port::getState();
        const unsigned word = N >= 4 ? (state[2] | state[3] << 8) : state[2];
        pressed = index < 16 && ((word >> index) & 1) == 0;
        return true;
    }

    bool isConfigUpToDate(bool force) override { return Qor_Parvo11Net::isConfigUpToDate(force); }
    using Qor_Parvo11Net::isConfigUpToDate;
    bool updateAllFirmwares(Qor_FirmwareChannel channel, bool force) override {
        return Qor_Parvo11Net::updateAllFirmwares(channel, force);
    }
    bool initMemberFromConfiguration(const Qor_Parvo11::Configuration_100& record) override {
        return Qor_Parvo11Net::initMemberFromConfiguration(record);
    }

protected:
    Qor_IoPortInterface* pIoPort() override { return static_cast<Port*>(this); }
    bool pTakeIoState(const uint8_t* frame, size_t size) override {
        return Port::takeStateFrame(frame, size);
    }

private:
    const Qor_Parvo11FirmwareEntry* pOffered(Qor_FirmwareChannel channel) const {
        const int32_t index = static_cast<int32_t>(channel);
        if (index < 0 || index > 2) {
            QOR_SET_ERROR(Qor_Error_InvalidArgument, std::string());
            return nullptr;
        }
        return M::entry(channel);
    }
};
