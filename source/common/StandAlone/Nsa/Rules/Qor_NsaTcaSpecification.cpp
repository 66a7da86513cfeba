/*
 * Derives from a device's limits which condition types, action types and coded days its rules may
 * use. The lists are built afresh on each call from the shared entry tables and the virtual limit
 * getters, so a device model that overrides a getter changes them without overriding the list
 * methods.
 */
#include "Qor_NsaTcaSpecification.h"

#include <algorithm>

#include "StandAlone/Nsa/Rules/Qor_NsaTcaAction.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaCondition.h"

Qor_NsaTcaSpecification::~Qor_NsaTcaSpecification() = default;

std::vector<uint16_t> Qor_NsaTcaSpecification::getAvailableConditions() const {
    std::vector<uint16_t> types;
    for (const auto& [type, info] : Qor_NsaTcaCondition::conditionTypeMap) {
        if (info.gender != Qor_NsaTca::Condition) continue;
        // An entry that needs show version 0x302 is left out for a device that answers 0x301.
        if (info.minimumShowVersion > getRuleShowVersion()) continue;
        if (info.family == Qor_NsaTcaCondition::FamilyPort && getMaxPortTriggerCount() == 0)
            continue;
        if (info.family == Qor_NsaTcaCondition::FamilyTime && getMaxTimeTriggerCount() == 0)
            continue;
        // Beat detectors and buttons are listed by the device models that have them.
        if (info.family == Qor_NsaTcaCondition::FamilySpecificDevice) continue;
        types.push_back(type);
    }
    return types;
}

std::vector<uint16_t> Qor_NsaTcaSpecification::getAvailableActions() const {
    std::vector<uint16_t> types;
    for (const auto& [type, info] : Qor_NsaTcaAction::actionTypeMap) {
        if (info.gender == Qor_NsaTca::Action && info.minimumShowVersion <= getRuleShowVersion()) {
            types.push_back(type);
        }
    }
    return types;
}

std::vector<Qor_CodedDay::Days> Qor_NsaTcaSpecification::getAvailableCodedDays() const {
    std::vector<Qor_CodedDay::Days> days;
    auto addRange = [&days](unsigned first, unsigned last) {
        for (unsigned day = first; day <= last; ++day) {
            days.push_back(static_cast<Qor_CodedDay::Days>(day));
        }
    };
    // Lists 1 to 38, then 40 to 46, 50 to 56 and so on up to 80 to 86; 39 and 47 to 49, for
    // example, are missing.
    addRange(1, 38);
    for (unsigned tens = 40; tens <= 80; tens += 10) addRange(tens, tens + 6);
    return days;
}

bool Qor_NsaTcaSpecification::isCodedDayAvailable(const Qor_CodedDay& day) const {
    const std::vector<Qor_CodedDay::Days> days = getAvailableCodedDays();
    // Code 1205 gives kind 5, which is listed; 1239 gives 39, which is not.
    const unsigned kind = static_cast<unsigned short>(day) % 100;
    return std::find(days.begin(), days.end(), kind) != days.end();
}
