#pragma once

#include <cstddef>
#include <string>

// Byte texts from outside (device names, server answers) kept as valid UTF-8.
class Qor_Utf8Text {
public:
    // Length of the well-formed UTF-8 sequence at `at` (shortest form, no surrogates), else 0.
    static size_t sequenceLength(const std::string& text, size_t at);
    // The text with every byte that starts no well-formed sequence read as Latin-1, so the
    // result is valid UTF-8 and keeps each byte's character.
    static std::string fromUtf8OrLatin1(const std::string& text);
    // Bytes of the longest start of the text within `limit` bytes that ends at no point inside
    // a well-formed sequence: what a fixed field takes of a name.
    static size_t prefixLength(const std::string& text, size_t limit);
};
