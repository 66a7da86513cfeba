#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Qor_Types.h"
#include "StandAlone/Interfaces/Qor_SsaSpecification.h"
#include "StandAlone/Nsa/Qor_NsaZone.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaSpecification.h"
#include "StandAlone/Qor_StandAloneTypeAndConstants.h"

class Qor_NsaScene;
class Qor_NsaShow;
class Qor_Show;
class Qor_SceneIndex;
class Qor_Writer;

// What a device that takes NSA shows can hold, and how it completes and checks a show before
// it is written. It extends the sampled specification (itself over the computed one), so a
// device carries one specification for every generation it speaks. The values here are the
// NSA format's own wide limits; what depends on the model (sizes, counts, flags, merge
// modes, patch kinds, strings) is pure, answered by the model's template or by the adapters
// for older devices.
class Qor_NsaSpecification : public virtual Qor_SsaSpecification, public Qor_NsaTcaSpecification {
public:
    ~Qor_NsaSpecification() override;

    // Limits shared with the older generations.
    StandAloneType getStandAloneType() const override { return StandAloneNsa; }
    uint32_t getMaxSceneCount() const override { return 9999999; }
    // Both the older generations' limit and the rules' own question.
    unsigned getMaxTimeTriggerCount() const override = 0;
    unsigned getMaxPortTriggerCount() const override = 0;
    Endianness getEndianness() const override { return Qor_BigEndian; }
    // No scene index unless the model gives one.
    Qor_SceneIndex* createSceneIndex() const override { return nullptr; }
    bool supportEraseShow() const override { return true; }
    uint32_t getCsaVersion() const override { return 0; }
    ShowVersion getShowVersionNeedByDevice() const override { return ShowVersion_Nsa; }
    uint32_t getMaxTime() const override { return 0xFFFFFF; }
    uint32_t getMaxStepCountInsideScene() const override { return 0xFFFFFFFF; }
    uint32_t getMaxLoopCount() const override { return 0xFFFF; }
    uint16_t getMaxSceneCountPerPage() const override { return 0; }
    uint16_t getMaxPageCount() const override { return 0; }
    int getSupportedFileVersion() const override { return 0; }
    std::set<uint32_t> getSupportedFrequencies() const override { return {}; }
    bool isEmptyPageOrSceneAllowed() const override { return false; }
    // Both the sampled limit and the rules' question.
    int getMaxExtraColorCount() const override = 0;
    using Qor_SsaSpecification::getShowDeviceSpecificFilesProgress;

    // Rules are checked against the version the device needs.
    int32_t getRuleShowVersion() const override { return getShowVersionNeedByDevice(); }

    // NSA questions.
    virtual uint16_t getMaxTriggerCount() const = 0;
    virtual uint64_t getMaxSceneDurationCycle() const { return 0xFFFFFFFF; }
    virtual std::set<Qor_NsaZone::SceneMergeMode> getSupportedSceneMergeModes() const = 0;
    virtual std::set<ZonesMergeMode> getSupportedZoneMergeModes() const = 0;
    virtual bool canSetStartSceneFadeTime() const = 0;
    virtual uint32_t getShowDeviceSpecificFilesProgress(const Qor_NsaShow*) const { return 0; }
    virtual bool canContainsMultiplePortPerScene() const { return true; }
    virtual bool canHaveMultipleSceneOnPort() const { return true; }
    virtual uint16_t getPortCount() const = 0;
    uint16_t getNsaButtonCount() const override = 0;
    virtual bool isConditionTimeExtraCodedDaysAvailable() const { return true; }
    // Adds the default zone, the default patch and an even channel count where needed.
    virtual bool addDefault(Qor_NsaShow& show) const;
    // Every capacity and consistency check of the device; false with the last error set.
    virtual bool checkNsaShow(const Qor_NsaShow& show) const;
    // Part of the show check, the rules as a whole: their count, then every rule in order,
    // its own check against this device and what its trigger shares with the rules before it
    // (ports and scenes of port-falling-edge triggers, scenes of about-to-stop triggers).
    // False at the first failure, with its error.
    virtual bool checkTcaVector(const Qor_NsaShow& show) const;
    virtual bool patchIoIsAvailable() const { return true; }
    // One DMX entry per whole universe of the channel count, then the rest, within the
    // universes the device's DMX patch kinds offer.
    virtual std::vector<PatchIoInfo> getDefaultPatchIo() const;
    virtual std::vector<PatchIoSpecification> getPatchIoSpecification() const = 0;
    virtual bool canSetStartSceneForAllZones() const { return true; }
    virtual bool isNsaNativeInterface() const { return true; }
    virtual uint16_t getMaxPatchIoEntryCount() const = 0;
    virtual bool isVirtualStartTimeSuported() const = 0;
    virtual int32_t getStringSupport() const = 0;
    virtual bool canHaveFadeInDifferentFirstStepFade() const { return true; }
    // 0xFFFF with last-scene memory, and 0xFFFE always.
    virtual std::set<uint16_t> getAvailableSpecialeIndex() const;
    virtual bool canAddCustomFiles() const { return true; }

    bool checkPatchIoEntry(std::vector<PatchIoInfo> patch) const;
    bool checkNsaScene(const Qor_NsaScene* scene) const;
    bool checkNsaZone(const Qor_NsaShow& show, const Qor_NsaZone* zone) const;
    std::vector<PatchIoType> getAvailablePatchIo() const;
    uint8_t ioTypeToUniverseCount(PatchIoType type) const;

    static std::string ioTypeToName(PatchIoType type);
    static uint16_t ioTypeToMaxChannelCount(PatchIoType type);
    static std::vector<Qor_IoMode> ioTypeToIoMode(PatchIoType type);
};
