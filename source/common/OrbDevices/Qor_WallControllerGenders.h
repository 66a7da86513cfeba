#pragma once

#include <cstdint>
#include <set>

#include "Dmx/Qor_DmxUniverse.h"

// The connectors of the wall controllers' two lines: header, terminal block and RJ45 on the
// first, header and RJ45 on the second; unknown past them.
inline std::set<Qor_DmxUniverse::Qor_IoGender> Qor_wallControllerIoGenders(uint32_t index) {
    switch (index) {
        case 0:
            return {Qor_DmxUniverse::IoGender_Header, Qor_DmxUniverse::IoGender_TerminalBlock,
                    Qor_DmxUniverse::IoGender_Rj45};
        case 1:
            return {Qor_DmxUniverse::IoGender_Header, Qor_DmxUniverse::IoGender_Rj45};
        default:
            return {Qor_DmxUniverse::IoGender_Unknown};
    }
}
