#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Qorvane/Interfaces/Qor_SettingItem.h"
#include "Qorvane/Qor_Interface.h"

namespace Qorvane {

// The settings of a device (interface type 15): its name, password and setting items.
class Qor_OrbSettingsInterface : public Qor_Interface {
public:
    explicit Qor_OrbSettingsInterface(uint64_t handle) : Qor_Interface(handle) {}

    Qor_InterfaceType getInterfaceType() const override { return Qor_InterfaceType::OrbSettings; }
    std::string getInterfaceName() const override;
    std::string getName() const;
    void setName(const std::string& name);
    // Never logged; the library wipes its copy once read.
    std::string getPassword() const;
    void setPassword(const std::string& password);
    bool storeSettings();
    bool reloadSettings();
    int32_t getSettingsCount() const;
    std::shared_ptr<Qor_SettingItem> getSettingItem(int32_t index) const;
    std::shared_ptr<Qor_SettingItem> getSettingItemByUID(int32_t UID) const;
    // The first item, in identifier order, of that name.
    std::shared_ptr<Qor_SettingItem> getSettingItemByName(const std::string& name) const;
    bool restoreDefaultSettings();
};

}  // namespace Qorvane
