#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "OrbDevices/OrbUsb/Parvo11/Qor_Parvo11Usb.h"
#include "OrbDevices/OrbUsb/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/OrbUsb/Qor_UsbIoPortDevice.h"
#include "OrbDevices/OrbUsb/Qor_UsbRtc.h"
#include "OrbDevices/Parvo11/Qor_Parvo11FirmwareHolder.h"
#include "Ressources/Qor_Ressources.h"
#include "StandAlone/Interfaces/Qor_NsaSpecificationTemplateForZuv.h"

// A Parvo 11 USB leaf: the transport joined with the model class M, the USB clock and the
// port mixin of N state bytes. The model's identity comes from T (Name, DeviceType, Pid,
// BootPid, Universes, Picture, outputs(), outputMap()); the firmware getters read M's
// holder, the link constants are M's; the 16 port inputs are state bytes 0 and 1, the
// buttons bytes 2 and 3 when N is 4, byte 2 when N is 3.
template <typename M, size_t N, typename T>
class Qor_Parvo11UsbLeaf : public virtual M,
                           public virtual Qor_Parvo11Usb,
                           public Qor_UsbRtc,
                           public Qor_UsbIoPortDevice<N> {
public:
    using Port = Qor_UsbIoPortDevice<N>;
    using Qor_Parvo11Usb::getInterface;
    using Qor_Parvo11Usb::isInterfaceSupported;
    using OutputDescription = Qor_IoPortInterface::OutputDescription;

    Qor_Parvo11UsbLeaf(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
        : Qor_Object(T::Name),
          Qor_OrbRtc(this),
          Qor_OrbEthernetInterface(this),
          Qor_OrbInternetInterface(this),
          Qor_NsaSpecificationTemplateForZuv<M>(this),
          Qor_Parvo11Usb(std::move(transfer), bus),
          Qor_UsbRtc(this),
          Port(this) {}
    ~Qor_Parvo11UsbLeaf() override { this->deleteDmxUniverses(); }

    // The factory's builder, registered under the application product id.
    static Qor_Device* create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus) {
        return new (std::nothrow) Qor_Parvo11UsbLeaf(std::move(transfer), bus);
    }

    uint16_t getPid() const override { return T::Pid; }
    uint16_t getBootLoaderPid() const override { return T::BootPid; }
    Qor_DeviceTypeId getDeviceTypeId() const override { return T::DeviceType; }
    uint32_t getUniversesCount() override { return T::Universes; }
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
        return entry ? static_cast<int64_t>(entry->date) : 0;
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

    const uint8_t* getEccQf() override { return M::eccQf(); }
    const uint8_t* getIV() override { return M::linkIv(); }

    // Ports: 16 inputs, active low on the wire, active high here; no request is sent.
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

    bool isConfigUpToDate(bool reload) override { return Qor_Parvo11Usb::isConfigUpToDate(reload); }
    using Qor_Parvo11Usb::isConfigUpToDate;
    bool initMemberFromConfiguration(const Qor_Parvo11::Configuration_100& record) override {
        return Qor_Parvo11Usb::initMemberFromConfiguration(record);
    }

protected:
    Qor_IoPortInterface* pIoPort() override { return static_cast<Port*>(this); }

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
