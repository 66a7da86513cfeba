#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Qorvane {

// Texts across the exported functions: the library's buffers become UTF-8 values, and
// bytes that are not UTF-8 become U+FFFD, so a client never holds a broken text.
class Qor_Text {
public:
    // Copies a buffer the caller owns (from the library) and frees it; none gives "".
    static std::string takeBuffer(char* buffer);
    // Copies a text the library keeps owning; none gives "".
    static std::string copyOwned(const char* text);
    // The text with every ill-formed UTF-8 sequence replaced by U+FFFD.
    // Reads the bytes in place: the result is the only copy made.
    static std::string sanitizeUtf8(std::string_view bytes);
    // Zero-terminated UTF-32 (little endian words, at most `capacity`); false when a word is
    // no Unicode scalar value or no zero ends it.
    static bool decodeUtf32(const uint32_t* words, size_t capacity, std::string& out);
    // A device's name buffer of 256 words: the name, or "Device" when it is not UTF-32.
    static std::string deviceName(const uint32_t* words);
};

}  // namespace Qorvane
