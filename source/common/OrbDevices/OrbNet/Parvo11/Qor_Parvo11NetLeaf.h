#pragma once

#include <cstdint>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "OrbDevices/OrbNet/Parvo11/Qor_OrbNetIoPortDevice.h"
#include "OrbDevices/OrbNet/Parvo11/Qor_Parvo11Net.h"
#include "OrbDevices/Parvo11/Qor_Parvo11Panel.h"
#include "Runtime/Qor_StaticTest.h"
#include "StandAlone/Interfaces/Qor_NsaSpecificationTemplateForZuv.h"

// A Parvo 11 network leaf: the transport joined with the model class M and the port mixin
// of N state bytes. The model's identity comes from T (Name, DeviceType, NetType, KemId,
// Universes, FirmwareFile, Picture, outputs(), outputMap()); the firmware getters read M's
// holder, the link constants are M's; the 16 port inputs are state bytes 0 and 1, the
// buttons bytes 2 and 3 when N is 4, byte 2 when N is 3. Each model names its leaf
// (Qor_Parvo11ANet ...) and registers it with the bus.
template <typename M, size_t N, typename T>
class Qor_Parvo11NetLeaf : public virtual Qor_Parvo11Net,
                           public Qor_Parvo11Panel<M, N, T, Qor_OrbNetIoPortDevice<N>> {
public:
    using Port = Qor_OrbNetIoPortDevice<N>;
    using Panel = Qor_Parvo11Panel<M, N, T, Port>;
    using Qor_Parvo11Net::getInterface;
    using Qor_Parvo11Net::getStamp;
    using Qor_Parvo11Net::isInterfaceSupported;
    using OutputDescription = Qor_IoPortInterface::OutputDescription;

    // A discovered device.
    Qor_Parvo11NetLeaf(const Qor_HostAddress& deviceAddress, const Qor_HostAddress& localAddress,
                       Qor_OrbNetBus* bus, const DeviceInfo4& info)
        : Qor_Parvo11NetLeaf(
              Qor_OrbNetDevicePlace::discovered(deviceAddress, localAddress, info.directPort), bus,
              info) {}
    // A device added by hand.
    Qor_Parvo11NetLeaf(const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference,
                       Qor_OrbNetBus* bus, const DeviceInfo4& info)
        : Qor_Parvo11NetLeaf(Qor_OrbNetDevicePlace::byHand(reference), bus, info) {}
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

    NetDeviceType getOrbNetDeviceType() const override { return T::NetType; }
    const char* getKemID() const override { return T::KemId; }
    uint32_t getUniversesCount() override { return T::Universes; }
    std::string getFimwareUpdateFileName() const override { return T::FirmwareFile; }
    // The remote's count, from the model's NSA specification.
    using Qor_OrbNetNsaRemoteControl::getMaxExtraColorCount;

    // The model's stable image is one the model takes.
    static bool performStaticTest() {
        return Qor_StaticTest::firmwareMinimum(M::StableFirmwareVersion, M::FirmwareVersionMin);
    }

    const uint8_t* getEccQf() override { return M::eccQf(); }
    const uint8_t* getIV() override { return M::linkIv(); }
    const uint8_t* getEccCloud() override { return M::eccCloud(); }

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
    Qor_Parvo11NetLeaf(const Qor_OrbNetDevicePlace& place, Qor_OrbNetBus* bus,
                       const DeviceInfo4& info)
        : Qor_Object(T::Name),
          Qor_OrbEthernetInterface(this),
          Qor_OrbRtc(this),
          Qor_OrbInternetInterface(this),
          Qor_OrbNetRtc(this),
          Qor_Parvo11Net(place, bus, info),
          Qor_NsaSpecificationTemplateForZuv<M>(this),
          Panel(static_cast<Qor_OrbNetDevice*>(this)) {}
};
