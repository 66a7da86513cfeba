#pragma once

#include "StandAlone/Interfaces/Qor_NsaSpecificationForOlderDevices.h"
#include "StandAlone/Interfaces/Qor_SsaSpecification.h"

// The NSA questions answered for a device of the sampled generation: its limits, pages,
// zones and frequencies pass through, and rules are what the sampled show can say (one
// start-scene action on a port falling edge, a time or a scene about to stop; no patch,
// priorities, masks, buttons or virtual start times). Zones merge by "ltp" or "zoneOrder",
// custom files are allowed. The wrapped specification is not owned.
class Qor_NsaSpecificationForSsa : public virtual Qor_NsaSpecificationForOlderDevices {
public:
    explicit Qor_NsaSpecificationForSsa(const Qor_SsaSpecification* wrapped);
    ~Qor_NsaSpecificationForSsa() override;

    StandAloneType getStandAloneType() const override;
    uint64_t getMaxShowSize() const override;
    uint32_t getMaxSceneCount() const override;
    unsigned getMaxTimeTriggerCount() const override;
    uint32_t getMaxChannelCount() const override;
    unsigned getMaxPortTriggerCount() const override;
    Endianness getEndianness() const override;
    Qor_SceneIndex* createSceneIndex() const override;
    bool supportEraseShow() const override;
    ShowVersion getShowVersionNeedByDevice() const override;
    bool hasBlackOutScene() const override;
    bool canMemoriseLastPlayedScene() const override;
    uint32_t getMaxStepCountInsideScene() const override;
    uint32_t getMaxLoopCount() const override;
    uint16_t getMaxSceneCountPerPage() const override;
    uint16_t getMaxPageCount() const override;
    uint16_t getScenePageBase() const override;
    uint16_t getMaxZoneCount() const override;
    int getSupportedFileVersion() const override;
    std::set<uint32_t> getSupportedFrequencies() const override;
    bool isEmptyPageOrSceneAllowed() const override;
    int getMaxExtraColorCount() const override;
    unsigned getShowDeviceSpecificFilesProgress(const Qor_SsaShow* show) const override;
    using Qor_NsaSpecification::getShowDeviceSpecificFilesProgress;

    std::set<ZonesMergeMode> getSupportedZoneMergeModes() const override {
        return {ZonesMerge_Ltp, ZonesMerge_ZoneOrder};
    }
    int32_t getStringSupport() const override { return 0; }
    // 0xFFFF with last-scene memory, 0xFFFE always.
    std::set<uint16_t> getAvailableSpecialeIndex() const override;
    bool canAddCustomFiles() const override { return true; }

    const Qor_SsaSpecification* getWrapped() const { return _wrapped; }

protected:
    const Qor_CsaSpecification& olderSpecification() const override { return *_wrapped; }

private:
    const Qor_SsaSpecification* _wrapped;
};
