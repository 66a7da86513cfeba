#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Runtime/Qor_StringOf.h"
#include "Runtime/Qor_StringTo.h"

// The library's byte string: protocol fields, paths, hexadecimal and base64 texts, log lines.
typedef std::string Qor_String;

// Shared empty byte block, returned or passed by reference where there is no data.
extern const std::vector<unsigned char> Qor_EmptyByteArray;

// printf-style formatting into a new string; the buffer grows until the text fits.
Qor_String Qor_String_format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// scanf-style reading from a text; the number of values read.
int Qor_String_Extract(Qor_String text, const char* format, ...)
    __attribute__((format(scanf, 2, 3)));

// Two lower-case hexadecimal digits per byte, each followed by the separator.
Qor_String Qor_String_HexOf(const unsigned char* bytes, size_t length,
                            const Qor_String& separator = Qor_String());
Qor_String Qor_String_HexOf(const std::vector<unsigned char>& bytes,
                            const Qor_String& separator = Qor_String());
// Bytes of the leading run of complete hexadecimal digit pairs (either case).
std::vector<unsigned char> Qor_String_HexTo(const Qor_String& text);

// Base64 and base64url, both padded with "=". Decoding stops at the first "=" or at the
// first character outside the alphabet; missing padding is accepted.
Qor_String Qor_String_Base64Of(const unsigned char* bytes, size_t length);
Qor_String Qor_String_Base64Of(const std::vector<unsigned char>& bytes);
std::vector<unsigned char> Qor_String_Base64_To(const Qor_String& text);
Qor_String Qor_String_Base64UrlOf(const unsigned char* bytes, size_t length);
Qor_String Qor_String_Base64UrlOf(const std::vector<unsigned char>& bytes);
std::vector<unsigned char> Qor_String_Base64Url_To(const Qor_String& text);
bool is_base64(unsigned char c);
bool is_base64url(unsigned char c);

// Percent escaping: only ASCII letters and digits are kept as they are.
Qor_String UriEncode(const Qor_String& text);
Qor_String UriDecode(const Qor_String& text);

bool ends_with(const Qor_String& text, const Qor_String& suffix);
// Pieces between separators; no empty last piece after a trailing separator.
std::vector<Qor_String> Qor_String_Split(const Qor_String& text, char separator);

// Printable view of bytes: printable ASCII is copied, control bytes too when asked,
// every other byte becomes "#" and its decimal value; stopAtZero ends at the first 0.
Qor_String Qor_AsciiStringOf(const std::vector<unsigned char>& bytes, bool control = false,
                             bool stopAtZero = false);
Qor_String Qor_AsciiStringOf(const char* bytes, size_t length, bool control = false,
                             bool stopAtZero = false);

std::vector<unsigned char> Qor_StringToByteArray(const Qor_String& text);
