#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ObjectModel/Qor_SettingItem.h"
#include "OrbDevices/OrbUsb/Belvo1/Qor_Belvo1A.h"
#include "OrbDevices/OrbUsb/Belvo1/Qor_Belvo1ATransition.h"
#include "OrbDevices/OrbUsb/Grendle/Qor_GrendleW1.h"

// Entry of the fuzz target over the consoles' outside record, shared with the test program
// that runs it over damaged records: the bytes are loaded into each console model, then every
// setting is read, directly and through its item. A short record changes nothing.
inline void consoleFuzzCheck(bool condition, int line = __builtin_LINE()) {
    if (!condition) {
        std::fprintf(stderr, "console fuzz check failed at %d\n", line);
        std::abort();
    }
}

template <typename Console>
void consoleConfigFuzzModel(const uint8_t* data, size_t size) {
    // No connection: the record alone is read.
    Console device(nullptr, nullptr);
    const typename Console::Configuration before = device.getConfiguration();
    const bool loaded = device.loadExternalConfiguration(std::vector<uint8_t>(data, data + size));
    // The device knows no serial yet, so any whole record is its own.
    consoleFuzzCheck(loaded == (size >= Console::ConfigurationSize));
    if (!loaded)
        consoleFuzzCheck(std::memcmp(&before, &device.getConfiguration(), sizeof before) == 0);
    else
        consoleFuzzCheck(std::memcmp(data, &device.getConfiguration(), sizeof before) == 0);
    device.declareSettings();
    for (uint32_t uid = 0; uid <= 40; ++uid) {
        Qor_Variant value;
        device.getSettingValue(uid, value);
    }
    for (uint32_t i = 0; i < device.getSettingsCount(); ++i) device.getSettingItem(i)->getValue();
    consoleFuzzCheck(device.getName().size() <= 40);
}

inline void consoleConfigFuzzOne(const uint8_t* data, size_t size) {
    consoleConfigFuzzModel<Qor_Belvo1A>(data, size);
    consoleConfigFuzzModel<Qor_Belvo1ATransition>(data, size);
    consoleConfigFuzzModel<Qor_GrendleW1>(data, size);
}
