#pragma once

#include <cstddef>
#include <pugixml.hpp>
#include <string>

namespace Tarnwick {

// What one fixture library read from outside may hold. Every channel and preset becomes an
// object, and again for each fixture of the library, so a file within the byte bound could still
// ask for gigabytes: a 16 MiB file of four million empty channels took 20 s and 2.7 GB to load.
struct FYXLibraryLimits {
    // A mode is patched within one universe.
    static constexpr size_t modeChannels = 512;
    // Channels, presets, beams and modes together; real libraries hold a few thousand.
    static constexpr size_t elements = 1u << 17;

    // Why the library element is over the limits ("a mode of more than 512 channels"), or
    // empty when it is within them. Stops counting at the first excess.
    static std::string whyTooLarge(const pugi::xml_node& library);
};

}  // namespace Tarnwick
