#pragma once

#include <cstdint>

namespace Qorvane {

// Base of the action kinds of a rule.
class Qor_NsaTcaAction {
public:
    Qor_NsaTcaAction() = default;
    explicit Qor_NsaTcaAction(uint64_t newHandle) : handle(newHandle) {}
    Qor_NsaTcaAction(const Qor_NsaTcaAction&) = delete;
    Qor_NsaTcaAction& operator=(const Qor_NsaTcaAction&) = delete;
    virtual ~Qor_NsaTcaAction() = default;

    // For an action never added to a rule; added ones go with their rule.
    void deleteTcaAction();

    uint64_t handle = 0;
};

}  // namespace Qorvane
