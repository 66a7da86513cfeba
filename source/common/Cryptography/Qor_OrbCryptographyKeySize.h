#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Key size of a link cipher in bits, with a diagnostic text form of its keys.
template <unsigned N>
class Qor_OrbCryptographyKeySize {
public:
    static constexpr unsigned KeySizeBits = N;
    static constexpr unsigned KeyWords = N / 32;

    virtual ~Qor_OrbCryptographyKeySize() = default;

    // N/32 words as "%08X", comma-separated.
    static std::string formatKey_packed32bits(const uint32_t* words) {
        std::string text;
        char group[12];
        for (unsigned i = 0; i < KeyWords; ++i) {
            std::snprintf(group, sizeof group, i ? ",%08X" : "%08X", unsigned(words[i]));
            text += group;
        }
        return text;
    }
};
