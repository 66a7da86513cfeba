#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "ObjectModel/Qor_SettingItemChanger.h"
#include "ObjectModel/Qor_Variant.h"
#include "Runtime/Qor_ApiObject.h"
#include "Runtime/Qor_Listener.h"
#include "Runtime/Qor_ListenerManager.h"

// One named, typed setting of a device. The item only describes the setting;
// its value lives in the device and every read and write goes to the changer.
// The item holds no lock: callers sharing one between threads serialise their
// calls (the listener list has its own locks).
class Qor_SettingItem : public Qor_ApiObject {
public:
    class Listener : public Qor_Listener {
    public:
        virtual void onValueChange(const Qor_SettingItem* item, const Qor_Variant& value) = 0;
        virtual void onRangeChange(const Qor_SettingItem* item, const Qor_Variant& minimum,
                                   const Qor_Variant& maximum) = 0;
        virtual void onEnabledChange(const Qor_SettingItem* item, bool enabled) = 0;
        virtual void onAllowedValuesChange(const Qor_SettingItem* item,
                                           const std::list<Qor_Variant>& values) = 0;
        virtual void onAboutToBeRemoved(Qor_SettingItem* item) = 0;
    };

    Qor_SettingItem(uint32_t id, Qor_SettingItemChanger* changer, std::string categoryName,
                    std::string name, std::string unit, Qor_Variant::VariantType propertyType);
    Qor_SettingItem(uint32_t id, Qor_SettingItemChanger* changer, std::string categoryName,
                    std::string name, std::string unit, Qor_Variant::VariantType propertyType,
                    const Qor_Variant& minimum, const Qor_Variant& maximum);
    Qor_SettingItem(uint32_t id, Qor_SettingItemChanger* changer, std::string categoryName,
                    std::string name, std::string unit, Qor_Variant::VariantType propertyType,
                    const std::list<Qor_Variant>& allowedValues);
    Qor_SettingItem(const Qor_SettingItem&) = delete;
    Qor_SettingItem& operator=(const Qor_SettingItem&) = delete;
    ~Qor_SettingItem() override;

    std::string getCategoryName() const { return _categoryName; }
    std::string getName() const { return _name; }
    std::string getUnit() const { return _unit; }
    const std::string& getHint() const { return _hint; }
    // Tells no listener.
    void setHint(const std::string& hint) { _hint = hint; }
    Qor_Variant::VariantType getPropertyType() const { return _propertyType; }
    uint32_t getID() const { return _id; }
    bool isEnabled() const { return _enabled; }
    // Fixed at construction: whether the item was built with a list, or a range.
    bool isAllowedValue() const { return _hasAllowedValues; }
    bool isInRange() const { return _hasRange; }
    Qor_Variant getMinValue() const { return _minimum; }
    Qor_Variant getMaxValue() const { return _maximum; }
    const std::list<Qor_Variant>& getAllowedValues() const { return _allowedValues; }
    // The device the item reads and writes through.
    const Qor_SettingItemChanger* getChanger() const { return _changer; }
    std::list<Qor_Variant> getAllowedValues() { return _allowedValues; }

    void addListener(Listener* listener);
    // Deferred while that listener is being called.
    void removeListener(Listener* listener);

    // A new variant filled by the device; unset when the device does not know the id.
    Qor_Variant getValue() const;
    // Writes through the changer and, when the device accepted the value, tells
    // the listeners the value asked for. With onlyIfDifferent, a value equal to the
    // device's current one is neither written nor told. False when the device
    // refused the value (its last error stays) or there is no device.
    bool setValue(const Qor_Variant& value, bool onlyIfDifferent = false);
    // These store and tell only when the new state differs from the stored one.
    void setEnabled(bool enabled);
    void setAllowedValues(const std::list<Qor_Variant>& values);
    void setMinValue(const Qor_Variant& minimum);
    void setMaxValue(const Qor_Variant& maximum);
    // The owner calls it before deleting the item; destruction itself tells nobody.
    void aboutToBeRemoved();

    void emitOnValueChange(const Qor_Variant& value);
    void emitOnRangeChange(const Qor_Variant& minimum, const Qor_Variant& maximum);
    void emitOnEnabledChange(bool enabled);
    void emitOnAllowedValuesChange(const std::list<Qor_Variant>& values);
    void emitAboutToBeRemoved();

private:
    Qor_ListenerManager<Listener> _listeners;
    std::string _categoryName;
    std::string _name;
    std::string _unit;
    std::string _hint;
    Qor_Variant::VariantType _propertyType;
    uint32_t _id;
    bool _hasAllowedValues = false;
    bool _hasRange = false;
    bool _enabled = true;
    Qor_Variant _minimum;
    Qor_Variant _maximum;
    std::list<Qor_Variant> _allowedValues;
    Qor_SettingItemChanger* _changer;
};
