#pragma once

#include <cstdint>

namespace Qorvane {

// Base of the condition kinds of a rule; each kind is made only by its own constructor.
class Qor_NsaTcaCondition {
public:
    Qor_NsaTcaCondition() = default;
    explicit Qor_NsaTcaCondition(uint64_t newHandle) : handle(newHandle) {}
    Qor_NsaTcaCondition(const Qor_NsaTcaCondition&) = delete;
    Qor_NsaTcaCondition& operator=(const Qor_NsaTcaCondition&) = delete;
    virtual ~Qor_NsaTcaCondition() = default;

    // For a condition never added to a rule; added ones go with their rule.
    void deleteTcaCondition();

    uint64_t handle = 0;
};

}  // namespace Qorvane
