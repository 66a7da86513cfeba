#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tarnwick {

using Bytes = std::vector<uint8_t>;

// Text encodings the file helpers read and write; texts in memory are UTF-8.
enum class StringEncoding {
    utf8,
    ascii,
    isoLatin1,
    windowsCP1252,
    utf16,  // with a byte-order mark
    utf16BigEndian,
    utf16LittleEndian,
    utf32,
};

class TextEncoding {
public:
    // False when the bytes are not valid in that encoding.
    static bool decode(const Bytes& bytes, StringEncoding encoding, std::string& text);
    // False when the text has characters the encoding cannot hold.
    static bool encode(const std::string& text, StringEncoding encoding, Bytes& bytes);
    // Invalid sequences become U+FFFD, one for each maximal invalid part.
    static std::string sanitizeUtf8(const std::string& bytes);
};

}  // namespace Tarnwick
