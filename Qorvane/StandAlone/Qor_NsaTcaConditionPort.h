#pragma once

#include <cstdint>

#include "Qorvane/StandAlone/Qor_NsaTcaCondition.h"

namespace Qorvane {

class Qor_NsaTca;

// Input-port conditions, counted against a device's port triggers. The library keeps the
// low 16 bits of port and mask; without isMaskAvailable the mask stays 0.

class Qor_NsaTcaConditionPortRiseDown : public Qor_NsaTcaCondition {
public:
    Qor_NsaTcaConditionPortRiseDown(const Qor_NsaTca& nsaTca, uint32_t port, uint32_t mask,
                                    bool isMaskAvailable);
};

class Qor_NsaTcaConditionPortRiseUp : public Qor_NsaTcaCondition {
public:
    Qor_NsaTcaConditionPortRiseUp(const Qor_NsaTca& nsaTca, uint32_t port, uint32_t mask,
                                  bool isMaskAvailable);
};

class Qor_NsaTcaConditionPortStayed : public Qor_NsaTcaCondition {
public:
    Qor_NsaTcaConditionPortStayed(const Qor_NsaTca& nsaTca, uint32_t port, uint32_t mask,
                                  bool isMaskAvailable);
};

}  // namespace Qorvane
