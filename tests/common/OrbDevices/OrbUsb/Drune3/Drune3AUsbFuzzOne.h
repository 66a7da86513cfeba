#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ObjectModel/Qor_SettingItem.h"
#include "OrbDevices/OrbUsb/Drune3/Qor_Drune3AUsb.h"

// Entry of the fuzz target over the Drune3A USB model's outside record, shared with the test
// program that runs it over damaged records: the bytes are loaded (a record shorter than 236
// bytes changes nothing), then every uid is read, directly and through its item, and the
// panel and network getters that need no device are asked.
inline void drune3aUsbFuzzCheck(bool condition, int line = __builtin_LINE()) {
    if (!condition) {
        std::fprintf(stderr, "drune3a usb fuzz check failed at %d\n", line);
        std::abort();
    }
}

inline void drune3aUsbFuzzOne(const uint8_t* data, size_t size) {
    // No connection: the record alone is read.
    Qor_Drune3AUsb device(nullptr, nullptr);
    const Qor_Drune3A::GeneralConf before = device.getConfiguration();
    const bool loaded = device.loadExternalConfiguration(std::vector<uint8_t>(data, data + size));
    drune3aUsbFuzzCheck(loaded == (size >= sizeof before));
    const void* expected = loaded ? static_cast<const void*>(data) : &before;
    drune3aUsbFuzzCheck(std::memcmp(expected, &device.getConfiguration(), sizeof before) == 0);
    if (loaded)
        drune3aUsbFuzzCheck(device.getDeviceMemorySize() ==
                            device.getConfiguration().showMemorySize);
    device.declareSettings();
    for (uint32_t uid = 0; uid <= 100; ++uid) {
        Qor_Variant value;
        device.getSettingValue(uid, value);
    }
    for (uint32_t i = 0; i < device.getSettingsCount(); ++i)
        (void)device.getSettingItem(i)->getValue();
    for (unsigned index = 0; index < 12; ++index) (void)device.getButtonName(index);
    for (unsigned index = 0; index < 2; ++index) (void)device.getSliderName(index);
}
