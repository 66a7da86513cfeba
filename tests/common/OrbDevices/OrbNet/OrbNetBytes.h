#pragma once

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

// Expected wire bytes written as a pattern: hex bytes ("1a"), runs ("00*32"),
// and quoted ASCII ('Parvo11A'), separated by blanks.
namespace OrbNetBytes {

using Bytes = std::vector<uint8_t>;

inline Bytes pattern(const std::string& text) {
    Bytes bytes;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        if (token.front() == '\'') {
            for (size_t i = 1; i + 1 < token.size(); ++i) bytes.push_back(uint8_t(token[i]));
            continue;
        }
        size_t star = token.find('*');
        uint8_t value = uint8_t(std::strtoul(token.substr(0, star).c_str(), nullptr, 16));
        size_t count =
            star == std::string::npos ? 1 : std::strtoul(token.c_str() + star + 1, nullptr, 10);
        bytes.insert(bytes.end(), count, value);
    }
    return bytes;
}

// Bytes one after another: frames arriving together.
inline Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

template <typename T>
Bytes of(const T& packet) {
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&packet);
    return Bytes(raw, raw + sizeof(T));
}

inline std::string hex(const Bytes& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i) text += (i % 16) ? ' ' : '\n';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

}  // namespace OrbNetBytes
