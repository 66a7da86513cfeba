#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Firmware/Qor_FirmwareManagementInterface.h"
#include "Firmware/Qor_FirmwareRegistry.h"
#include "Runtime/Qor_Object.h"

// A Varn controller's firmware holder: versions, dates and sizes per channel (STABLE, BETA,
// TESTING and OLD KEYS) as constants of the registry's holder named Name; the images, keys
// and the 1A's external images are provisioned files of the firmware folder (none is built
// in: without them an update stops before anything is written).
template <const char* Name>
class Qor_VarnFirmwareHolder {
public:
    static constexpr const char* channelsNames[4] = {"STABLE", "BETA", "TESTING", "OLD KEYS"};

    static const Qor_FirmwareHolderEntry& holder() {
        static const Qor_FirmwareHolderEntry* entry = Qor_FirmwareRegistry::holder(Name);
        return *entry;
    }
    // Channels 0 to 3, or null (no error) for another.
    static const Qor_FirmwareRegistryChannel* entry(Qor_FirmwareChannel channel) {
        const int32_t index = static_cast<int32_t>(channel);
        return index >= 0 && index < 4 ? &holder().channels[index] : nullptr;
    }
    static uint32_t version(Qor_FirmwareChannel channel) {
        const Qor_FirmwareRegistryChannel* found = entry(channel);
        return found ? found->version : 0;
    }
    static uint32_t versionMin() { return holder().versionMin; }
    static uint32_t versionMax() { return holder().versionMax; }
    // The provisioned image of a channel, or null with the registry's error.
    static std::shared_ptr<const Qor_FirmwareImage> image(Qor_FirmwareChannel channel,
                                                          bool external = false) {
        return Qor_FirmwareRegistry::image(holder(), channel, external);
    }
    // Within the four names; a channel beyond them is refused (28) with an empty name.
    static std::string channelName(Qor_FirmwareChannel channel) {
        const int32_t index = static_cast<int32_t>(channel);
        if (index < 0 || index > 3) {
            QOR_SET_ERROR(Qor_Error_InvalidArgument, std::string());
            return {};
        }
        return channelsNames[index];
    }
};

inline constexpr char Qor_Varn1A_FirmwareName[] = "Qor_Varn1A_Firmware";
inline constexpr char Qor_Varn2A_FirmwareName[] = "Qor_Varn2A_Firmware";
using Qor_Varn1A_Firmware = Qor_VarnFirmwareHolder<Qor_Varn1A_FirmwareName>;
using Qor_Varn2A_Firmware = Qor_VarnFirmwareHolder<Qor_Varn2A_FirmwareName>;
