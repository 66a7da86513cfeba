/*
 * Answers the NSA questions for a model from one constant table per model, so a model differs by
 * data and not by code. The model class serves only as a tag that selects the table and need not
 * be complete. Getters read the static table directly, and objects of the template hold no data of
 * their own. A few answers are the same for all these models and are written into the getters,
 * such as the single page and the page base of 0. The tables hold sets and vectors and are
 * therefore built during program start, so other static initialisers must not rely on them.
 */
#pragma once

#include <cstdint>
#include <new>
#include <set>
#include <vector>

#include "StandAlone/Nsa/Qor_NsaSpecification.h"
#include "StandAlone/Nsa/Qor_NsaZone.h"
#include "StandAlone/Qor_SimplestSceneIndex.h"

// The NSA models; the template only names them.
class Qor_Parvo11A;
class Qor_Parvo11B;
class Qor_Parvo11D;
class Qor_Varn1A;
class Qor_Varn2A;

// The constants that set one NSA model apart, set once at load and never changed.
struct Qor_NsaModelLimits {
    int32_t _standAloneType;
    uint64_t _showSize;
    // Feeds three answers: the scene count, the scenes per page and the size of the scene index.
    // With 200 here the model has one page of 200 scenes and an index made for 200. It must fit 16
    // bits, because the per-page answer is narrowed.
    uint32_t _sceneCount;
    uint32_t _standAloneChannelCount;
    // Narrowed to 16 bits by getMaxTriggerCount, so it must not exceed 65535; 70000 would come out
    // as 4464.
    uint32_t _maxTriggerCount;
    uint32_t _portTriggerCount;
    uint32_t _timeTriggerCount;
    uint16_t _portCount;
    uint16_t _nsaButtonCount;
    Endianness _csaEndianness;
    bool _supportEraseShow;
    bool _canMemorizeLastPlayedScene;
    bool _hasBlackOutScene;
    bool _emptyPageOrSceneAllowed;
    uint32_t _maxExtraColorCount;
    uint16_t _zoneCount;
    uint16_t _maxPatchIoEntry;
    bool _virtualStartTimeSupported;
    int32_t _stringSupport;
    std::set<Qor_NsaZone::SceneMergeMode> _supportedSceneMergeModes;
    std::set<Qor_StandAloneTypeAndConstants::ZonesMergeMode> _supportedZoneMergeModes;
    std::vector<Qor_StandAloneTypeAndConstants::PatchIoInfo> _defaultPatchIo;
    std::vector<Qor_StandAloneTypeAndConstants::PatchIoSpecification> _patchIoSpecification;
    // Appended to the base class's conditions, not a replacement for them.
    std::vector<uint16_t> _specificDeviceConditions;
};

// The NSA specification of model M, answered from the model's constants. The lookups make
// it whole; the model's device class inherits it through Qor_NsaSpecificationTemplateForZuv.
template <typename M>
class Qor_NsaSpecificationTemplate : public virtual Qor_NsaSpecification {
public:
    // Has no general definition, so a new model needs its own specialisation, declared below and
    // defined in one source file.
    static const Qor_NsaModelLimits _limits;

    Qor_NsaSpecificationTemplate() = default;
    ~Qor_NsaSpecificationTemplate() override = default;

