#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ObjectModel/Qor_DeviceTypeId.h"

// One firmware channel of a holder: what the library says it installs.
struct Qor_FirmwareRegistryChannel {
    bool carried = false;
    uint32_t version = 0;  // BCD style, 0x0200 reads 2.00
    int64_t date = 0;      // seconds since 1970-01-01 00:00 UTC
    uint32_t size = 0;
    uint32_t externalSize = 0;  // the second image of the Varn 1A
};

// One holder: a model's images, or a bootloader image (channel 0 only).
struct Qor_FirmwareHolderEntry {
    const char* holder;
    Qor_DeviceTypeId model;
    int32_t bootloaderTypeId;  // -1: the model has no bootloader class
    uint32_t keyLength;        // 0 (plain bootloader), 128 or 33
    uint32_t versionMin;
    uint32_t versionMax;
    Qor_FirmwareRegistryChannel channels[4];
};

// Bytes of one image, checked against its holder.
struct Qor_FirmwareImage {
    std::vector<uint8_t> key;
    std::vector<uint8_t> image;
};

// The firmware the library can install: versions, dates, sizes and key lengths are
// constants; the bytes are provisioned files of a folder (setting QOR_FIRMWARE_DIR, or
// setFirmwareDirectory; empty: no image at all). One file per holder and channel,
// "<holder>.<CHANNEL>.bin" ("<holder>.<CHANNEL>.external.bin" for a second image), laid
// out as: u32 key length, the key, u32 image size, the image, SHA-256 of all of that.
class Qor_FirmwareRegistry {
public:
    static constexpr size_t ModelCount = 26;
    static constexpr size_t DigestSize = 32;

    static const std::vector<Qor_FirmwareHolderEntry>& models();
    static const std::vector<Qor_FirmwareHolderEntry>& bootloaderImages();
    // Model and bootloader holders by name; null when unknown.
    static const Qor_FirmwareHolderEntry* holder(const std::string& name);
    static const Qor_FirmwareHolderEntry* modelByType(Qor_DeviceTypeId type);
    // "STABLE", "BETA", "TESTING", "OLD KEYS"; empty for any other value.
    static std::string channelName(int32_t channel);

    static void setFirmwareDirectory(const std::string& folder);
    static std::string firmwareDirectory();
    static std::string fileName(const std::string& holder, int32_t channel, bool external);

    // The channel's image from the folder, checked: channel not carried 28, file absent
    // 19, size, key length or digest unlike the holder's 28. Images stay loaded for the
    // process, so pointers into them stay valid.
    static std::shared_ptr<const Qor_FirmwareImage> image(const Qor_FirmwareHolderEntry& holder,
                                                          int32_t channel, bool external = false);
    // The file layout alone; false (error 28) on anything malformed.
    static bool parseImageFile(const uint8_t* data, size_t length, Qor_FirmwareImage& out);
    // A file in that layout (tests and tools make their own images).
    static std::vector<uint8_t> buildImageFile(const std::vector<uint8_t>& key,
                                               const std::vector<uint8_t>& image);
};
