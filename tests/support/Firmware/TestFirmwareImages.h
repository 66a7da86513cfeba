#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Firmware/Qor_FirmwareRegistry.h"

// Firmware files the tests make for themselves: random bytes of the holder's registry size
// and key length in the registry's file layout, written into a folder of the test's own.
namespace TestFirmwareImages {

struct Made {
    std::vector<uint8_t> key;
    std::vector<uint8_t> image;
    std::string path;
};

Made write(const std::string& folder, const std::string& holder, int32_t channel,
           bool external = false, uint32_t seed = 1);
// Every carried channel (and external image) of the holder.
void writeAll(const std::string& folder, const std::string& holder);

}  // namespace TestFirmwareImages
