#pragma once

#include <ios>
#include <sstream>
#include <string>
#include <type_traits>

#include "Runtime/Qor_Object.h"
#include "Runtime/Qor_StringOf.h"

// Wide text for people (progress texts, setting labels). One wide character is 32 bits and holds
// a Unicode code point after a UTF-8 or Latin-1 conversion. A copy is a new object with the same
// text; assignment copies the text only.
class Qor_WString : public Qor_Object, public std::wstring {
public:
    Qor_WString();
    Qor_WString(const wchar_t* text);
    Qor_WString(const std::wstring& text);
    Qor_WString(const Qor_WString& other);
    Qor_WString& operator=(const Qor_WString& other);
    Qor_WString& operator=(const std::wstring& text);
    ~Qor_WString() override;

    // One byte per character: characters up to 255 as that byte, others as "?".
    std::string toString() const;
    std::string ToString() const { return toString(); }
    // One character per byte, the byte read as a signed 8-bit value (toString gives it back).
    void fromString(const std::string& text);

    // Conversions through iconv; on failure the byte-wise forms above are used instead, and the
    // from-forms return false.
    std::string toUtf8String() const;
    bool fromUtf8String(const std::string& text);
    std::string toLatin1String() const;
    bool fromLatin1String(const std::string& text);

    // Wide printf-style formatting; the buffer grows until the text fits.
    static Qor_WString format(const wchar_t* format, ...);

    // The text a wide string stream with default settings gives for the value.
    template <typename T>
    static void WStringOf(const T& value, std::wstring& text) {
        std::wostringstream stream;
        Qor_StringOfDetail::write(stream, value);
        text = stream.str();
    }
    template <typename T>
    static Qor_WString WStringOf(const T& value) {
        Qor_WString text;
        WStringOf(value, text);
        return text;
    }

    // Reads a T from the text after the manipulator (e.g. std::hex); true when the read did
    // not fail. The value then holds the stream's result (0 when no number could be read).
    template <typename T>
    bool to(T& value, std::ios_base& (*manipulator)(std::ios_base&) = std::dec) const {
        if constexpr (std::is_arithmetic_v<T>) value = T{};
        std::wistringstream stream(static_cast<const std::wstring&>(*this));
        stream >> manipulator >> value;
        return !stream.fail();
    }
};

// Wide twins of Qor_StringOf.
template <typename T>
void Qor_StringOf(const T& value, Qor_WString& text) {
    Qor_WString::WStringOf(value, text);
}
template <typename T>
void Qor_StringOf(const T& value, Qor_WString& text,
                  std::ios_base& (*manipulator)(std::ios_base&)) {
    std::wostringstream stream;
    Qor_StringOfDetail::write(stream, value, manipulator);
    text = stream.str();
}

// Character-set conversion between wide text and bytes in an iconv encoding ("UTF-8//TRANSLIT",
// "LATIN1//TRANSLIT" ...). A null or empty source gives an empty result and true. On failure the
// destination is unchanged, a line goes to the error stream and the last error is set.
bool ToEncodedString(const std::wstring* wide, const std::string& encoding, std::string& bytes,
                     bool transliterate, bool discard);
bool fromEncodedString(std::wstring& wide, const std::string& encoding, const std::string& bytes,
                       bool transliterate, bool discard);

// Plain byte-wise forms: one wide character per (signed) byte, and one byte per character.
void Qor_StringToWString(const std::string& bytes, std::wstring& wide);
bool Qor_WCharStringTo(const std::wstring& wide, std::string& bytes);
