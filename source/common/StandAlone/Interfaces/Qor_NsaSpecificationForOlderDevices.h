#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "StandAlone/Interfaces/Qor_CsaSpecification.h"
#include "StandAlone/Nsa/Qor_NsaSpecification.h"

// The NSA answers both older generations share: rules are one start-scene action on a port
// falling edge, a time or a scene about to stop, with no extra conditions, priorities,
// masks, buttons, patch or virtual start times; rule, port and condition counts follow the
// older specification's port bit field and time triggers.
class Qor_NsaSpecificationForOlderDevices : public virtual Qor_NsaSpecification {
public:
    ~Qor_NsaSpecificationForOlderDevices() override;

    std::set<Qor_NsaZone::SceneMergeMode> getSupportedSceneMergeModes() const override {
        return {Qor_NsaZone::OnlyOneScene};
    }
    bool canSetStartSceneFadeTime() const override { return false; }
    std::vector<uint16_t> getAvailableActions() const override { return {4}; }
    uint16_t getMaxConditionsCount() const override { return 0; }
    uint16_t getMaxActionsCount() const override { return 1; }
    bool isConditionPortMaskAvailable() const override { return false; }
    bool canContainsMultiplePortPerScene() const override { return false; }
    bool canHaveMultipleSceneOnPort() const override { return false; }
    uint16_t getNsaButtonCount() const override { return 0; }
    bool isConditionTimeExtraCodedDaysAvailable() const override { return false; }
    // Day kinds 1 to 38.
    std::vector<Qor_CodedDay::Days> getAvailableCodedDays() const override;
    bool isActionScenePriorityAvailable() const override { return false; }
    bool patchIoIsAvailable() const override { return false; }
    // One DMX kind of as many universes as the default patch has, or none.
    std::vector<PatchIoSpecification> getPatchIoSpecification() const override;
    bool canSetStartSceneForAllZones() const override { return false; }
    bool isNsaNativeInterface() const override { return false; }
    uint16_t getMaxPatchIoEntryCount() const override { return 0; }
    bool isVirtualStartTimeSuported() const override { return false; }
    // Ports (a bit field taken as a number) plus time triggers, in 16 bits.
    uint16_t getMaxTriggerCount() const override;
    // Bits set in the port-trigger answer.
    uint16_t getPortCount() const override;
    std::vector<uint16_t> getAvailableConditions() const override;

protected:
    virtual const Qor_CsaSpecification& olderSpecification() const = 0;
};
