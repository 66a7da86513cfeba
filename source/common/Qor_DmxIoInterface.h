#pragma once

#include "Qor_Interface.h"

// The DMX in/out interface as the generic device needs it: the device saves the
// universes' modes when it goes away and gives them back when it is open again.
// The DMX device bases implement it over their universes.
class Qor_DmxIoInterface : public Qor_Interface {
public:
    Qor_DmxIoInterface() : Qor_Interface(Qor_InterfaceType_DmxIo) {}

    // Remembers every universe's IO mode (-1 for an empty slot), replacing an earlier backup.
    virtual void backUpDmxIoMode() = 0;
    // Sets every universe's IO mode to unknown (-1).
    virtual void setDmxIoModeUnknow() = 0;
    // Gives every universe its remembered mode; remembered -1 and empty slots are skipped.
    virtual void restoreDmxIoMode() = 0;
};
