#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ObjectModel/Qor_SettingItem.h"
#include "OrbDevices/OrbUsb/Drune4/Qor_Drune4A.h"

// Entry of the fuzz target over the Drune4A's outside record, shared with the test program
// that runs it over damaged records: the bytes are loaded, then every uid is read, directly
// and through its item. A short record changes nothing.
inline void drune4aFuzzCheck(bool condition, int line = __builtin_LINE()) {
    if (!condition) {
        std::fprintf(stderr, "drune4a fuzz check failed at %d\n", line);
        std::abort();
    }
}

inline void drune4aConfigFuzzOne(const uint8_t* data, size_t size) {
    // No connection: the record alone is read.
    Qor_Drune4A device(nullptr, nullptr);
    const Qor_Drune4A::Configuration_V0_90 before = device.getConfiguration();
    const bool loaded = device.loadExternalConfiguration(std::vector<uint8_t>(data, data + size));
    drune4aFuzzCheck(loaded == (size >= sizeof before));
    const void* expected = loaded ? static_cast<const void*>(data) : &before;
    drune4aFuzzCheck(std::memcmp(expected, &device.getConfiguration(), sizeof before) == 0);
    for (uint32_t uid = 0; uid <= 40; ++uid) {
        Qor_Variant value;
        device.getSettingValue(uid, value);
    }
    for (uint32_t i = 0; i < device.getSettingsCount(); ++i) {
        const Qor_Variant value = device.getSettingItem(i)->getValue();
        // Ten name bytes at most, an unprintable one shown as "#NNN": nothing past the field.
        if (device.getSettingItem(i)->getID() == 0) drune4aFuzzCheck(value.toString().size() <= 40);
    }
}
