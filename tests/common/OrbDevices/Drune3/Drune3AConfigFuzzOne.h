#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ObjectModel/Qor_SettingItem.h"
#include "common/OrbDevices/Drune3/Drune3ATestLeaf.h"

// Entry of the Drune3A fuzz target, shared with the test program that runs it over damaged
// inputs: the first byte picks the firmware and how the rest splits into an outside record
// and a conf.ini file on the drive; then every uid is read, directly and through its item,
// and the settings are stored.
inline void drune3aFuzzCheck(bool condition) {
    if (!condition) std::abort();
}

inline void drune3aConfigFuzzOne(const uint8_t* data, size_t size) {
    static const uint16_t firmwares[4] = {0x0100, 0x0119, 0x0209, 0x0300};
    const uint8_t selector = size > 0 ? data[0] : 0;
    const uint8_t* rest = size > 0 ? data + 1 : data;
    const size_t restSize = size > 0 ? size - 1 : 0;
    const size_t split = std::min<size_t>(restSize, selector & 4 ? 236 : restSize / 2);
    std::vector<uint8_t> record(rest, rest + split);
    std::vector<uint8_t> confIni(rest + split, rest + restSize);
    if (record.size() >= 8 && (selector & 8)) {
        const uint32_t identity[2] = {650100, Drune3ATestLeaf::ProductCode};
        std::memcpy(record.data(), identity, sizeof(identity));
    }

    Drune3ATestLeaf device(firmwares[selector & 3]);
    if (!(selector & 16)) device.drive.files[Qor_Drune3A::ConfInitPath] = confIni;
    const Qor_Drune3A::GeneralConf before = device.record();
    const bool loaded = device.loadExternalConfiguration(record);
    drune3aFuzzCheck(!loaded || record.size() >= Qor_Drune3A::ConfigurationSize);
    if (!loaded) drune3aFuzzCheck(std::memcmp(&before, &device.record(), sizeof(before)) == 0);
    for (uint32_t uid = 0; uid <= 100; ++uid) {
        Qor_Variant value;
        device.getSettingValue(uid, value);
    }
    drune3aFuzzCheck(device.getConfIniBuffer().size() >= Qor_Drune3A::ConfIniSize);
    for (uint32_t i = 0; i < device.getSettingsCount(); ++i) {
        Qor_SettingItem* item = device.getSettingItem(i);
        const Qor_Variant value = item->getValue();
        if (item->getID() == 19 || item->getID() == 21)
            drune3aFuzzCheck(value.toWString().toUtf8String().size() <= 96);
        if (selector & 32) item->setValue(value);
    }
    // A record of another device is never written.
    device.setConfigDirty();
    const bool stored = device.storeSettings(true);
    drune3aFuzzCheck(!stored || device.getSerialNumber() == 650100);
}
