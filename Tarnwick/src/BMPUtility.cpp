#include "Tarnwick/BMPUtility.h"

namespace Tarnwick {

Bytes BMPUtility::rgb555ToRgb565(const uint8_t* source, std::size_t size) {
    Bytes out(source, source + size);
    constexpr std::size_t headerSize = 54;
    for (std::size_t i = headerSize; i + 1 < size; i += 2) {
        uint16_t v = static_cast<uint16_t>(source[i] | (source[i + 1] << 8));
        uint16_t w = static_cast<uint16_t>(((v >> 1) & 0x7FE0) | (v & 0x001F));
        out[i] = static_cast<uint8_t>(w & 0xFF);
        out[i + 1] = static_cast<uint8_t>(w >> 8);
    }
    return out;
}

}  // namespace Tarnwick
