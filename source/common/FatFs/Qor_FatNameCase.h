#pragma once

#include <cstdint>
#include <string>

// How a FAT directory tells long names apart: without case, by the simple upper-case
// mapping of each UTF-16 unit, as FAT readers do. The mapping is a table of its own, so that
// no process locale changes which names are one file.
class Qor_FatNameCase {
public:
    // The upper-case form of a unit; surrogates and units without one stay.
    static uint16_t upper(uint16_t unit);
    // One UTF-8 code point, the text moved past it; 0 on a malformed sequence (text stays).
    static uint32_t decodeUtf8(const unsigned char** text);
    // What a directory compares of a name: its UTF-16 units folded, without the trailing
    // dots and blanks a FAT name drops. A malformed UTF-8 byte stays a unit of its own.
    static std::u16string key(const std::string& name);
};
