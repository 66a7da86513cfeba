#pragma once

#include "Qorvane/Qor_SoftwareProfile.h"

namespace Plendra {

// The design app's answers to the library: devices in use are listed, none
// is closed for it, only the network bus runs, and manual changes update the list.
class CustomSoftwareProfile : public Qorvane::Qor_SoftwareProfile {
public:
    bool enumerateUsedDevice() override { return true; }
    bool enumerateCloseAllDevices() override { return false; }
    bool getBusSupport(Qorvane::Qor_BusType bus) override {
        return bus == Qorvane::Qor_BusType::OrbNet;
    }
    bool updateDeviceListOnManualChange(Qorvane::Qor_BusType) override { return true; }
};

}  // namespace Plendra