    StandAloneType getStandAloneType() const override {
        return static_cast<StandAloneType>(_limits._standAloneType);
    }
    uint64_t getMaxShowSize() const override { return _limits._showSize; }
    uint32_t getMaxSceneCount() const override { return _limits._sceneCount; }
    unsigned getMaxTimeTriggerCount() const override { return _limits._timeTriggerCount; }
    uint32_t getMaxChannelCount() const override { return _limits._standAloneChannelCount; }
    unsigned getMaxPortTriggerCount() const override { return _limits._portTriggerCount; }
    Endianness getEndianness() const override { return _limits._csaEndianness; }
    // Gives a new index on each call, or null if memory runs out. The size comes from the virtual
    // getter, so a subclass that overrides getMaxSceneCount also changes the index.
    Qor_SceneIndex* createSceneIndex() const override {
        return new (std::nothrow) Qor_SimplestSceneIndex(static_cast<int>(getMaxSceneCount()));
    }
    bool supportEraseShow() const override { return _limits._supportEraseShow; }
    bool hasBlackOutScene() const override { return _limits._hasBlackOutScene; }
    bool canMemoriseLastPlayedScene() const override { return _limits._canMemorizeLastPlayedScene; }
    uint16_t getMaxSceneCountPerPage() const override {
        return static_cast<uint16_t>(_limits._sceneCount);
    }
    // One page holds the whole show, which is why the scenes per page equal the scene count.
    uint16_t getMaxPageCount() const override { return 1; }
    uint16_t getMaxZoneCount() const override { return _limits._zoneCount; }
    int getSupportedFileVersion() const override { return 0; }
    // An empty set: these models name no frequencies.
    std::set<uint32_t> getSupportedFrequencies() const override { return {}; }
    bool isEmptyPageOrSceneAllowed() const override { return _limits._emptyPageOrSceneAllowed; }
    int getMaxExtraColorCount() const override { return int(_limits._maxExtraColorCount); }
    uint16_t getMaxTriggerCount() const override {
        return static_cast<uint16_t>(_limits._maxTriggerCount);
    }
    std::set<Qor_NsaZone::SceneMergeMode> getSupportedSceneMergeModes() const override {
        return _limits._supportedSceneMergeModes;
    }
    std::set<ZonesMergeMode> getSupportedZoneMergeModes() const override {
        return _limits._supportedZoneMergeModes;
    }
    bool canSetStartSceneFadeTime() const override { return true; }
    // The NSA list for this object, then the model's own kinds, duplicates and all.
    std::vector<uint16_t> getAvailableConditions() const override {
        // The qualified name calls the base version directly; an unqualified call would come back
        // to this method and never end.
        std::vector<uint16_t> conditions = Qor_NsaSpecification::getAvailableConditions();
        conditions.insert(conditions.end(), _limits._specificDeviceConditions.begin(),
                          _limits._specificDeviceConditions.end());
        return conditions;
    }
    uint16_t getPortCount() const override { return _limits._portCount; }
    uint16_t getNsaButtonCount() const override { return _limits._nsaButtonCount; }
    // Returns a copy, so a caller may change the list without touching the model's table.
    std::vector<PatchIoInfo> getDefaultPatchIo() const override { return _limits._defaultPatchIo; }
    std::vector<PatchIoSpecification> getPatchIoSpecification() const override {
        return _limits._patchIoSpecification;
    }
    uint16_t getMaxPatchIoEntryCount() const override { return _limits._maxPatchIoEntry; }
    bool isVirtualStartTimeSuported() const override { return _limits._virtualStartTimeSupported; }
    int32_t getStringSupport() const override { return _limits._stringSupport; }
    uint16_t getScenePageBase() const override { return 0; }
};

// Without an initialiser these specialisations are declarations only. They must be seen before the
// tables are used, so that the compiler looks for each model's own definition instead of the
// general one.
template <>
const Qor_NsaModelLimits Qor_NsaSpecificationTemplate<Qor_Parvo11A>::_limits;
template <>
const Qor_NsaModelLimits Qor_NsaSpecificationTemplate<Qor_Parvo11B>::_limits;
template <>
const Qor_NsaModelLimits Qor_NsaSpecificationTemplate<Qor_Parvo11D>::_limits;
template <>
const Qor_NsaModelLimits Qor_NsaSpecificationTemplate<Qor_Varn1A>::_limits;
template <>
const Qor_NsaModelLimits Qor_NsaSpecificationTemplate<Qor_Varn2A>::_limits;
