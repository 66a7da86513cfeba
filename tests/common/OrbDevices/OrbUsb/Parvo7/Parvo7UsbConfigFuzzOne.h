#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ObjectModel/Qor_SettingItem.h"
#include "OrbDevices/OrbUsb/Parvo7/Qor_Parvo7A.h"
#include "OrbDevices/OrbUsb/Parvo7/Qor_Parvo7BUsb.h"

// Entry of the fuzz target over what the USB Parvo 7 models take from outside, shared with the
// test program that runs it over damaged inputs: the bytes as another instance's record (96
// bytes for the 7A, 112 for the 7B) with every setting read over it, and as the settings
// file. A short record changes nothing; nothing may be read past the bytes.
inline void parvo7UsbFuzzCheck(bool condition, int line = __builtin_LINE()) {
    if (!condition) {
        std::fprintf(stderr, "parvo7 usb fuzz check failed at %d\n", line);
        std::abort();
    }
}

template <class Model>
void parvo7UsbFuzzModel(const std::vector<uint8_t>& bytes, uint32_t size) {
    // No connection: the record and the file alone are read.
    Model device(nullptr, nullptr);
    const typename Model::Configuration before = device.getConfiguration();
    const bool loaded = device.loadExternalConfiguration(bytes);
    parvo7UsbFuzzCheck(loaded == (bytes.size() >= size));
    const void* now = &device.getConfiguration();
    parvo7UsbFuzzCheck(
        std::memcmp(loaded ? bytes.data() : static_cast<const void*>(&before), now, size) == 0);
    device.takeConfIniFile(bytes, true);
    parvo7UsbFuzzCheck(device.getConfIniBuffer().size() >= Qor_Parvo7Settings::ConfIniSize);
    for (uint32_t uid = 0; uid <= 50; ++uid) {
        Qor_Variant value;
        device.getSettingValue(uid, value);
    }
    for (uint32_t i = 0; i < device.getSettingsCount(); ++i) {
        const Qor_Variant value = device.getSettingItem(i)->getValue();
        if (device.getSettingItem(i)->getID() == Qor_Parvo7Settings::SUID_Name)
            parvo7UsbFuzzCheck(value.toString().size() <= 40);
    }
}

inline void parvo7UsbConfigFuzzOne(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    parvo7UsbFuzzModel<Qor_Parvo7A>(bytes, Qor_Parvo7A::ConfigurationSize);
    parvo7UsbFuzzModel<Qor_Parvo7BUsb>(bytes, Qor_Parvo7B::ConfigurationSize);
}
