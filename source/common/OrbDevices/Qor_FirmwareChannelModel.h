#pragma once

#include <cstdint>
#include <string>

#include "OrbDevices/Qor_FirmwareChannelTable.h"

// A model's firmware answers over its channel holder H (entry, channelName,
// FirmwareVersionMin, FirmwareVersionMax), on the device base B.
template <class B, class H>
class Qor_FirmwareChannelModel : public B {
public:
    using B::B;
    using Firmware = Qor_FirmwareChannelTable<H>;

    uint32_t getLibraryFirmwareVersion(Qor_FirmwareChannel channel) const override {
        return Firmware::version(channel);
    }
    int64_t getLibraryFirmwareDate(Qor_FirmwareChannel channel) const override {
        return Firmware::date(channel);
    }
    uint32_t getFirmwareSize(Qor_FirmwareChannel channel) const override {
        return Firmware::size(channel);
    }
    const uint8_t* getFirmware(Qor_FirmwareChannel channel) const override {
        return Firmware::image(channel);
    }
    const uint8_t* getFirmwareKey(Qor_FirmwareChannel channel) const override {
        return Firmware::key(channel);
    }
    std::string getUserFirmwareChannelName(Qor_FirmwareChannel channel) const override {
        return H::channelName(channel);
    }
    uint32_t getBackwardCompatibleFirmwareMin() const override { return H::FirmwareVersionMin; }
    uint32_t getCompatibleFirmwareMax() const override { return H::FirmwareVersionMax; }
};
