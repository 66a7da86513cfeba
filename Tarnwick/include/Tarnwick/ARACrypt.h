#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Tarnwick {

// Keystream cipher of fixture-library and patch files: three linear-feedback
// shift registers seeded from a 12-byte key. Enciphering and deciphering are
// one and the same transform.
class ARACrypt {
public:
    ARACrypt() = default;

    // Seeds the registers; an empty key seeds from the default key.
    void setKey(std::string_view key);
    const std::string& getKey() const { return m_csKey; }
    void getKey(const char*) {}

    uint8_t transformChar(uint8_t value);

    // Seeds from `key`, then transforms `target` up to its first zero byte.
    // The result has as many bytes, none of them zero.
    std::string transformString(std::string_view key, std::string_view target);

    uint32_t registerA() const { return m_LFSR_A; }
    uint32_t registerB() const { return m_LFSR_B; }
    uint32_t registerC() const { return m_LFSR_C; }

private:
    std::string m_csKey;
    // Only the low 32 bits of the registers ever reach the output.
    uint32_t m_LFSR_A = 0x13579BDF;
    uint32_t m_LFSR_B = 0x2468ACE0;
    uint32_t m_LFSR_C = 0xFDB97531;
    static constexpr uint32_t m_Mask_A = 0x80000062;
    static constexpr uint32_t m_Mask_B = 0x40000020;
    static constexpr uint32_t m_Mask_C = 0x10000002;
    static constexpr uint32_t m_Rot0_A = 0x7FFFFFFF;
    static constexpr uint32_t m_Rot0_B = 0x3FFFFFFF;
    static constexpr uint32_t m_Rot0_C = 0x0FFFFFFF;
    static constexpr uint32_t m_Rot1_A = 0x80000000;
    static constexpr uint32_t m_Rot1_B = 0xC0000000;
    static constexpr uint32_t m_Rot1_C = 0xF0000000;
};

}  // namespace Tarnwick
