#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ObjectModel/Qor_SettingItem.h"
#include "common/OrbDevices/Drune1/Drune1TestLeaf.h"

// Entry of the Drune 1A fuzz target, shared with the test program that runs it over damaged
// input: the first byte picks the identity fix and the bus, the second how many of the
// remaining bytes are the drive's conf.ini (the rest is an outside record); then every uid is
// read, directly and through its item, and the settings are stored.
inline void drune1aFuzzCheck(bool condition) {
    if (!condition) std::abort();
}

inline void drune1aConfigFuzzOne(const uint8_t* data, size_t size) {
    if (size < 2) return;
    const uint8_t mode = data[0];
    const size_t fileSize = std::min<size_t>(data[1], size - 2);
    std::vector<uint8_t> file(data + 2, data + 2 + fileSize);
    std::vector<uint8_t> record(data + 2 + fileSize, data + size);
    // The record names this device, so that the rest of it reaches the readers.
    if (record.size() >= 8 && (mode & 1)) {
        const uint32_t identity[2] = {1001, Drune1TestLeaf::ProductCode};
        std::memcpy(record.data(), identity, sizeof(identity));
    }
    Drune1TestLeaf device((mode & 2) ? Qor_BusType_OrbNet : Qor_BusType_OrbUsb);
    if (!(mode & 4)) device.storedConfIni() = file;
    const Qor_Drune1A::Configuration before = device.getConfiguration();
    const bool loaded = device.loadExternalConfiguration(record);
    drune1aFuzzCheck(!loaded || record.size() >= Qor_Drune1A::ConfigurationSize);
    if (!loaded)
        drune1aFuzzCheck(std::memcmp(&before, &device.getConfiguration(), sizeof(before)) == 0);
    for (uint32_t uid = 0; uid <= 70; ++uid) {
        Qor_Variant value;
        device.getSettingValue(uid, value);
    }
    drune1aFuzzCheck(device.getConfIniBuffer().size() >= Qor_Drune1::ConfIniSize);
    for (uint32_t i = 0; i < device.getSettingsCount(); ++i) {
        Qor_SettingItem* item = device.getSettingItem(i);
        const Qor_Variant value = item->getValue();
        // Write back what was read: a value the file held outside its range is refused.
        item->setValue(value);
    }
    device.setConfigDirty();
    const bool stored = device.storeSettings(true);
    drune1aFuzzCheck(!stored || (device.getSerialNumber() == 1001 &&
                                 device.storedConfIni().size() >= Qor_Drune1::ConfIniSize));
}
