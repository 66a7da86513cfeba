#include "Runtime/Qor_String.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <sstream>

const std::vector<unsigned char> Qor_EmptyByteArray;

namespace {

// An encoding error makes the formatter report -1 whatever the size, so doubling on -1 stops
// at a bound instead of growing until allocation fails. A reported length is always honoured.
constexpr size_t kFormatStartSize = 100;
constexpr size_t kFormatMaxSize = size_t(1) << 20;

constexpr bool isAsciiAlnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Tables are constant-initialised, so they are ready for other units' start-up code too.
constexpr std::array<bool, 256> makeSafeTable() {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c) table[c] = isAsciiAlnum(static_cast<unsigned char>(c));
    return table;
}

constexpr std::array<signed char, 256> makeHexTable() {
    std::array<signed char, 256> table{};
    table.fill(-1);
    for (int c = 0; c < 10; ++c) table['0' + c] = static_cast<signed char>(c);
    for (int c = 0; c < 6; ++c) {
        table['A' + c] = static_cast<signed char>(10 + c);
        table['a' + c] = static_cast<signed char>(10 + c);
    }
    return table;
}

constexpr std::array<bool, 256> kUriSafe = makeSafeTable();
constexpr std::array<signed char, 256> kHexDigit = makeHexTable();

// A base64 alphabet with its reverse table (-1 outside the alphabet, "=" included).
struct Alphabet64 {
    const char* chars;
    std::array<signed char, 256> index;
};

constexpr Alphabet64 makeAlphabet(const char* chars) {
    Alphabet64 alphabet{chars, {}};
    alphabet.index.fill(-1);
    for (int i = 0; i < 64; ++i)
        alphabet.index[static_cast<unsigned char>(chars[i])] = static_cast<signed char>(i);
    return alphabet;
}

constexpr Alphabet64 kBase64 =
    makeAlphabet("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
constexpr Alphabet64 kBase64Url =
    makeAlphabet("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_");

Qor_String encode64(const unsigned char* bytes, size_t length, const Alphabet64& table) {
    const char* alphabet = table.chars;
    Qor_String out;
    out.reserve((length + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        const uint32_t group =
            uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6) out += alphabet[(group >> shift) & 0x3F];
    }
    const size_t rest = length - i;
    if (rest > 0) {
        uint32_t group = uint32_t(bytes[i]) << 16;
        if (rest == 2) group |= uint32_t(bytes[i + 1]) << 8;
        out += alphabet[(group >> 18) & 0x3F];
        out += alphabet[(group >> 12) & 0x3F];
        out += rest == 2 ? alphabet[(group >> 6) & 0x3F] : '=';
        out += '=';
    }
    return out;
}

std::vector<unsigned char> decode64(const Qor_String& text, const Alphabet64& alphabet) {
    std::vector<unsigned char> out;
    out.reserve(text.size() / 4 * 3 + 2);
    uint32_t group = 0;
    int count = 0;
    for (unsigned char c : text) {
        const int index = alphabet.index[c];
        if (index < 0) break;
        group = group << 6 | static_cast<uint32_t>(index);
        if (++count == 4) {
            out.push_back(static_cast<unsigned char>(group >> 16));
            out.push_back(static_cast<unsigned char>(group >> 8));
            out.push_back(static_cast<unsigned char>(group));
            group = 0;
            count = 0;
        }
    }
    if (count >= 2) {
        group <<= 6 * (4 - count);
        out.push_back(static_cast<unsigned char>(group >> 16));
        if (count == 3) out.push_back(static_cast<unsigned char>(group >> 8));
    }
    return out;
}

}  // namespace

Qor_String Qor_String_format(const char* format, ...) {
    size_t size = kFormatStartSize;
    for (;;) {
        std::unique_ptr<char[]> buffer(new char[size]);
        va_list args;
        va_start(args, format);
        const int n = vsnprintf(buffer.get(), size, format, args);
        va_end(args);
        if (n >= 0 && static_cast<size_t>(n) < size) return Qor_String(buffer.get(), n);
        if (n >= 0) {
            size = static_cast<size_t>(n) + 1;  // the next attempt fits
        } else if (size < kFormatMaxSize) {
            size *= 2;
        } else {
            return Qor_String();  // the formatter keeps failing: no text
        }
    }
}

