#include "Tarnwick/ARACrypt.h"

#include <cstring>

#include "Tarnwick/TarnwickSettings.h"

namespace Tarnwick {
namespace {

// A seed byte enters as a signed byte widened with its sign, so a high byte
// turns the bytes shifted in before it into 0xFF.
inline uint32_t widened(char byte) {
    return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(byte)));
}

}  // namespace

void ARACrypt::setKey(std::string_view key) {
    key = key.substr(0, std::min(key.size(), key.find('\0')));
    m_csKey.assign(key);
    std::string source = key.empty() ? TarnwickSettings::defaultCipherKey() : std::string(key);
    source = source.substr(0, std::min(source.size(), source.find('\0')));
    char seed[12];
    for (size_t i = 0; i < sizeof seed; ++i) {
        seed[i] = source.empty() ? '\0' : source[i % source.size()];
    }
    for (int j = 0; j < 4; ++j) {
        m_LFSR_A = (m_LFSR_A << 8) | widened(seed[j]);
        m_LFSR_B = (m_LFSR_B << 8) | widened(seed[4 + j]);
        m_LFSR_C = (m_LFSR_C << 8) | widened(seed[8 + j]);
    }
}

uint8_t ARACrypt::transformChar(uint8_t value) {
    uint32_t outB = m_LFSR_B & 1u;
    uint32_t outC = m_LFSR_C & 1u;
    uint32_t k = 0;
    for (int step = 0; step < 8; ++step) {
        if (m_LFSR_A & 1u) {
            m_LFSR_A = ((m_LFSR_A ^ m_Mask_A) >> 1) | m_Rot1_A;
            if (m_LFSR_B & 1u) {
                m_LFSR_B = ((m_LFSR_B ^ m_Mask_B) >> 1) | m_Rot1_B;
                outB = 1;
            } else {
                m_LFSR_B = (m_LFSR_B >> 1) & m_Rot0_B;
                outB = 0;
            }
        } else {
            m_LFSR_A = (m_LFSR_A >> 1) & m_Rot0_A;
            if (m_LFSR_C & 1u) {
                m_LFSR_C = ((m_LFSR_C ^ m_Mask_C) >> 1) | m_Rot1_C;
                outC = 1;
            } else {
                m_LFSR_C = (m_LFSR_C >> 1) & m_Rot0_C;
                outC = 0;
            }
        }
        k = ((k << 1) | (outB ^ outC)) & 0xFFu;
    }
    uint8_t result = static_cast<uint8_t>(value ^ k);
    // A byte equal to its keystream byte stays as it is, so no zero appears.
    return result == 0 ? value : result;
}

std::string ARACrypt::transformString(std::string_view key, std::string_view target) {
    setKey(key);
    size_t length = std::min(target.size(), target.find('\0'));
    std::string result(length, '\0');
    for (size_t i = 0; i < length; ++i) {
        result[i] = static_cast<char>(transformChar(static_cast<uint8_t>(target[i])));
    }
    m_csKey.clear();
    return result;
}

}  // namespace Tarnwick
