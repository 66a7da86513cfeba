#include "Qorvane/Interfaces/Qor_SettingItem.h"

#include "Qorvane/Qor_Text.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

namespace {
std::shared_ptr<Qor_Variant> adopt(uint64_t handle) {
    return std::make_shared<Qor_Variant>(Qor_Variant::NewHandle{handle});
}
}  // namespace

std::string Qor_SettingItem::getName() const {
    return Qor_Text::takeBuffer(Qor_SettingItem_getName(handle));
}

std::string Qor_SettingItem::getCategoryName() const {
    return Qor_Text::takeBuffer(Qor_SettingItem_getCategoryName(handle));
}

Qor_Variant::VariantType Qor_SettingItem::getPropertyType() const {
    const int32_t raw = Qor_SettingItem_getPropertyType(handle);
    // The library answers 0 for an item that did not exist: not a Boolean.
    return handle == QOR_NO_HANDLE ? Qor_Variant::VariantType::VT_NOTSET
                                   : Qor_Variant::typeFromRaw(raw);
}

int32_t Qor_SettingItem::getID() const {
    return static_cast<int32_t>(Qor_SettingItem_getID(handle));
}

bool Qor_SettingItem::isEnabled() const { return Qor_SettingItem_isEnabled(handle) != 0; }

void Qor_SettingItem::setEnabled(bool enabled) {
    Qor_SettingItem_setEnabled(handle, enabled ? 1 : 0);
}

bool Qor_SettingItem::isAllowedValue() const { return Qor_SettingItem_isAllowedValue(handle) != 0; }

bool Qor_SettingItem::isInRange() const { return Qor_SettingItem_isInRange(handle) != 0; }

std::shared_ptr<Qor_Variant> Qor_SettingItem::getValue() const {
    return adopt(Qor_SettingItem_getValue(handle));
}

void Qor_SettingItem::setValue(const Qor_Variant& aValue) {
    Qor_SettingItem_setValue(handle, aValue.getHandle());
}

std::vector<std::shared_ptr<Qor_Variant>> Qor_SettingItem::getAllowedValue() const {
    int32_t count = 0;
    uint64_t* list = Qor_SettingItem_getAllowedValue(handle, &count);
    std::vector<std::shared_ptr<Qor_Variant>> values;
    if (!list) return values;
    // Each value is the caller's, released by its object; the list itself goes back here.
    for (int32_t i = 0; i < count; ++i) values.push_back(adopt(list[i]));
    Qor_releaseCharBuffer(reinterpret_cast<char*>(list));
    return values;
}

void Qor_SettingItem::setAllowedValue(uint64_t allowedValue) {
    Qor_SettingItem_setAllowedValue(handle, allowedValue);
}

std::shared_ptr<Qor_Variant> Qor_SettingItem::getMinValue() const {
    return adopt(Qor_SettingItem_getMinValue(handle));
}

std::shared_ptr<Qor_Variant> Qor_SettingItem::getMaxValue() const {
    return adopt(Qor_SettingItem_getMaxValue(handle));
}

std::string Qor_SettingItem::getHint() const {
    // The item keeps its hint: copied, never released.
    const char* hint = Qor_SettingItem_getHint(handle);
    if (!hint) return std::string();
    std::string copy(hint);
    for (char c : copy)
        if (static_cast<uint8_t>(c) >= 0x80) return std::string();
    return copy;
}

}  // namespace Qorvane
