#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "Qorvane/Qor_Interface.h"

namespace Qorvane {

// The clock of a device (interface type 8), as far as its stand-alone show needs it.
class Qor_RtcInterface : public Qor_Interface {
public:
    explicit Qor_RtcInterface(uint64_t handle) : Qor_Interface(handle) {}

    Qor_InterfaceType getInterfaceType() const override { return Qor_InterfaceType::Rtc; }
    std::string getInterfaceName() const override;
    // (latitude, longitude in degrees, time zone in minutes) from which the device computes
    // sunrise and sunset. What the library could not read stays 0: the last error tells.
    std::tuple<double, double, int32_t> getSunriseSunsetParam();
};

}  // namespace Qorvane
