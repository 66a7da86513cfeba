#include "Qorvane/StandAlone/Qor_NsaTca.h"

#include "Qorvane/StandAlone/Qor_NsaPartRelease.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

void Qor_NsaTca::addAction(const std::shared_ptr<Qor_NsaTcaAction>& action) {
    if (!action) return;
    Qor_NsaTca_AddAction(handle, action->handle);
    nsaTcaActionList.push_back(action);
}

void Qor_NsaTca::addTrigger(const std::shared_ptr<Qor_NsaTcaCondition>& trigger) {
    if (!trigger) return;
    Qor_NsaTca_AddTrigger(handle, trigger->handle);
    nsaTcaConditionList.push_back(trigger);
}

void Qor_NsaTca::addCondition(const std::shared_ptr<Qor_NsaTcaCondition>& condition) {
    if (!condition) return;
    Qor_NsaTca_AddCondition(handle, condition->handle);
    nsaTcaConditionList.push_back(condition);
}

void Qor_NsaTca::deleteTca() {
    if (handle == 0) return;
    for (const auto& action : nsaTcaActionList)
        if (action) action->deleteTcaAction();
    for (const auto& condition : nsaTcaConditionList)
        if (condition) condition->deleteTcaCondition();
    nsaTcaConditionList.clear();
    nsaTcaActionList.clear();
    releaseNsaPart(handle);
}

}  // namespace Qorvane
