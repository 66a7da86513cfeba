/*
 * Walks byte text one UTF-8 sequence at a time; sequenceLength judges each position, and the other
 * two methods treat its 0 as a single stray byte.
 */
#include "Runtime/Qor_Utf8Text.h"

#include <algorithm>

size_t Qor_Utf8Text::sequenceLength(const std::string& text, size_t at) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(at);
    if (c < 0x80) return 1;
    const size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
    // A sequence cut off by the end of the text gives 0 before its missing bytes are read.
    if (n == 0 || at + n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((byte(at + k) & 0xC0) != 0x80) return 0;
    const unsigned char d = byte(at + 1);
    // Second-byte limits: E0 and F0 exclude overlong forms, ED surrogates, F4 values above
    // U+10FFFF.
    if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d >= 0xA0) || (c == 0xF0 && d < 0x90) ||
        (c == 0xF4 && d >= 0x90))
        return 0;
    return n;
}

std::string Qor_Utf8Text::fromUtf8OrLatin1(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (const size_t n = sequenceLength(text, i)) {
            out.append(text, i, n);
            i += n;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(text[i++]);
        // Byte 0xE9 becomes 0xC3 0xA9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

size_t Qor_Utf8Text::prefixLength(const std::string& text, size_t limit) {
    size_t end = 0;
    while (end < text.size()) {
        // Counting a stray byte as 1 keeps the loop moving.
        const size_t n = std::max<size_t>(sequenceLength(text, end), 1);
        if (end + n > limit) break;
        end += n;
    }
    return end;
}
