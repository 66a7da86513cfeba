#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9A.h"

#include <cstring>
#include <new>

#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/Qor_OrbDeviceTemplates.h"

namespace {

[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Parvo9A::Pid, &Qor_Parvo9A::create);
    return true;
}();

}  // namespace

const std::vector<std::string>& Qor_Parvo9A::buttonNames() {
    static const std::vector<std::string> names = {"Next", "Previous", "Dimmer"};
    return names;
}

Qor_Parvo9A::Qor_Parvo9A(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_Object("Qor_Parvo9A"),
      Qor_XsaDevice<Qor_DmxComputedStandAloneInterface>(this),
      Qor_Parvo9AModel(std::move(transfer), bus, "parvo9a.rsa_n") {}

Qor_Parvo9A::~Qor_Parvo9A() = default;

Qor_Device* Qor_Parvo9A::create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus) {
    return new (std::nothrow) Qor_Parvo9A(std::move(transfer), bus);
}

uint32_t Qor_Parvo9A::pRecordReadSize() const {
    return getDeviceFirmwareVersion() >= SettingsFirmware ? ConfigurationSize : ShortRecordSize;
}

bool Qor_Parvo9A::pCanStore() const {
    if (getDeviceFirmwareVersion() >= SettingsFirmware) return true;
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

bool Qor_Parvo9A::storeSettings(bool) { return pCanStore() && writeConfig(_configuration); }

bool Qor_Parvo9A::restoreDefaultSettings(bool) {
    if (!pCanStore()) return false;
    const uint8_t* password = _defaultPassword.get();
    if (!password) return false;
    Configuration defaults = Qor_Parvo8::defaultConfiguration(
        std::string(reinterpret_cast<const char*>(password), DefaultPasswordSize));
    std::memset(defaults.header.name, 0, sizeof defaults.header.name);
    std::memcpy(defaults.header.name, "PARVOIX", 7);
    if (!writeDefaultConfigRecord(defaults, DefaultConfig_Standard)) return false;
    return reloadSettings();
}
