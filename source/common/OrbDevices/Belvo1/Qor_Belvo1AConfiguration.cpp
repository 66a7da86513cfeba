#include "OrbDevices/Belvo1/Qor_Belvo1AConfiguration.h"

const Qor_Belvo1AConfiguration Qor_Belvo1AConfiguration::Default = {
    0xFFFFFFFFu, 0,
    0,           {'D', 'E', 'F', 'A', 'U', 'L', 'T', 0, 0, 0},
    {},          31,
    3,           27,
    10,          {{100, 18, 2, 1}, {100, 18, 2, 1}, {100, 18, 2, 1}},
    0,           60,
    43.6,        3.883,
    0xFFFF,      1,
};
