#pragma once

#include "ObjectModel/Qor_BusType.h"

class Qor_Bus;

// Who builds the bus of each transport. The device protocols register theirs when they
// are part of the library (the OrbNet bus hands out its process-wide instance, the
// Art-Net bus a new object); tests register their own buses. The library object owns
// whatever a creator returns.
class Qor_BusCreatorRegistry {
public:
    // A new bus, or null (with the last error set when there is a reason to give).
    using Creator = Qor_Bus* (*)();

    // A null creator removes the registration.
    static void registerCreator(Qor_BusType busType, Creator creator);
    static Creator getCreator(Qor_BusType busType);
    // The registered creator's bus; null, with no error, when none is registered.
    static Qor_Bus* create(Qor_BusType busType);
};
