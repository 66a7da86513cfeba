#pragma once

#include <cstdint>
#include <string>

#include "Qorvane/StandAlone/Qor_DmxComputedStandAloneInterface.h"

namespace Qorvane {

// Second-generation stand-alone shows (interface type 6): an empty sampled show of 512
// channels at a sampling frequency. The library builds no sampled show yet: error 19.
class Qor_DmxSampledStandAloneInterface : public Qor_DmxComputedStandAloneInterface {
public:
    explicit Qor_DmxSampledStandAloneInterface(uint64_t handle)
        : Qor_DmxComputedStandAloneInterface(handle) {}

    Qor_InterfaceType getInterfaceType() const override {
        return Qor_InterfaceType::DmxSampledStandAlone;
    }
    std::string getInterfaceName() const override;
    // The frequency reaches the library as a 32-bit value.
    bool checkShow(uint64_t frequency) override;
    bool writeShow(uint64_t frequency) override;
};

}  // namespace Qorvane
