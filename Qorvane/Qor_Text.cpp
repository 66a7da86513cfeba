#include "Qorvane/Qor_Text.h"

#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {
namespace {

void appendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool isScalar(uint32_t code) { return code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF); }

constexpr uint32_t Replacement = 0xFFFD;

}  // namespace

std::string Qor_Text::takeBuffer(char* buffer) {
    if (!buffer) return std::string();
    // No copy besides the result: a buffer may hold a secret the library wipes on release.
    std::string text = sanitizeUtf8(std::string_view(buffer));
    Qor_releaseCharBuffer(buffer);
    return text;
}

std::string Qor_Text::copyOwned(const char* text) {
    return text ? sanitizeUtf8(std::string_view(text)) : std::string();
}

std::string Qor_Text::sanitizeUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    const size_t size = bytes.size();
    size_t i = 0;
    while (i < size) {
        const auto lead = static_cast<uint8_t>(bytes[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        // The well-formed sequences: the lead's length and the range of its second byte,
        // which rules out overlong forms, surrogates and numbers past U+10FFFF.
        size_t length = 0;
        uint8_t low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        }
        // A maximal ill-formed prefix becomes one replacement character.
        size_t taken = 1;
        while (taken < length && i + taken < size) {
            const auto next = static_cast<uint8_t>(bytes[i + taken]);
            const bool fits = taken == 1 ? next >= low && next <= high : (next & 0xC0) == 0x80;
            if (!fits) break;
            ++taken;
        }
        if (length != 0 && taken == length) {
            out.append(bytes, i, length);
        } else {
            appendUtf8(out, Replacement);
        }
        i += taken;
    }
    return out;
}

bool Qor_Text::decodeUtf32(const uint32_t* words, size_t capacity, std::string& out) {
    out.clear();
    if (!words) return false;
    for (size_t i = 0; i < capacity; ++i) {
        // Little endian whatever the machine's order.
        const auto* bytes = reinterpret_cast<const uint8_t*>(words + i);
        const uint32_t code =
            static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
            (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
        if (code == 0) return true;
        if (!isScalar(code)) {
            out.clear();
            return false;
        }
        appendUtf8(out, code);
    }
    out.clear();
    return false;
}

std::string Qor_Text::deviceName(const uint32_t* words) {
    std::string text;
    return decodeUtf32(words, 256, text) ? text : std::string("Device");
}

}  // namespace Qorvane
