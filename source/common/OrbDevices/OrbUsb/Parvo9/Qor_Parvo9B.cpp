#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9B.h"

#include <new>

#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/Qor_OrbDeviceTemplates.h"
#include "Runtime/Qor_HighResolutionTimer.h"

namespace {

[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Parvo9B::Pid, &Qor_Parvo9B::create);
    return true;
}();

}  // namespace

const Qor_Parvo9B::Configuration Qor_Parvo9B::DefaultConfiguration =
    Qor_Parvo9MConfiguration::defaults();

const std::vector<std::string>& Qor_Parvo9B::buttonNames() {
    static const std::vector<std::string> names = {"Next", "Previous", "Dimmer", "Func"};
    return names;
}

Qor_Parvo9B::Qor_Parvo9B(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_Object("Qor_Parvo9B"),
      Qor_XsaDevice<Qor_DmxComputedStandAloneInterface>(this),
      Qor_Parvo9AModel(std::move(transfer), bus, "parvo9b.rsa_n") {}

Qor_Parvo9B::~Qor_Parvo9B() = default;

Qor_Device* Qor_Parvo9B::create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus) {
    return new (std::nothrow) Qor_Parvo9B(std::move(transfer), bus);
}

bool Qor_Parvo9B::isUsbStackReady() {
    // Told, or the caller would read whatever an earlier call left.
    if (!Qor_Device::isCommunicationOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    Qor_HighResolutionTimer timer;
    for (;;) {
        uint8_t busy = 0xFF;
        uint32_t count = 0;
        if (!readVendorRequest(RequestStackReady, 0, 0, &busy, 1, &count, RequestTimeoutMs))
            return false;
        // A reply without its byte is no answer: asked again.
        if (count == 1 && busy == 0) return true;
        if (timer.getElapsedMilliSeconds() >= StackReadyTimeoutMs) {
            QOR_SET_ERROR(Qor_Error_Qor_TimeOut, std::string());
            return false;
        }
    }
}

bool Qor_Parvo9B::writeRawConfig(const uint8_t* data, uint32_t size) {
    if (getDeviceFirmwareVersion() < SettingsFirmware) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    return Qor_OrbUsbDevice::writeRawConfig(data, size);
}

bool Qor_Parvo9B::restoreDefaultSettings(bool) {
    if (!writeDefaultConfig<Qor_Parvo9B>()) return false;
    return reloadSettings();
}

Qor_DmxUniverse* Qor_Parvo9B::pNewUniverse(const Qor_DmxUniverse::DongleInfo& info) {
    return new (std::nothrow) Qor_Parvo9B_DmxUniverse(this, info);
}

bool Qor_Parvo9B::Qor_Parvo9B_DmxUniverse::isIoModeSupported(Qor_IoMode mode) const {
    if (mode == IoMode_Rdm) return _parvo->getDeviceFirmwareVersion() >= RdmFirmware;
    return Qor_OrbMarrowNxpDmxUniverse::isIoModeSupported(mode);
}
