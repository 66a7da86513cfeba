#pragma once

#include <cstdint>

// The transports the library drives. The values are exchanged with other library
// instances and through the exported interface: never renumber them.
enum Qor_BusType : int32_t {
    Qor_BusType_AllBuses = -2,  // every bus, in the library's bus-typed calls
    Qor_BusType_Library = -1,   // the library object itself, standing for all buses
    Qor_BusType_OrbUsb = 0,
    Qor_BusType_OrbUsbSecondary = 1,
    Qor_BusType_OrbNet = 2,
    Qor_BusType_ArtNet = 3
};
