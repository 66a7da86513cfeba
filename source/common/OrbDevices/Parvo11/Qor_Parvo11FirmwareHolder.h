#pragma once

#include <cstdint>

#include "Firmware/Qor_FirmwareManagementInterface.h"
#include "OrbDevices/Qor_FirmwareChannelTable.h"

// What one Parvo 11 model's firmware holder tells about the images of a channel.
struct Qor_Parvo11FirmwareEntry {
    uint32_t version;  // BCD, 0x0200 reads 2.00
    uint64_t date;     // build time, seconds since 1970 UTC
    uint32_t size;     // the image's size as released
    const uint8_t* key;
    const uint8_t* image;
};

// The firmware holder of a Parvo 11 model: per channel the version, date and size of the
// image, its key and the image. STABLE, BETA and TESTING carry one image; OLD KEYS the last
// one for devices with the old bootloader keys. The images and their keys are provisioned
// data that this build does not carry: absent, an update stops with error 19 before writing.
template <uint64_t Date, uint32_t Size, uint64_t OldKeysDate, uint32_t OldKeysSize>
class Qor_Parvo11FirmwareHolder : public Qor_FirmwareChannelNames {
public:
    static constexpr uint32_t StableFirmwareVersion = 0x0200;
    static constexpr uint32_t BetaFirmwareVersion = 0x0200;
    static constexpr uint32_t TestingFirmwareVersion = 0x0200;
    static constexpr uint32_t OldKeysFirmwareVersion = 0x0114;
    static constexpr uint64_t StableFirmwareDate = Date;
    static constexpr uint64_t BetaFirmwareDate = Date;
    static constexpr uint64_t TestingFirmwareDate = Date;
    static constexpr uint64_t OldKeysFirmwareDate = OldKeysDate;
    static constexpr uint32_t StableFirmwareSize = Size;
    static constexpr uint32_t BetaFirmwareSize = Size;
    static constexpr uint32_t TestingFirmwareSize = Size;
    static constexpr uint32_t OldKeysFirmwareSize = OldKeysSize;
    static constexpr uint32_t FirmwareKeySize = 48;
    static constexpr const uint8_t* StableFirmwareKey = nullptr;
    static constexpr const uint8_t* BetaFirmwareKey = nullptr;
    static constexpr const uint8_t* TestingFirmwareKey = nullptr;
    static constexpr const uint8_t* OldKeysFirmwareKey = nullptr;
    static constexpr const uint8_t* StableFirmware = nullptr;
    static constexpr const uint8_t* BetaFirmware = nullptr;
    static constexpr const uint8_t* TestingFirmware = nullptr;
    static constexpr const uint8_t* OldKeysFirmware = nullptr;
    static constexpr uint32_t FirmwareVersionMin = 0x0200;
    static constexpr uint32_t FirmwareVersionMax = 0x0200;

    // Channels 0 to 3; null for any other.
    static const Qor_Parvo11FirmwareEntry* entry(Qor_FirmwareChannel channel) {
        static const Qor_Parvo11FirmwareEntry entries[4] = {
            {StableFirmwareVersion, StableFirmwareDate, StableFirmwareSize, StableFirmwareKey,
             StableFirmware},
            {BetaFirmwareVersion, BetaFirmwareDate, BetaFirmwareSize, BetaFirmwareKey,
             BetaFirmware},
            {TestingFirmwareVersion, TestingFirmwareDate, TestingFirmwareSize, TestingFirmwareKey,
             TestingFirmware},
            {OldKeysFirmwareVersion, OldKeysFirmwareDate, OldKeysFirmwareSize, OldKeysFirmwareKey,
             OldKeysFirmware}};
        const int32_t index = static_cast<int32_t>(channel);
        return index >= 0 && index < 4 ? &entries[index] : nullptr;
    }
    // The bytes readable at the channel's image: 0 while the image is absent, so that no
    // caller reads a size's worth of bytes behind a null image.
    static uint32_t imageSize(Qor_FirmwareChannel channel) {
        const Qor_Parvo11FirmwareEntry* found = entry(channel);
        return found && found->image ? found->size : 0;
    }
};
