#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Qorvane/Interfaces/Qor_Variant.h"

namespace Qorvane {

// One setting of a device's settings interface; the library keeps the item.
class Qor_SettingItem {
public:
    explicit Qor_SettingItem(uint64_t handle) : handle(handle) {}
    Qor_SettingItem(const Qor_SettingItem&) = delete;
    Qor_SettingItem& operator=(const Qor_SettingItem&) = delete;

    std::string getName() const;
    std::string getCategoryName() const;
    Qor_Variant::VariantType getPropertyType() const;
    int32_t getID() const;
    bool isEnabled() const;
    void setEnabled(bool enabled);
    bool isAllowedValue() const;
    bool isInRange() const;
    std::shared_ptr<Qor_Variant> getValue() const;
    void setValue(const Qor_Variant& aValue);
    std::vector<std::shared_ptr<Qor_Variant>> getAllowedValue() const;
    // The handle of a library list of values, passed on unchanged.
    void setAllowedValue(uint64_t allowedValue);
    std::shared_ptr<Qor_Variant> getMinValue() const;
    std::shared_ptr<Qor_Variant> getMaxValue() const;
    // The item's own text, copied; "" when it is not ASCII.
    std::string getHint() const;
    uint64_t getHandle() const { return handle; }

private:
    uint64_t handle;
};

}  // namespace Qorvane
