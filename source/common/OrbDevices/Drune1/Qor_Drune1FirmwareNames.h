#pragma once

#include <cstdint>
#include <string>

#include "OrbDevices/Qor_FirmwareChannelTable.h"
#include "Runtime/Qor_StaticTest.h"

// The channel names of the Drune 1 firmware holders. The holders give versions, dates and
// sizes as released and no image: the images and the 1B's key blocks are provisioned data
// this build does not carry.
struct Qor_Drune1FirmwareNames {
    static constexpr const char* channelsNames[4] = {"STABLE", "BETA", "TESTING", "OLD KEYS"};
    // Channels 0 to 3; "" for any other (28).
    static const char* channelName(Qor_FirmwareChannel channel) {
        const int32_t index = static_cast<int32_t>(channel);
        if (index >= 0 && index < 4) return channelsNames[index];
        QOR_SET_ERROR(Qor_Error_InvalidArgument, std::string());
        return "";
    }
    // The models' self-test: the stable image is not older than the oldest firmware the
    // model accepts, one line on the "STATIC_TEST" stream (two when it fails).
    static bool firmwareStaticTest(uint32_t stableVersion, uint32_t versionMin, const char* file,
                                   int line) {
        return Qor_StaticTest::check(stableVersion >= versionMin,
                                     Qor_StaticTest::StableAtLeastMinimum, file, line);
    }
};
