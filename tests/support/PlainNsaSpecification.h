#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "StandAlone/Nsa/Qor_NsaSpecification.h"

// The answers of a plain NSA device where a model gives its own: no show memory figure, no
// blackout scene or last-scene memory, one zone, no extra colours, port or time triggers,
// rules up to 0xFFFF, one scene at a time, zones by "ltp", no start-scene fade, ports,
// buttons, patch kinds or virtual start times, plain strings. Fixtures override what
// their case needs.
class PlainNsaSpecification : public Qor_NsaSpecification {
public:
    uint64_t getMaxShowSize() const override { return 0; }
    unsigned getMaxTimeTriggerCount() const override { return 0; }
    unsigned getMaxPortTriggerCount() const override { return 0; }
    bool hasBlackOutScene() const override { return false; }
    bool canMemoriseLastPlayedScene() const override { return false; }
    uint16_t getMaxZoneCount() const override { return 1; }
    int getMaxExtraColorCount() const override { return 0; }
    uint16_t getMaxTriggerCount() const override { return 0xFFFF; }
    std::set<Qor_NsaZone::SceneMergeMode> getSupportedSceneMergeModes() const override {
        return {Qor_NsaZone::OnlyOneScene};
    }
    std::set<ZonesMergeMode> getSupportedZoneMergeModes() const override {
        return {ZonesMerge_Ltp};
    }
    bool canSetStartSceneFadeTime() const override { return false; }
    uint16_t getPortCount() const override { return 0; }
    uint16_t getNsaButtonCount() const override { return 0; }
    std::vector<PatchIoSpecification> getPatchIoSpecification() const override { return {}; }
    uint16_t getMaxPatchIoEntryCount() const override { return 0; }
    bool isVirtualStartTimeSuported() const override { return false; }
    int32_t getStringSupport() const override { return 0; }
};
