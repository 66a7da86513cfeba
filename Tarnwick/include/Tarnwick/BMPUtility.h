#pragma once

#include <cstddef>
#include <cstdint>

#include "Tarnwick/TextEncoding.h"

namespace Tarnwick {

class BMPUtility {
public:
    // 16-bit bitmap pixels from 5-5-5 to 5-6-5 (green widened, the top bit
    // dropped); the 54 header bytes stay. An odd last byte is copied as it is.
    static Bytes rgb555ToRgb565(const uint8_t* source, std::size_t size);
};

}  // namespace Tarnwick
