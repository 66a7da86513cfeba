#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Qorvane/StandAlone/Qor_NsaTcaAction.h"
#include "Qorvane/StandAlone/Qor_NsaTcaCondition.h"

namespace Qorvane {

// A trigger-condition-action rule inside a library show. The first condition added
// is the trigger. deleteTca() also deletes what was added, which the rule does not own.
class Qor_NsaTca {
public:
    Qor_NsaTca() = default;
    explicit Qor_NsaTca(uint64_t newHandle) : handle(newHandle) {}
    Qor_NsaTca(const Qor_NsaTca&) = delete;
    Qor_NsaTca& operator=(const Qor_NsaTca&) = delete;

    void addAction(const std::shared_ptr<Qor_NsaTcaAction>& action);
    void addTrigger(const std::shared_ptr<Qor_NsaTcaCondition>& trigger);
    void addCondition(const std::shared_ptr<Qor_NsaTcaCondition>& condition);
    void deleteTca();

    uint64_t handle = 0;
    std::vector<std::shared_ptr<Qor_NsaTcaAction>> nsaTcaActionList;
    // The trigger and the further conditions, in adding order.
    std::vector<std::shared_ptr<Qor_NsaTcaCondition>> nsaTcaConditionList;
};

}  // namespace Qorvane
