#pragma once

#include <cstdint>

class Qor_Variant;

// What a device implements so that its setting items can read and write its
// configuration; the setting id is the key. Devices are not deleted through
// this interface, hence no virtual destructor.
class Qor_SettingItemChanger {
public:
    // Writes the current value into the variant; leaves it untouched for an unknown id.
    virtual void getSettingValue(uint32_t id, Qor_Variant& value) = 0;
    // Applies the value; whether it is acceptable is the device's decision. False
    // when the device refused it (or does not know the id), with the reason as the
    // calling thread's last error: the item then announces no change.
    virtual bool setSettingValue(uint32_t id, const Qor_Variant& value) = 0;

protected:
    ~Qor_SettingItemChanger() = default;
};
