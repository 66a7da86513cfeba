#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ObjectModel/Qor_SettingItem.h"
#include "OrbDevices/OrbUsb/Parvo10/Qor_Parvo10AUsb.h"
#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9M.h"
#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9S.h"

// Entry of the fuzz target over the records of the Parvo 9M and 9S (90 bytes) and the Parvo
// 10A on USB (200 bytes), shared with the test program that runs it over damaged records: the
// bytes are loaded as an outside record, then every uid is read, directly and through its
// item. A short record changes nothing.
inline void parvo9mFuzzCheck(bool condition, int line = __builtin_LINE()) {
    if (!condition) {
        std::fprintf(stderr, "parvo9m fuzz check failed at %d\n", line);
        std::abort();
    }
}

template <class D>
void parvo9mFuzzSettings(D& device) {
    device.declareSettings();
    for (uint32_t uid = 0; uid <= 40; ++uid) {
        Qor_Variant value;
        device.getSettingValue(uid, value);
    }
    for (uint32_t i = 0; i < device.getSettingsCount(); ++i) {
        const Qor_Variant value = device.getSettingItem(i)->getValue();
        // Ten name bytes at most, an unprintable one shown as "#NNN": nothing past the field.
        if (device.getSettingItem(i)->getID() == 0) parvo9mFuzzCheck(value.toString().size() <= 40);
    }
}

template <class M>
void parvo9mFuzzModel(const uint8_t* data, size_t size) {
    // No connection: the record alone is read.
    M device(nullptr, nullptr);
    const Qor_Parvo9MConfiguration before = device.getConfiguration();
    const bool loaded = device.loadExternalConfiguration(std::vector<uint8_t>(data, data + size));
    parvo9mFuzzCheck(loaded == (size >= sizeof before));
    const void* expected = loaded ? static_cast<const void*>(data) : &before;
    parvo9mFuzzCheck(std::memcmp(expected, &device.getConfiguration(), sizeof before) == 0);
    parvo9mFuzzSettings(device);
}

inline void parvo9mConfigFuzzOne(const uint8_t* data, size_t size) {
    parvo9mFuzzModel<Qor_Parvo9M>(data, size);
    parvo9mFuzzModel<Qor_Parvo9S>(data, size);
    Qor_Parvo10AUsb ten(nullptr, nullptr);
    const Qor_Parvo10A::Configuration before = ten.getConfiguration();
    const bool loaded = ten.loadExternalConfiguration(std::vector<uint8_t>(data, data + size));
    parvo9mFuzzCheck(loaded == (size >= sizeof before));
    // Only the identity is taken: the model's record stays.
    parvo9mFuzzCheck(std::memcmp(&before, &ten.getConfiguration(), sizeof before) == 0);
    parvo9mFuzzCheck(ten.getName().size() <= 40);
    parvo9mFuzzSettings(ten);
}
