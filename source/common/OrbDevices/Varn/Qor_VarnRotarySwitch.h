#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Qor_Object.h"

// The Varn 2A's rotary switch as its only slider (index 0, positions 0 to 9, the state's
// third byte); another index is refused with 23.
struct Qor_VarnRotarySwitch {
    static constexpr unsigned Maximum = 9;

    static std::string name(unsigned index) {
        if (!pFirst(index)) return std::string();
        return "Rotary switch";
    }
    static unsigned maximum(unsigned index) { return pFirst(index) ? Maximum : 0; }
    static bool read(unsigned index, uint8_t state, bool& flag, unsigned& value) {
        if (!pFirst(index)) return false;
        flag = false;
        value = state;
        return true;
    }

private:
    static bool pFirst(unsigned index) {
        if (index == 0) return true;
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return false;
    }
};
