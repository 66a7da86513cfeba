#include "ObjectModel/Qor_SettingItem.h"

#include <utility>

Qor_SettingItem::Qor_SettingItem(uint32_t id, Qor_SettingItemChanger* changer,
                                 std::string categoryName, std::string name, std::string unit,
                                 Qor_Variant::VariantType propertyType)
    : Qor_Object("Qor_SettingItem"),
      _categoryName(std::move(categoryName)),
      _name(std::move(name)),
      _unit(std::move(unit)),
      _propertyType(propertyType),
      _id(id),
      _changer(changer) {}

Qor_SettingItem::Qor_SettingItem(uint32_t id, Qor_SettingItemChanger* changer,
                                 std::string categoryName, std::string name, std::string unit,
                                 Qor_Variant::VariantType propertyType, const Qor_Variant& minimum,
                                 const Qor_Variant& maximum)
    : Qor_SettingItem(id, changer, std::move(categoryName), std::move(name), std::move(unit),
                      propertyType) {
    _hasRange = true;
    _minimum = minimum;
    _maximum = maximum;
}

Qor_SettingItem::Qor_SettingItem(uint32_t id, Qor_SettingItemChanger* changer,
                                 std::string categoryName, std::string name, std::string unit,
                                 Qor_Variant::VariantType propertyType,
                                 const std::list<Qor_Variant>& allowedValues)
    : Qor_SettingItem(id, changer, std::move(categoryName), std::move(name), std::move(unit),
                      propertyType) {
    _hasAllowedValues = true;
    _allowedValues = allowedValues;
}

Qor_SettingItem::~Qor_SettingItem() = default;

void Qor_SettingItem::addListener(Listener* listener) { _listeners.addListener(listener); }

void Qor_SettingItem::removeListener(Listener* listener) { _listeners.removeListener(listener); }

Qor_Variant Qor_SettingItem::getValue() const {
    Qor_Variant value;
    if (_changer) _changer->getSettingValue(_id, value);
    return value;
}

bool Qor_SettingItem::setValue(const Qor_Variant& value, bool onlyIfDifferent) {
    // Without a device there is nothing to write, and so nothing to tell.
    if (!_changer) {
        QOR_SET_ERROR(Qor_Error_UsageError, "setting item without device");
        return false;
    }
    if (onlyIfDifferent && !(getValue() != value)) return true;
    // A refused value is no change: listeners would otherwise show what the device
    // does not hold.
    if (!_changer->setSettingValue(_id, value)) return false;
    emitOnValueChange(value);
    return true;
}

void Qor_SettingItem::setEnabled(bool enabled) {
    if (enabled == _enabled) return;
    _enabled = enabled;
    emitOnEnabledChange(enabled);
}

void Qor_SettingItem::setAllowedValues(const std::list<Qor_Variant>& values) {
    if (values == _allowedValues) return;
    _allowedValues = values;
    emitOnAllowedValuesChange(_allowedValues);
}

void Qor_SettingItem::setMinValue(const Qor_Variant& minimum) {
    if (minimum == _minimum) return;
    _minimum = minimum;
    emitOnRangeChange(_minimum, _maximum);
}

void Qor_SettingItem::setMaxValue(const Qor_Variant& maximum) {
    if (maximum == _maximum) return;
    _maximum = maximum;
    emitOnRangeChange(_minimum, _maximum);
}

void Qor_SettingItem::aboutToBeRemoved() { emitAboutToBeRemoved(); }

void Qor_SettingItem::emitOnValueChange(const Qor_Variant& value) {
    _listeners.emitListener(&Listener::onValueChange, static_cast<const Qor_SettingItem*>(this),
                            value);
}

void Qor_SettingItem::emitOnRangeChange(const Qor_Variant& minimum, const Qor_Variant& maximum) {
    _listeners.emitListener(&Listener::onRangeChange, static_cast<const Qor_SettingItem*>(this),
                            minimum, maximum);
}

void Qor_SettingItem::emitOnEnabledChange(bool enabled) {
    _listeners.emitListener(&Listener::onEnabledChange, static_cast<const Qor_SettingItem*>(this),
                            enabled);
}

void Qor_SettingItem::emitOnAllowedValuesChange(const std::list<Qor_Variant>& values) {
    _listeners.emitListener(&Listener::onAllowedValuesChange,
                            static_cast<const Qor_SettingItem*>(this), values);
}

void Qor_SettingItem::emitAboutToBeRemoved() {
    _listeners.emitListener(&Listener::onAboutToBeRemoved, this);
}
