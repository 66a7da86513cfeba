#pragma once

#include <cstdint>

// A firmware number some devices report in decimal (137 for 1.37), as the BCD word the
// compatibility bounds use (0x137). All four digits are kept, so 1000 reads 0x1000 and
// not as a version older than every bound; a number past four digits stays the newest.
inline uint16_t Qor_decimalToBcdFirmwareVersion(uint32_t decimal) {
    if (decimal > 9999) return 0x9999;
    return static_cast<uint16_t>((decimal / 1000) << 12 | (decimal / 100 % 10) << 8 |
                                 (decimal / 10 % 10) << 4 | (decimal % 10));
}
