#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ObjectModel/Qor_SettingItem.h"
#include "common/OrbDevices/Drune5/Drune5ATestLeaf.h"

// Entry of the Drune5A record fuzz target, shared with the test program that runs it over
// damaged records: the bytes are loaded as an outside record, then every uid is read,
// directly and through its item, and the settings are stored.
inline void drune5aFuzzCheck(bool condition) {
    if (!condition) std::abort();
}

inline void drune5aConfigFuzzOne(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    // The first byte says whether the record names this device, so that the rest of it
    // reaches the readers.
    if (size >= 8 && (data[0] & 1)) {
        const uint32_t identity[2] = {601500, Drune5ATestLeaf::ProductCode};
        std::memcpy(bytes.data(), identity, sizeof(identity));
    }
    Drune5ATestLeaf device;
    const Qor_Drune5A::Configuration before = device.getConfiguration();
    const bool loaded = device.loadExternalConfiguration(bytes);
    drune5aFuzzCheck(!loaded || bytes.size() >= Qor_Drune5A::ConfigurationSize);
    if (!loaded)
        drune5aFuzzCheck(std::memcmp(&before, &device.getConfiguration(), sizeof(before)) == 0);
    for (uint32_t uid = 0; uid <= 45; ++uid) {
        Qor_Variant value;
        device.getSettingValue(uid, value);
    }
    for (uint32_t i = 0; i < device.getSettingsCount(); ++i) {
        Qor_SettingItem* item = device.getSettingItem(i);
        const Qor_Variant value = item->getValue();
        if (item->getID() == 19 || item->getID() == 21)
            drune5aFuzzCheck(value.toWString().toUtf8String().size() <= 96);
    }
    device.setConfigDirty();
    const bool stored = device.storeSettings(true);
    drune5aFuzzCheck(!stored ||
                     (device.getSerialNumber() == 601500 && device.writeSizes.size() == 1));
}
