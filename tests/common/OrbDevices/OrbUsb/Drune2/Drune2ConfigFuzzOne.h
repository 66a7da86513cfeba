#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ObjectModel/Qor_SettingItem.h"
#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2A.h"
#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2B.h"
#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2C.h"

// Entry of the fuzz target over the second-generation panels' records, shared with the test
// program that runs it over damaged records: the bytes are loaded as an outside record (its
// state machine read back into the settings), then every uid is read, directly and through
// its item. A short record changes nothing.
inline void drune2FuzzCheck(bool condition, int line = __builtin_LINE()) {
    if (!condition) {
        std::fprintf(stderr, "drune2 fuzz check failed at %d\n", line);
        std::abort();
    }
}

// `rebuilt`: the model's settings rebuild the state machine from what they read back.
template <class M, bool rebuilt>
void drune2ModelFuzzOne(const uint8_t* data, size_t size) {
    M device(nullptr, nullptr);
    using Record = typename M::Configuration;
    const Record before = device.getConfiguration();
    const bool loaded = device.loadExternalConfiguration(std::vector<uint8_t>(data, data + size));
    drune2FuzzCheck(loaded == (size >= sizeof(Record)));
    if (!loaded)
        drune2FuzzCheck(std::memcmp(&before, &device.getConfiguration(), sizeof before) == 0);
    for (uint32_t uid = 0; uid <= 50; ++uid) {
        Qor_Variant value;
        device.getSettingValue(uid, value);
    }
    for (uint32_t i = 0; i < device.getSettingsCount(); ++i) device.getSettingItem(i)->getValue();
    if (!rebuilt || !loaded) return;
    const auto& machine = device.getConfiguration().stateMachine;
    for (const auto& row : machine.transitions)
        for (int8_t state : row) drune2FuzzCheck(state >= -1 && state <= 19);
}

inline void drune2ConfigFuzzOne(const uint8_t* data, size_t size) {
    drune2ModelFuzzOne<Qor_Drune2A, true>(data, size);
    drune2ModelFuzzOne<Qor_Drune2B, false>(data, size);
    drune2ModelFuzzOne<Qor_Drune2C, true>(data, size);
}
