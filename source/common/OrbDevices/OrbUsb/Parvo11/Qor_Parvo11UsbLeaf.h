#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/OrbUsb/Parvo11/Qor_Parvo11Usb.h"
#include "OrbDevices/OrbUsb/Services/Qor_UsbIoPortDevice.h"
#include "OrbDevices/OrbUsb/Services/Qor_UsbRtc.h"
#include "OrbDevices/Parvo11/Qor_Parvo11Panel.h"
#include "StandAlone/Interfaces/Qor_NsaSpecificationTemplateForZuv.h"

// A Parvo 11 USB leaf: the transport joined with the model class M, the USB clock and the
// panel over the USB port mixin of N state bytes. The model's identity comes from T (Name,
// DeviceType, Pid, BootPid, Universes, Picture, outputs(), outputMap()); the link
// constants are M's.
template <typename M, size_t N, typename T>
class Qor_Parvo11UsbLeaf : public Qor_Parvo11Panel<M, N, T, Qor_UsbIoPortDevice<N>>,
                           public virtual Qor_Parvo11Usb,
                           public Qor_UsbRtc {
public:
    using Port = Qor_UsbIoPortDevice<N>;
    using Panel = Qor_Parvo11Panel<M, N, T, Port>;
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
          Panel(static_cast<Qor_OrbUsbDevice*>(this)),
          Qor_UsbRtc(this) {}
    ~Qor_Parvo11UsbLeaf() override { this->deleteDmxUniverses(); }

    // The factory's builder, registered under the application product id.
    static Qor_Device* create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus) {
        return new (std::nothrow) Qor_Parvo11UsbLeaf(std::move(transfer), bus);
    }

    uint16_t getPid() const override { return T::Pid; }
    uint16_t getBootLoaderPid() const override { return T::BootPid; }
    uint32_t getUniversesCount() override { return T::Universes; }
    const uint8_t* getEccQf() override { return M::eccQf(); }
    const uint8_t* getIV() override { return M::linkIv(); }

    bool isConfigUpToDate(bool reload) override { return Qor_Parvo11Usb::isConfigUpToDate(reload); }
    using Qor_Parvo11Usb::isConfigUpToDate;
    bool initMemberFromConfiguration(const Qor_Parvo11::Configuration_100& record) override {
        return Qor_Parvo11Usb::initMemberFromConfiguration(record);
    }

protected:
    Qor_IoPortInterface* pIoPort() override { return static_cast<Port*>(this); }
};
