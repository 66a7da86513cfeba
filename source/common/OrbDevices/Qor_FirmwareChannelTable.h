#pragma once

#include <cstddef>
#include <cstdint>

#include "Firmware/Qor_FirmwareManagementInterface.h"
#include "Runtime/Qor_Object.h"

// One firmware channel of a model's holder: version (BCD), date (seconds since 1970 UTC),
// image size as released, the image's key and the image (null while the build carries none).
struct Qor_FirmwareChannelEntry {
    uint32_t version;
    uint64_t date;
    uint32_t size;
    const uint8_t* key;
    const uint8_t* image;
};

// The channel names every holder gives, channel 3 (OLD KEYS) never carrying an image here;
// a holder derives from it.
struct Qor_FirmwareChannelNames {
    using Entry = Qor_FirmwareChannelEntry;
    static constexpr const char* channelsNames[4] = {"STABLE", "BETA", "TESTING", "OLD KEYS"};

    // "" for a channel past the four.
    static const char* channelName(Qor_FirmwareChannel channel) {
        const int32_t index = static_cast<int32_t>(channel);
        return index >= 0 && index < 4 ? channelsNames[index] : "";
    }
};

// The answers of a model's firmware getters over its holder H (H::entry(channel) gives the
// channel's entry or null): a channel the holder does not have is error 28 with 0 or null.
template <typename H>
struct Qor_FirmwareChannelTable {
    static const Qor_FirmwareChannelEntry* known(Qor_FirmwareChannel channel) {
        const Qor_FirmwareChannelEntry* found = H::entry(channel);
        if (!found) QOR_SET_ERROR(Qor_Error_InvalidArgument, std::string());
        return found;
    }
    static uint32_t version(Qor_FirmwareChannel channel) {
        const Qor_FirmwareChannelEntry* found = known(channel);
        return found ? found->version : 0;
    }
    static int64_t date(Qor_FirmwareChannel channel) {
        const Qor_FirmwareChannelEntry* found = known(channel);
        return found ? static_cast<int64_t>(found->date) : 0;
    }
    // No bytes are readable behind an image the build does not carry.
    static uint32_t size(Qor_FirmwareChannel channel) {
        const Qor_FirmwareChannelEntry* found = known(channel);
        return found && found->image ? found->size : 0;
    }
    static const uint8_t* image(Qor_FirmwareChannel channel) {
        const Qor_FirmwareChannelEntry* found = known(channel);
        return found ? found->image : nullptr;
    }
    static const uint8_t* key(Qor_FirmwareChannel channel) {
        const Qor_FirmwareChannelEntry* found = known(channel);
        return found ? found->key : nullptr;
    }
    // Entries 0 to N - 1 of a table; null for any other channel.
    template <size_t N>
    static const Qor_FirmwareChannelEntry* at(const Qor_FirmwareChannelEntry (&entries)[N],
                                              Qor_FirmwareChannel channel) {
        const int32_t index = static_cast<int32_t>(channel);
        return index >= 0 && static_cast<size_t>(index) < N ? &entries[index] : nullptr;
    }
};
