#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Qor_WString.h"

// The name fields of the NSA files: a Latin-1 and a UTF-8 copy, each at most 254 bytes
// followed by a zero byte. A UTF-8 name is cut at a character boundary so that its length
// field always matches the bytes written.
class Qor_NsaNameField {
public:
    static constexpr size_t MaxBytes = 254;

    explicit Qor_NsaNameField(const Qor_WString& name);

    const std::string& fullLatin1() const { return _latin1; }
    const std::string& fullUtf8() const { return _utf8; }
    std::string latin1() const { return _latin1.substr(0, MaxBytes); }
    std::string utf8() const;

    static void appendWithZero(std::vector<unsigned char>& bytes, const std::string& text);
    static void put16(std::vector<unsigned char>& bytes, uint32_t value);
    static void put32(std::vector<unsigned char>& bytes, uint32_t value);
    static void set32(std::vector<unsigned char>& bytes, size_t at, uint32_t value);
    static void padTo(std::vector<unsigned char>& bytes, size_t multiple);
    // A write fails on one part of the show: the part's kind and name (its start, when long)
    // go with the reason, under the same code.
    static void nameInLastError(const char* part, const Qor_WString& name);

private:
    std::string _latin1;
    std::string _utf8;
};
