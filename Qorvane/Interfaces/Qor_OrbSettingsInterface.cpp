#include "Qorvane/Interfaces/Qor_OrbSettingsInterface.h"

#include <algorithm>

#include "Qorvane/Qor_InterfaceFactory.h"
#include "Qorvane/Qor_Text.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

namespace {
const Qor_InterfaceFactory::Registration registration{
    Qor_InterfaceType::OrbSettings,
    [](uint64_t handle) { return std::make_shared<Qor_OrbSettingsInterface>(handle); }};

std::shared_ptr<Qor_SettingItem> item(uint64_t handle) {
    return std::make_shared<Qor_SettingItem>(handle);
}
}  // namespace

std::string Qor_OrbSettingsInterface::getInterfaceName() const {
    return Qor_Text::takeBuffer(Qor_OrbSettingsInterface_getInterfaceName(handle));
}

std::string Qor_OrbSettingsInterface::getName() const {
    return Qor_Text::takeBuffer(Qor_OrbSettingsInterface_getName(handle));
}

void Qor_OrbSettingsInterface::setName(const std::string& name) {
    Qor_OrbSettingsInterface_setName(handle, name.c_str());
}

std::string Qor_OrbSettingsInterface::getPassword() const {
    char* buffer = Qor_OrbSettingsInterface_getPassword(handle);
    if (!buffer) return std::string();
    // One copy only, straight into the result; the library wipes its buffer on release.
    std::string password(buffer);
    Qor_releaseCharBuffer(buffer);
    std::string repaired = Qor_Text::sanitizeUtf8(password);
    if (repaired != password) {
        std::fill(password.begin(), password.end(), '\0');
        return repaired;
    }
    std::fill(repaired.begin(), repaired.end(), '\0');
    return password;
}

void Qor_OrbSettingsInterface::setPassword(const std::string& password) {
    Qor_OrbSettingsInterface_setPassword(handle, password.c_str());
}

bool Qor_OrbSettingsInterface::storeSettings() {
    return Qor_OrbSettingsInterface_storeSettings(handle) != 0;
}

bool Qor_OrbSettingsInterface::reloadSettings() {
    return Qor_OrbSettingsInterface_reloadSettings(handle) != 0;
}

int32_t Qor_OrbSettingsInterface::getSettingsCount() const {
    return static_cast<int32_t>(Qor_OrbSettingsInterface_getSettingsCount(handle));
}

std::shared_ptr<Qor_SettingItem> Qor_OrbSettingsInterface::getSettingItem(int32_t index) const {
    return item(Qor_OrbSettingsInterface_getSettingItem(handle, static_cast<uint32_t>(index)));
}

std::shared_ptr<Qor_SettingItem> Qor_OrbSettingsInterface::getSettingItemByUID(int32_t UID) const {
    return item(Qor_OrbSettingsInterface_getSettingItemByUID(handle, static_cast<uint32_t>(UID)));
}

std::shared_ptr<Qor_SettingItem> Qor_OrbSettingsInterface::getSettingItemByName(
    const std::string& name) const {
    return item(Qor_OrbSettingsInterface_getSettingItemByName(handle, name.c_str()));
}

bool Qor_OrbSettingsInterface::restoreDefaultSettings() {
    return Qor_OrbSettingsInterface_restoreDefaultSettings(handle) != 0;
}

}  // namespace Qorvane
