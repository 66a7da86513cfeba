#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ObjectModel/Qor_SettingItem.h"
#include "common/OrbDevices/Parvo11/Parvo11TestLeaf.h"

// Entry of the record fuzz target, shared with the test program that runs it over damaged
// records: the bytes are loaded as an outside record, then every uid is read, directly and
// through its item, on model A and on model B.
inline void parvo11FuzzCheck(bool condition) {
    if (!condition) std::abort();
}

template <typename Model>
void parvo11ConfigFuzzModel(const std::vector<uint8_t>& bytes, uint16_t firmware) {
    Parvo11TestLeaf<Model> device(1000000, firmware);
    const Qor_Parvo11::Configuration_100 before = device.record();
    const bool loaded = device.loadExternalConfiguration(bytes);
    parvo11FuzzCheck(!loaded || bytes.size() >= Qor_Parvo11::ConfigurationSize);
    if (!loaded) parvo11FuzzCheck(std::memcmp(&before, &device.record(), sizeof(before)) == 0);
    for (uint32_t uid = 0; uid <= 40; ++uid) {
        Qor_Variant value;
        device.getSettingValue(uid, value);
    }
    for (uint32_t i = 0; i < device.getSettingsCount(); ++i) {
        const Qor_Variant value = device.getSettingItem(i)->getValue();
        const uint32_t uid = device.getSettingItem(i)->getID();
        if (uid == 19 || uid == 21) parvo11FuzzCheck(value.toWString().toUtf8String().size() <= 96);
    }
    // A record of another device is never written.
    device.setConfigDirty();
    const bool stored = device.storeSettings(true);
    parvo11FuzzCheck(!stored ||
                     (device.getSerialNumber() == 1000000 && device.writeSizes.size() == 1));
}

inline void parvo11ConfigFuzzOne(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    // The first byte picks the firmware generation, with or without syslog, and whether the
    // record names this device, so that the rest of it reaches the readers.
    const uint16_t firmware = size > 0 && (data[0] & 1) ? 0x00FF : 0x0200;
    if (size >= 8 && (data[0] & 2)) {
        const uint32_t identity[2] = {1000000, Parvo11TestLeaf<Qor_Parvo11A>::ProductCode};
        std::memcpy(bytes.data(), identity, sizeof(identity));
    }
    parvo11ConfigFuzzModel<Qor_Parvo11A>(bytes, firmware);
    parvo11ConfigFuzzModel<Qor_Parvo11B>(bytes, firmware);
}
