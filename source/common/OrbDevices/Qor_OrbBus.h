#pragma once

#include "ObjectModel/Qor_Bus.h"
#include "ObjectModel/Qor_SupportState.h"

class Qor_Device;

// Common base of the buses that carry Orb devices: a newly found device is opened once and
// closed again, and the outcome says whether to report it and how usable it is.
class Qor_OrbBus : public Qor_Bus, public virtual Qor_Object {
public:
    Qor_OrbBus();
    ~Qor_OrbBus() override;

    // True when the bus is to report the device; the device is never left open.
    bool checkDevice(Qor_Device* device, Qor_SupportState& state, bool unused, bool acceptTooRecent,
                     bool acceptTooOld);
};
