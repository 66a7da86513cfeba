/*
 * Converts text between UTF-8 and other encodings with iconv, and repairs damaged UTF-8. Decoding
 * and encoding share one conversion loop with the direction swapped; the repair walks the bytes
 * itself and does not use iconv.
 */
#include "Tarnwick/TextEncoding.h"

#include <iconv.h>

#include <cerrno>

namespace Tarnwick {
namespace {

const char* iconvName(StringEncoding encoding) {
    switch (encoding) {
        case StringEncoding::utf8:
            return "UTF-8";
        case StringEncoding::ascii:
            return "ASCII";
        case StringEncoding::isoLatin1:
            return "ISO-8859-1";
        case StringEncoding::windowsCP1252:
            return "CP1252";
        // Names without an endianness leave the byte order to iconv.
        case StringEncoding::utf16:
            return "UTF-16";
        case StringEncoding::utf16BigEndian:
            return "UTF-16BE";
        case StringEncoding::utf16LittleEndian:
            return "UTF-16LE";
        case StringEncoding::utf32:
            return "UTF-32";
    }
    return "UTF-8";
}

// Returns false for an unsupported pair, with out untouched, and for bad input, with out holding
// the part converted so far.
bool convert(const char* to, const char* from, const char* data, size_t size, std::string& out) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    out.clear();
    char* in = const_cast<char*>(data);
    size_t inLeft = size;
    char buffer[4096];
    bool ok = true;
    for (;;) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        size_t r = iconv(cd, inLeft ? &in : nullptr, inLeft ? &inLeft : nullptr, &outPtr, &outLeft);
        // Appended before the result is checked, because a call that stops early has still
        // produced valid output.
        out.append(buffer, sizeof buffer - outLeft);
        if (r != static_cast<size_t>(-1)) {
            if (inLeft == 0) {
                // Flush any shift state, then stop.
                outPtr = buffer;
                outLeft = sizeof buffer;
                iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
                out.append(buffer, sizeof buffer - outLeft);
                break;
            }
            continue;
        }
        // The buffer is full, not the input bad: iconv has advanced in and inLeft, so the next
        // round resumes there with an empty buffer.
        if (errno == E2BIG) continue;
        ok = false;  // invalid or incomplete input
        break;
    }
    iconv_close(cd);
    return ok;
}

// Length of a valid UTF-8 sequence at `p`, or the length of the maximal
// invalid prefix as a negative number.
int sequenceLength(const unsigned char* p, size_t left) {
    unsigned char c = p[0];
    if (c < 0x80) return 1;
    int need;
    // The range of the second byte is narrowed for four lead bytes: E0 and F0 exclude overlong
    // forms, ED excludes surrogates, and F4 excludes values above U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        need = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
        need = 2;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        need = 3;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return -1;
    }
    for (int i = 1; i <= need; ++i) {
        // The bytes matched so far form one unit. E2 82 at the end of the text gives -2, while E0
        // 80 gives -1 and leaves 80 to be judged alone.
        if (static_cast<size_t>(i) >= left) return -i;
        unsigned char b = p[i];
        unsigned char l = (i == 1) ? lo : 0x80, h = (i == 1) ? hi : 0xBF;
        if (b < l || b > h) return -i;
    }
    return need + 1;
}

}  // namespace

bool TextEncoding::decode(const Bytes& bytes, StringEncoding encoding, std::string& text) {
    return convert("UTF-8", iconvName(encoding), reinterpret_cast<const char*>(bytes.data()),
                   bytes.size(), text);
}

bool TextEncoding::encode(const std::string& text, StringEncoding encoding, Bytes& bytes) {
    // Converted into a temporary, so the caller's bytes stay unchanged on failure; decode, by
    // contrast, writes straight into its result.
    std::string out;
    if (!convert(iconvName(encoding), "UTF-8", text.data(), text.size(), out)) return false;
    bytes.assign(out.begin(), out.end());
    return true;
}

// Each invalid prefix becomes one U+FFFD, three bytes long, so the result can be longer than the
// input. The length is never zero, which guarantees that the loop advances.
std::string TextEncoding::sanitizeUtf8(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t left = bytes.size();
    while (left) {
        int n = sequenceLength(p, left);
        if (n > 0) {
            out.append(reinterpret_cast<const char*>(p), static_cast<size_t>(n));
        } else {
            out += "\xEF\xBF\xBD";
            n = -n;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return out;
}

}  // namespace Tarnwick
