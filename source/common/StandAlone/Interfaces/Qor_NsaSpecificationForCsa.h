#pragma once

#include "StandAlone/Interfaces/Qor_CsaSpecification.h"
#include "StandAlone/Interfaces/Qor_NsaSpecificationForOlderDevices.h"

// The NSA questions answered for a device of the computed generation: its own limits pass
// through, and rules are what the binary image can say (one start-scene action on a port
// falling edge, a time or a scene about to stop; one zone, no patch, no priorities, masks,
// buttons or virtual start times). The wrapped specification is not owned.
class Qor_NsaSpecificationForCsa : public virtual Qor_NsaSpecificationForOlderDevices {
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
    int getSupportedFileVersion() const override { return 0; }
    std::set<uint32_t> getSupportedFrequencies() const override { return {}; }
    bool isEmptyPageOrSceneAllowed() const override { return false; }
    int getMaxExtraColorCount() const override { return 0; }
    std::set<ZonesMergeMode> getSupportedZoneMergeModes() const override { return {ZonesMerge_Na}; }
    int32_t getStringSupport() const override { return 2; }
    bool canHaveFadeInDifferentFirstStepFade() const override { return false; }
    std::set<uint16_t> getAvailableSpecialeIndex() const override;
    bool canAddCustomFiles() const override { return false; }

    const Qor_CsaSpecification* getWrapped() const { return _wrapped; }

protected:
    const Qor_CsaSpecification& olderSpecification() const override { return *_wrapped; }

private:
    const Qor_CsaSpecification* _wrapped;
};
