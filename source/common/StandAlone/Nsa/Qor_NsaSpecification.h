#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Qor_Types.h"
#include "StandAlone/Nsa/Qor_NsaZone.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaSpecification.h"
#include "StandAlone/Qor_StandAloneTypeAndConstants.h"

class Qor_NsaScene;
class Qor_NsaShow;
class Qor_Show;
class Qor_SceneIndex;
class Qor_Writer;

// What a device that takes NSA shows can hold, and how it completes and checks a show before
// it is written. Device models and their templates answer the limits that depend on the
// model; the values here are the NSA format's own wide limits, and those of a plain device
// (one zone, no show memory figure, no patch kinds) where a model must answer.
class Qor_NsaSpecification : public Qor_StandAloneTypeAndConstants, public Qor_NsaTcaSpecification {
public:
    ~Qor_NsaSpecification() override;

    // Limits shared with the older generations.
    virtual StandAloneType getStandAloneType() const { return StandAloneNsa; }
    virtual uint64_t getMaxShowSize() const { return 0; }
    virtual uint32_t getMaxSceneCount() const { return 9999999; }
    virtual uint32_t getMaxChannelCount() const = 0;
    virtual Endianness getEndianness() const { return Qor_BigEndian; }
    // A new scene index owned by the caller, or null.
    virtual Qor_SceneIndex* createSceneIndex() const { return nullptr; }
    virtual bool supportEraseShow() const { return true; }
    virtual uint32_t getCsaVersion() const { return 0; }
    virtual ShowVersion getShowVersionNeedByDevice() const { return ShowVersion_Nsa; }
    virtual bool hasBlackOutScene() const { return false; }
    virtual bool canMemoriseLastPlayedScene() const { return false; }
    virtual uint32_t getMaxTime() const { return 0xFFFFFF; }
    virtual uint32_t getMaxStepCountInsideScene() const { return 0xFFFFFFFF; }
    virtual uint32_t getMaxLoopCount() const { return 0xFFFF; }
    virtual uint16_t getMaxSceneCountPerPage() const { return 0; }
    virtual uint16_t getMaxPageCount() const { return 0; }
    virtual uint16_t getScenePageBase() const { return 0; }
    virtual uint16_t getMaxZoneCount() const { return 1; }
    virtual uint32_t getSupportedFileVersion() const { return 0; }
    virtual std::set<uint32_t> getSupportedFrequencies() const { return {}; }
    virtual bool isEmptyPageOrSceneAllowed() const { return false; }
    // Model files written at the volume root after a show, and their progress steps.
    virtual uint32_t getDeviceSpecificFileProgress() const { return 0; }
    virtual bool writeDeviceSpecificFiles(Qor_Writer&, unsigned&, unsigned) const { return true; }

    // Rules are checked against the version the device needs.
    int32_t getRuleShowVersion() const override { return getShowVersionNeedByDevice(); }

    // NSA questions.
    virtual uint16_t getMaxTriggerCount() const { return 0xFFFF; }
    virtual uint64_t getMaxSceneDurationCycle() const { return 0xFFFFFFFF; }
    virtual std::set<Qor_NsaZone::SceneMergeMode> getSupportedSceneMergeModes() const {
        return {Qor_NsaZone::OnlyOneScene};
    }
    virtual std::set<ZonesMergeMode> getSupportedZoneMergeModes() const { return {ZonesMerge_Ltp}; }
    virtual bool canSetStartSceneFadeTime() const { return false; }
    virtual uint32_t getShowDeviceSpecificFilesProgress(const Qor_NsaShow*) const { return 0; }
    virtual bool canContainsMultiplePortPerScene() const { return true; }
    virtual bool canHaveMultipleSceneOnPort() const { return true; }
    virtual uint16_t getPortCount() const { return 0; }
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
    virtual bool writeShowDeviceSpecificFiles(const Qor_Show*, Qor_Writer&, unsigned&,
                                              unsigned) const {
        return true;
    }
    virtual bool patchIoIsAvailable() const { return true; }
    // One DMX entry per whole universe of the channel count, then the rest, within the
    // universes the device's DMX patch kinds offer.
    virtual std::vector<PatchIoInfo> getDefaultPatchIo() const;
    virtual std::vector<PatchIoSpecification> getPatchIoSpecification() const { return {}; }
    virtual bool canSetStartSceneForAllZones() const { return true; }
    virtual bool isNsaNativeInterface() const { return true; }
    virtual uint16_t getMaxPatchIoEntryCount() const { return 0; }
    virtual bool isVirtualStartTimeSuported() const { return false; }
    virtual int32_t getStringSupport() const { return 0; }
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
