#pragma once

#include "Qorvane/Qor_SoftwareProfile.h"

namespace Plendra {

// The design app's software profile: it drives OrbNet interfaces only.
class CustomSoftwareProfile : public Qorvane::Qor_SoftwareProfile {
public:
    bool getBusSupport(Qorvane::Qor_BusType bus) override {
        return bus == Qorvane::Qor_BusType::OrbNet;
    }
};

}  // namespace Plendra
