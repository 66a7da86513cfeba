#pragma once

#include <cstdint>

// Kind of an event of a device's own control (button, slider) sent through remote control.
enum Qor_IoEventType : int32_t {
    Qor_IoEventType_Press = 1,
    Qor_IoEventType_Release = 2,
    Qor_IoEventType_Click = 3,
    Qor_IoEventType_DoubleClick = 4,
    Qor_IoEventType_LongPress = 5,
    Qor_IoEventType_LongRelease = 6,
    Qor_IoEventType_Repeat = 7,
    Qor_IoEventType_ValueChange = 8,
};
