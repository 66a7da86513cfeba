#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ObjectModel/Qor_SettingItem.h"
#include "common/OrbDevices/Varn/VarnTestLeaf.h"

// Entry of the record fuzz target, shared with the test program that runs it over damaged
// records: the bytes are loaded as an outside record of each layout, then every uid is read,
// directly and through its item, and a store is tried.
inline void varnFuzzCheck(bool condition) {
    if (!condition) std::abort();
}

template <typename Model>
void varnConfigFuzzModel(std::vector<uint8_t> bytes, uint16_t firmware, bool named) {
    using Leaf = VarnTestLeaf<Model>;
    if (named && bytes.size() >= 8) {
        const uint32_t identity[2] = {Model::SerialMin, Leaf::ProductCode};
        std::memcpy(bytes.data(), identity, sizeof(identity));
    }
    Leaf device(Model::SerialMin, firmware);
    const typename Model::Configuration before = device.record();
    const bool loaded = device.loadExternalConfiguration(bytes);
    varnFuzzCheck(!loaded || bytes.size() >= Model::ConfigurationSize);
    if (!loaded) varnFuzzCheck(std::memcmp(&before, &device.record(), sizeof(before)) == 0);
    for (uint32_t uid = 0; uid <= 40; ++uid) {
        Qor_Variant value;
        device.getSettingValue(uid, value);
    }
    for (uint32_t i = 0; i < device.getSettingsCount(); ++i) {
        const Qor_Variant value = device.getSettingItem(i)->getValue();
        const uint32_t uid = device.getSettingItem(i)->getID();
        if (uid == 19 || uid == 21) varnFuzzCheck(value.toWString().toUtf8String().size() <= 96);
        if (uid == 7) varnFuzzCheck(value.toString().size() <= 32);
    }
    // A record of another device is never written.
    device.setConfigDirty();
    const bool stored = device.storeSettings(true);
    varnFuzzCheck(!stored ||
                  (device.getSerialNumber() == Model::SerialMin && device.writeSizes.size() == 1));
}

inline void varnConfigFuzzOne(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    // The first byte picks the firmware (with or without syslog) and whether the record names
    // this device, so that the rest of it reaches the readers.
    const uint16_t firmware = size > 0 && (data[0] & 1) ? 0x00FF : 0x0200;
    const bool named = size > 0 && (data[0] & 2);
    varnConfigFuzzModel<Qor_Varn1A>(bytes, firmware, named);
    varnConfigFuzzModel<Qor_Varn2A>(bytes, firmware, named);
}
