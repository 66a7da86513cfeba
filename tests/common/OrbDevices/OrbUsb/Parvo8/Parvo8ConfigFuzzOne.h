#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

#include "ObjectModel/Qor_SettingItem.h"
#include "OrbDevices/OrbUsb/Parvo8/Qor_Parvo8A.h"
#include "OrbDevices/OrbUsb/Parvo8/Qor_Parvo8C.h"
#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9A.h"
#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9B.h"
#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9C.h"

// Entry of the fuzz target over the records of the Parvo 8 and 9 models (96 bytes; 90 for the
// 9B), shared with the test program that runs it over damaged records: the bytes are loaded as
// an outside record, then every uid is read, directly and through its item. A short record
// changes nothing.
inline void parvo8FuzzCheck(bool condition, int line = __builtin_LINE()) {
    if (!condition) {
        std::fprintf(stderr, "parvo8 fuzz check failed at %d\n", line);
        std::abort();
    }
}

// One model with a settings face: its record by size, then every setting read.
template <class M>
void parvoModelFuzzOne(const uint8_t* data, size_t size) {
    M device(nullptr, nullptr);
    using Record = std::decay_t<decltype(device.getConfiguration())>;
    const Record before = device.getConfiguration();
    const bool loaded = device.loadExternalConfiguration(std::vector<uint8_t>(data, data + size));
    parvo8FuzzCheck(loaded == (size >= sizeof(Record)));
    if (!loaded)
        parvo8FuzzCheck(std::memcmp(&before, &device.getConfiguration(), sizeof before) == 0);
    else
        parvo8FuzzCheck(std::memcmp(data, &device.getConfiguration(), sizeof before) == 0);
    for (uint32_t uid = 0; uid <= 40; ++uid) {
        Qor_Variant value;
        device.getSettingValue(uid, value);
    }
    for (uint32_t i = 0; i < device.getSettingsCount(); ++i) {
        const Qor_Variant value = device.getSettingItem(i)->getValue();
        if (device.getSettingItem(i)->getID() == 0) parvo8FuzzCheck(value.toString().size() <= 40);
    }
}

inline void parvo8ConfigFuzzOne(const uint8_t* data, size_t size) {
    // No connection: the record alone is read.
    Qor_Parvo8C device(nullptr, nullptr);
    const Qor_Parvo8::Configuration before = device.getConfiguration();
    const bool loaded = device.loadExternalConfiguration(std::vector<uint8_t>(data, data + size));
    parvo8FuzzCheck(loaded == (size >= Qor_Parvo8::ConfigurationSize));
    if (!loaded)
        parvo8FuzzCheck(std::memcmp(&before, &device.getConfiguration(), sizeof before) == 0);
    else
        parvo8FuzzCheck(std::memcmp(data, &device.getConfiguration(), sizeof before) == 0);
    device.declareSettings();
    for (uint32_t uid = 0; uid <= 40; ++uid) {
        Qor_Variant value;
        device.getSettingValue(uid, value);
    }
    for (uint32_t i = 0; i < device.getSettingsCount(); ++i) {
        const Qor_Variant value = device.getSettingItem(i)->getValue();
        // Ten name bytes at most, an unprintable one shown as "#NNN": nothing past the field.
        if (device.getSettingItem(i)->getID() == Qor_Parvo8C::SUID_Name)
            parvo8FuzzCheck(value.toString().size() <= 40);
    }
    Qor_Parvo9C nine(nullptr, nullptr);
    const Qor_Parvo9C::Configuration before9 = nine.getConfiguration();
    const bool loaded9 = nine.loadExternalConfiguration(std::vector<uint8_t>(data, data + size));
    parvo8FuzzCheck(loaded9 == loaded);
    if (!loaded9)
        parvo8FuzzCheck(std::memcmp(&before9, &nine.getConfiguration(), sizeof before9) == 0);
    parvo8FuzzCheck(nine.getName().size() <= 40);
    parvoModelFuzzOne<Qor_Parvo8A>(data, size);
    parvoModelFuzzOne<Qor_Parvo9A>(data, size);
    parvoModelFuzzOne<Qor_Parvo9B>(data, size);
}
