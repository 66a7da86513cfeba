#pragma once

#include "StandAlone/Interfaces/Qor_CsaSpecification.h"
#include "StandAlone/Nsa/Qor_NsaSpecification.h"

// The NSA questions answered for a device of the computed generation: its own limits pass
// through, and rules are what the binary image can say (one start-scene action on a port
// falling edge, a time or a scene about to stop; one zone, no patch, no priorities, masks,
// buttons or virtual start times). The wrapped specification is not owned.
class Qor_NsaSpecificationForCsa : public virtual Qor_NsaSpecification {
public:
    explicit Qor_NsaSpecificationForCsa(const Qor_CsaSpecification* wrapped);
    ~Qor_NsaSpecificationForCsa() override;

    StandAloneType getStandAloneType() const override;
    uint64_t getMaxShowSize() const override;
    uint32_t getMaxSceneCount() const override;
    unsigned getMaxTimeTriggerCount() const override;
    uint32_t getMaxChannelCount() const override;
    unsigned getMaxPortTriggerCount() const override;
    Endianness getEndianness() const override;
    Qor_SceneIndex* createSceneIndex() const override;
    bool supportEraseShow() const override;
    uint32_t getCsaVersion() const override;
    ShowVersion getShowVersionNeedByDevice() const override;
    bool hasBlackOutScene() const override;
    bool canMemoriseLastPlayedScene() const override;
    uint32_t getMaxTime() const override;
    uint32_t getMaxStepCountInsideScene() const override;
    uint32_t getMaxLoopCount() const override;

    uint16_t getMaxSceneCountPerPage() const override { return 0; }
    uint16_t getMaxPageCount() const override { return 0; }
    uint16_t getMaxZoneCount() const override { return 1; }
    uint32_t getSupportedFileVersion() const override { return 0; }
    std::set<uint32_t> getSupportedFrequencies() const override { return {}; }
    bool isEmptyPageOrSceneAllowed() const override { return false; }
    unsigned getMaxExtraColorCount() const override { return 0; }
    // Ports (a bit field taken as a number) plus time triggers, in 16 bits.
    uint16_t getMaxTriggerCount() const override;
    std::set<Qor_NsaZone::SceneMergeMode> getSupportedSceneMergeModes() const override {
        return {Qor_NsaZone::OnlyOneScene};
    }
    std::set<ZonesMergeMode> getSupportedZoneMergeModes() const override { return {ZonesMerge_Na}; }
    bool canSetStartSceneFadeTime() const override { return false; }
    std::vector<uint16_t> getAvailableConditions() const override;
    std::vector<uint16_t> getAvailableActions() const override { return {4}; }
    uint16_t getMaxConditionsCount() const override { return 0; }
    uint16_t getMaxActionsCount() const override { return 1; }
    bool isConditionPortMaskAvailable() const override { return false; }
    bool canContainsMultiplePortPerScene() const override { return false; }
    bool canHaveMultipleSceneOnPort() const override { return false; }
    // Bits set in the port-trigger answer.
    uint16_t getPortCount() const override;
    uint16_t getNsaButtonCount() const override { return 0; }
    bool isConditionTimeExtraCodedDaysAvailable() const override { return false; }
    std::vector<Qor_CodedDay::Days> getAvailableCodedDays() const override;
    bool isActionScenePriorityAvailable() const override { return false; }
    bool patchIoIsAvailable() const override { return false; }
    std::vector<PatchIoSpecification> getPatchIoSpecification() const override;
    bool canSetStartSceneForAllZones() const override { return false; }
    bool isNsaNativeInterface() const override { return false; }
    uint16_t getMaxPatchIoEntryCount() const override { return 0; }
    bool isVirtualStartTimeSuported() const override { return false; }
    int32_t getStringSupport() const override { return 2; }
    bool canHaveFadeInDifferentFirstStepFade() const override { return false; }
    std::set<uint16_t> getAvailableSpecialeIndex() const override;
    bool canAddCustomFiles() const override { return false; }

    const Qor_CsaSpecification* getWrapped() const { return _wrapped; }

private:
    const Qor_CsaSpecification* _wrapped;
};