int Qor_String_Extract(Qor_String text, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = vsscanf(text.c_str(), format, args);
    va_end(args);
    return n;
}

Qor_String Qor_String_HexOf(const unsigned char* bytes, size_t length,
                            const Qor_String& separator) {
    static const char digits[] = "0123456789abcdef";
    Qor_String out;
    out.reserve(length * (2 + separator.size()));
    for (size_t i = 0; i < length; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0x0F];
        out += separator;
    }
    return out;
}

Qor_String Qor_String_HexOf(const std::vector<unsigned char>& bytes, const Qor_String& separator) {
    return Qor_String_HexOf(bytes.data(), bytes.size(), separator);
}

std::vector<unsigned char> Qor_String_HexTo(const Qor_String& text) {
    std::vector<unsigned char> out;
    out.reserve(text.size() / 2);
    for (size_t i = 0; i + 2 <= text.size(); i += 2) {
        const int high = kHexDigit[static_cast<unsigned char>(text[i])];
        const int low = kHexDigit[static_cast<unsigned char>(text[i + 1])];
        if (high < 0 || low < 0) break;
        out.push_back(static_cast<unsigned char>(high << 4 | low));
    }
    return out;
}

bool is_base64(unsigned char c) { return kBase64.index[c] >= 0; }
bool is_base64url(unsigned char c) { return kBase64Url.index[c] >= 0; }

Qor_String Qor_String_Base64Of(const unsigned char* bytes, size_t length) {
    return encode64(bytes, length, kBase64);
}
Qor_String Qor_String_Base64Of(const std::vector<unsigned char>& bytes) {
    return encode64(bytes.data(), bytes.size(), kBase64);
}
std::vector<unsigned char> Qor_String_Base64_To(const Qor_String& text) {
    return decode64(text, kBase64);
}
Qor_String Qor_String_Base64UrlOf(const unsigned char* bytes, size_t length) {
    return encode64(bytes, length, kBase64Url);
}
Qor_String Qor_String_Base64UrlOf(const std::vector<unsigned char>& bytes) {
    return encode64(bytes.data(), bytes.size(), kBase64Url);
}
std::vector<unsigned char> Qor_String_Base64Url_To(const Qor_String& text) {
    return decode64(text, kBase64Url);
}

Qor_String UriEncode(const Qor_String& text) {
    static const char digits[] = "0123456789ABCDEF";
    Qor_String out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        if (kUriSafe[c]) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 0x0F];
        }
    }
    return out;
}

Qor_String UriDecode(const Qor_String& text) {
    Qor_String out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = kHexDigit[static_cast<unsigned char>(text[i + 1])];
            const int low = kHexDigit[static_cast<unsigned char>(text[i + 2])];
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 3;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

bool ends_with(const Qor_String& text, const Qor_String& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::vector<Qor_String> Qor_String_Split(const Qor_String& text, char separator) {
    std::vector<Qor_String> pieces;
    std::istringstream stream(text);
    Qor_String piece;
    while (std::getline(stream, piece, separator)) pieces.push_back(piece);
    return pieces;
}

Qor_String Qor_AsciiStringOf(const std::vector<unsigned char>& bytes, bool control,
                             bool stopAtZero) {
    Qor_String out;
    out.reserve(bytes.size());
    for (unsigned char c : bytes) {
        if (stopAtZero && c == 0) break;
        const bool printable = c >= 0x20 && c <= 0x7E;
        const bool isControl = c <= 0x1F || c == 0x7F;
        if (printable || (control && isControl))
            out += static_cast<char>(c);
        else
            out.append("#").append(std::to_string(c));
    }
    return out;
}

Qor_String Qor_AsciiStringOf(const char* bytes, size_t length, bool control, bool stopAtZero) {
    const unsigned char* begin = reinterpret_cast<const unsigned char*>(bytes);
    return Qor_AsciiStringOf(std::vector<unsigned char>(begin, begin + (bytes ? length : 0)),
                             control, stopAtZero);
}

std::vector<unsigned char> Qor_StringToByteArray(const Qor_String& text) {
    return std::vector<unsigned char>(text.begin(), text.end());
}
