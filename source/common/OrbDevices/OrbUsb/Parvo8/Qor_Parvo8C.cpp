#include "OrbDevices/OrbUsb/Parvo8/Qor_Parvo8C.h"

#include <new>

#include "ObjectModel/Qor_SettingItem.h"
#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/Qor_OrbDeviceTemplates.h"
#include "Ressources/Qor_Ressources.h"

namespace {

[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Parvo8C::Pid, &Qor_Parvo8C::create);
    return true;
}();

}  // namespace

Qor_Parvo8C::Qor_Parvo8C(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_Object("Qor_Parvo8C"), Qor_FirmwareChannelModel(std::move(transfer), bus) {}

Qor_Parvo8C::~Qor_Parvo8C() { deleteDmxUniverses(); }

Qor_Device* Qor_Parvo8C::create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus) {
    return new (std::nothrow) Qor_Parvo8C(std::move(transfer), bus);
}

std::string Qor_Parvo8C::getSVG() const {
    static const std::string picture = [] {
        Qor_Ressources* store = Qor_Ressources::getInstance();
        return store ? store->readStringRessource("images.xrc", "B1.svg") : std::string();
    }();
    return picture;
}

bool Qor_Parvo8C::readButtonState(unsigned int, bool&) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

void Qor_Parvo8C::declareSettings() {
    addSettingItem(new Qor_SettingItem(SUID_Name, this, "Miscellaneous", "Name", std::string(),
                                       Qor_Variant::VT_Qor_String));
    pAddInvertSetting(this);
}

void Qor_Parvo8C::getSettingValue(uint32_t id, Qor_Variant& value) {
    if (id == SUID_Name)
        value = Qor_Variant(getName());
    else if (id == SUID_Invert)
        value = Qor_Variant(_configuration.invertDmx != 0);
}

bool Qor_Parvo8C::setSettingValue(uint32_t id, const Qor_Variant& value) {
    if (id == SUID_Name)
        setName(value.toString());
    else if (id == SUID_Invert)
        _configuration.invertDmx = value.toBool() ? 1 : 0;
    setConfigDirty();
    return true;
}

bool Qor_Parvo8C::storeSettings(bool) { return writeConfig(_configuration); }

bool Qor_Parvo8C::restoreDefaultSettings(bool) {
    const uint8_t* password = defaultPassword();
    if (!password) return false;
    const Configuration defaults = defaultConfiguration(
        std::string(reinterpret_cast<const char*>(password), DefaultPasswordSize));
    if (!writeDefaultConfigRecord(defaults, DefaultConfig_Standard)) return false;
    return reloadSettings();
}
