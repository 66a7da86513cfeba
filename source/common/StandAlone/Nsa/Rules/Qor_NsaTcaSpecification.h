#pragma once

#include <cstdint>
#include <vector>

#include "ObjectModel/Qor_CodedDay.h"

// What rules ask of a device that plays NSA shows: the limits and kinds against
// which a rule and its entries are checked. The device specification derives
// from it; the values here are those of a plain NSA device.
class Qor_NsaTcaSpecification {
public:
    // The scope of a scene modifier; written as a plain rule parameter.
    enum SceneModifierMode : uint32_t { SpecificToScene = 0, SpecificToZone = 1, Global = 2 };

    Qor_NsaTcaSpecification() = default;
    virtual ~Qor_NsaTcaSpecification();

    // The show format the device takes (0x301 for NSA devices): the device
    // specification answers its getShowVersionNeedByDevice() here.
    virtual int32_t getRuleShowVersion() const { return 0x301; }

    // Further conditions (beside the trigger) and actions one rule may hold.
    virtual uint16_t getMaxConditionsCount() const { return 0xFFFF; }
    virtual uint16_t getMaxActionsCount() const { return 0xFFFF; }
    // Port and time conditions one rule may hold; 0 when the device has none.
    virtual unsigned getMaxPortTriggerCount() const { return 0; }
    virtual unsigned getMaxTimeTriggerCount() const { return 0; }

    // Condition and action types in type order, from the entry tables.
    virtual std::vector<uint16_t> getAvailableConditions() const;
    virtual std::vector<uint16_t> getAvailableActions() const;

    virtual uint16_t getNsaButtonCount() const { return 0; }
    virtual bool isActionScenePriorityAvailable() const { return true; }
    virtual bool isConditionPortMaskAvailable() const { return true; }
    // Signed as the sampled specification declares it; rules compare it unsigned.
    virtual int getMaxExtraColorCount() const { return 0; }

    virtual std::vector<Qor_CodedDay::Days> getAvailableCodedDays() const;
    // The day kind (code modulo 100) must be listed; the month is not looked at.
    bool isCodedDayAvailable(const Qor_CodedDay& day) const;
};
