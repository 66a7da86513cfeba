/*
 * Derives rule, port, condition, day and patch answers from the older specification supplied by
 * olderSpecification and from the default patch. Results are computed at each call, so they follow
 * whatever the derived class returns.
 */
#include "StandAlone/Interfaces/Qor_NsaSpecificationForOlderDevices.h"

#include <bit>

Qor_NsaSpecificationForOlderDevices::~Qor_NsaSpecificationForOlderDevices() = default;

uint16_t Qor_NsaSpecificationForOlderDevices::getMaxTriggerCount() const {
    const Qor_CsaSpecification& older = olderSpecification();
    return static_cast<uint16_t>(older.getMaxPortTriggerCount() + older.getMaxTimeTriggerCount());
}

// A port field of 0xFF has 8 bits set and gives 8 ports; 0 gives none.
uint16_t Qor_NsaSpecificationForOlderDevices::getPortCount() const {
    return static_cast<uint8_t>(
        std::popcount(uint32_t(olderSpecification().getMaxPortTriggerCount())));
}

// A device with both port and time triggers gets 0, 3 to 8 and 12. Condition 12 depends on
// neither, so the list is never empty.
std::vector<uint16_t> Qor_NsaSpecificationForOlderDevices::getAvailableConditions() const {
    const Qor_CsaSpecification& older = olderSpecification();
    std::vector<uint16_t> conditions;
    if (older.getMaxPortTriggerCount() != 0) conditions.push_back(0);
    if (older.getMaxTimeTriggerCount() != 0)
        for (uint16_t type = 3; type <= 8; ++type) conditions.push_back(type);
    conditions.push_back(12);
    return conditions;
}

std::vector<Qor_CodedDay::Days> Qor_NsaSpecificationForOlderDevices::getAvailableCodedDays() const {
    std::vector<Qor_CodedDay::Days> days;
    for (unsigned day = 1; day <= 38; ++day) days.push_back(static_cast<Qor_CodedDay::Days>(day));
    return days;
}

std::vector<Qor_StandAloneTypeAndConstants::PatchIoSpecification>
Qor_NsaSpecificationForOlderDevices::getPatchIoSpecification() const {
    // Three DMX entries and a relay give one DMX kind with 3 universes, as other entry types are
    // not counted.
    size_t universes = 0;
    for (const PatchIoInfo& entry : getDefaultPatchIo())
        if (entry.ioType == PatchIo_Dmx) ++universes;
    if (universes == 0) return {};
    PatchIoSpecification kind;
    kind.ioType = PatchIo_Dmx;
    kind.universeCount = static_cast<uint8_t>(universes);
    return {kind};
}
