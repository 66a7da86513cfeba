#pragma once

#include <cstddef>
#include <pugixml.hpp>
#include <string>

namespace Tarnwick {

// What one fixture library read from outside may hold. Every channel and preset becomes an
// object, and again for each fixture of the library, so a file within the byte bound could still
// ask for gigabytes: a 16 MiB file of four million empty channels took 20 s and 2.7 GB to load.
struct FYXLibraryLimits {
    // As many as a project document's fixture type may name, so a type imported with a project
    // still loads; the element bound keeps the whole small.
    static constexpr size_t modeChannels = 32767;
    // Channels, presets, beams and modes together; real libraries hold a few thousand.
    static constexpr size_t elements = 1u << 17;

    // Why the library element is over the limits ("a mode of more than 32767 channels"), or
    // empty when it is within them. Stops counting at the first excess.
    static std::string whyTooLarge(const pugi::xml_node& library);
};

}  // namespace Tarnwick
