/*
 * Converts wide text to and from bytes and formats it. The UTF-8 and Latin-1 members first try the
 * encoding functions and, if those fail, use the plain byte-wise loops, so the caller gets a text
 * either way.
 */
#include "Runtime/Qor_WString.h"

#include <cstdarg>
#include <cwchar>
#include <memory>
#include <new>

namespace {

const char* const kUtf8 = "UTF-8//TRANSLIT";
const char* const kLatin1 = "LATIN1//TRANSLIT";

// vswprintf reports -1 both when the buffer is short and on an encoding error, so the doubling
// must stop at a bound: 1 Mi wide characters is far beyond any text this library formats.
constexpr size_t kFormatStartSize = 100;
constexpr size_t kFormatMaxSize = size_t(1) << 20;

}  // namespace

Qor_WString::Qor_WString() : Qor_Object("Qor_WString") {}

// A null pointer gives an empty text.
Qor_WString::Qor_WString(const wchar_t* text)
    : Qor_Object("Qor_WString"), std::wstring(text ? text : L"") {}

Qor_WString::Qor_WString(const std::wstring& text)
    : Qor_Object("Qor_WString"), std::wstring(text) {}

Qor_WString::Qor_WString(const Qor_WString& other)
    : Qor_Object("Qor_WString"), std::wstring(static_cast<const std::wstring&>(other)) {}

// The Qor_Object part is left alone, so the target keeps its own identity.
Qor_WString& Qor_WString::operator=(const Qor_WString& other) {
    std::wstring::operator=(static_cast<const std::wstring&>(other));
    return *this;
}

Qor_WString& Qor_WString::operator=(const std::wstring& text) {
    std::wstring::operator=(text);
    return *this;
}

Qor_WString::~Qor_WString() = default;

std::string Qor_WString::toString() const {
    std::string bytes;
    Qor_WCharStringTo(*this, bytes);
    return bytes;
}

void Qor_WString::fromString(const std::string& text) { Qor_StringToWString(text, *this); }

namespace {

// The members always ask for transliteration and discarding; a failed conversion falls back
// to the byte-wise copy (its error line and last error stay).
std::string encodedOrBytes(const Qor_WString& text, const char* encoding) {
    std::string bytes;
    if (!ToEncodedString(&text, encoding, bytes, true, true)) return text.toString();
    return bytes;
}

// False still means that the text was replaced, by the byte-wise reading.
bool decodedOrBytes(Qor_WString& text, const char* encoding, const std::string& bytes) {
    if (fromEncodedString(text, encoding, bytes, true, true)) return true;
    text.fromString(bytes);
    return false;
}

}  // namespace

std::string Qor_WString::toUtf8String() const { return encodedOrBytes(*this, kUtf8); }
bool Qor_WString::fromUtf8String(const std::string& text) {
    return decodedOrBytes(*this, kUtf8, text);
}
std::string Qor_WString::toLatin1String() const { return encodedOrBytes(*this, kLatin1); }
bool Qor_WString::fromLatin1String(const std::string& text) {
    return decodedOrBytes(*this, kLatin1, text);
}

Qor_WString Qor_WString::format(const wchar_t* format, ...) {
    for (size_t size = kFormatStartSize; size <= kFormatMaxSize; size *= 2) {
        // A failed allocation ends the loop and gives the same empty text as a failed format.
        std::unique_ptr<wchar_t[]> buffer(new (std::nothrow) wchar_t[size]);
        if (!buffer) break;
        va_list args;
        // Restarted on each try, because vswprintf uses up the argument list.
        va_start(args, format);
        const int n = vswprintf(buffer.get(), size, format, args);
        va_end(args);
        // The count excludes the terminator. Sizes run 100, 200, 400 and so on; the last try is
        // 819200, as the next doubling passes the bound.
        if (n >= 0 && static_cast<size_t>(n) < size)
            return Qor_WString(std::wstring(buffer.get(), static_cast<size_t>(n)));
    }
    return Qor_WString();
}

void Qor_StringToWString(const std::string& bytes, std::wstring& wide) {
    std::wstring out;
    out.reserve(bytes.size());
    // Where wchar_t is signed, byte 0xE9 becomes -23, which passes the <= 255 test in
    // Qor_WCharStringTo and is cut back to 0xE9.
    for (char c : bytes) out += static_cast<wchar_t>(static_cast<signed char>(c));
    wide.swap(out);
}

bool Qor_WCharStringTo(const std::wstring& wide, std::string& bytes) {
    std::string out;
    out.reserve(wide.size());
    // A character replaced by "?" does not count as a failure; the result is true regardless.
    for (wchar_t c : wide) out += c <= 255 ? static_cast<char>(c) : '?';
    bytes.swap(out);
    return true;
}
