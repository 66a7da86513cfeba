#pragma once

#include <cstdint>

// The production key a bootloader expects; its ciphered production data is made for it.
enum Qor_ProductionKey : int32_t {
    Qor_ProductionKey_None = -1,
    Qor_ProductionKey_Parvo8 = 0,
    Qor_ProductionKey_Parvo9 = 1,
    Qor_ProductionKey_Parvo9B = 2,
    Qor_ProductionKey_Drune1B = 3,
    Qor_ProductionKey_Drune2A = 4,
    Qor_ProductionKey_Drune2B = 5,
    Qor_ProductionKey_Drune2C = 6,
    Qor_ProductionKey_Drune3A = 7,
    Qor_ProductionKey_Parvo7B = 8,
    Qor_ProductionKey_Belvo1 = 9,
    Qor_ProductionKey_Drune4A = 10,
    Qor_ProductionKey_Drune5A = 11,
    Qor_ProductionKey_Parvo9S = 12,
    Qor_ProductionKey_Parvo9M = 13
};
