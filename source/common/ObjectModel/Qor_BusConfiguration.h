#pragma once

#include "Runtime/Qor_ApiObject.h"

// Common base of the per-bus configuration objects a bus hands out.
class Qor_BusConfiguration : public Qor_ApiObject {
public:
    Qor_BusConfiguration();
    ~Qor_BusConfiguration() override;
};
