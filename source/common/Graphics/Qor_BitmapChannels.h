#pragma once

#include <cstdint>

#include "Graphics/Qor_Bitmap.h"

// Packing of 8-bit channels into the fields of channel masks, shared by the
// bitmap's import, export and file reading.
namespace Qor_BitmapChannels {

inline uint32_t maskBits(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
    using C = Qor_Bitmap::CColor;
    return C::BitCountByMask(red) + C::BitCountByMask(green) + C::BitCountByMask(blue) +
           C::BitCountByMask(alpha);
}

inline uint32_t pack(uint8_t value, uint32_t mask) {
    using C = Qor_Bitmap::CColor;
    return (C::Convert(value, 8, C::BitCountByMask(mask)) << C::BitPositionByMask(mask)) & mask;
}

inline uint8_t unpack(uint32_t value, uint32_t mask) {
    using C = Qor_Bitmap::CColor;
    return static_cast<uint8_t>(
        C::Convert(C::ComponentByMask(value, mask), C::BitCountByMask(mask), 8));
}

inline _RGBA unpackPixel(uint32_t value, uint32_t red, uint32_t green, uint32_t blue,
                         uint32_t alpha) {
    return _RGBA{unpack(value, red), unpack(value, green), unpack(value, blue),
                 unpack(value, alpha)};
}

}  // namespace Qor_BitmapChannels
