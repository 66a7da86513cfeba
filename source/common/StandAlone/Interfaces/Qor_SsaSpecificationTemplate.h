/*
 * Answers the limits of a sampled device model from one constant record per model. The model
 * classes stay incomplete: each is a template argument that selects its own _limits, so the
 * getters share one body and differ in data alone. An object holds either a device pointer or a
 * product code, and the channel count is the one limit that depends on them. The scene index is
 * built from the same getters, so it follows the model's page layout.
 */
#pragma once

#include <cstdint>
#include <new>
#include <set>

#include "ObjectModel/Qor_ProductCode.h"
#include "StandAlone/Interfaces/Qor_OwnerProductCode.h"
#include "StandAlone/Interfaces/Qor_SsaSpecification.h"
#include "StandAlone/Qor_PageSceneIndex.h"

// The sampled-generation models; the template only names them.
class Qor_Parvo7A;
class Qor_Parvo7B;
class Qor_Drune1A;
class Qor_Drune1B;
class Qor_Drune1A1K;
class Qor_Drune3A;

// The constants that set one sampled model apart, set once at load and never changed.
struct Qor_SsaModelLimits {
    // ssaModel() fills this struct by position, so a field added or moved here needs the same
    // change in its initializer list.
    int32_t _standAloneType;
    uint64_t _showSize;
    uint32_t _sceneCount;
    uint32_t _timetriggerCount;
    uint32_t _standAloneChannelCount;
    uint32_t _portTriggerCount;
    Endianness _csaEndianness;
    bool _supportEraseShow;
    bool _canMemorizeLastPlayedScene;
    bool _hasBlackOutScene;
    uint16_t _sceneCountPerPage;
    // Independent of _sceneCountPerPage: a model with 8 scenes per page can have a stride of 99.
    uint16_t _scenePageBase;
    uint16_t _pageCount;
    bool _emptyPageOrSceneAllowed;
    uint32_t _maxExtraColorCount;
    uint16_t _zoneCount;
    uint32_t _supportedFileVersion;
    // How many leading entries of _supportedFrequencies count: 1 leaves 25 alone, 4 gives 25, 30,
    // 35 and 40.
    uint32_t _supportedFrequenciesCount;
    uint32_t _supportedFrequencies[4];
};

// The sampled specification of model M, answered from the model's constants; made for an
// open device (its product code asked on every call) or for a product code alone.
template <typename M>
class Qor_SsaSpecificationTemplate : public virtual Qor_SsaSpecification {
public:
    // There is no general definition, so a model needs its own specialization, declared below and
    // defined through QOR_SSA_MODEL.
    static const Qor_SsaModelLimits _limits;

    // Leaves _productCode at -1, which makes getMaxChannelCount() ask the device.
    explicit Qor_SsaSpecificationTemplate(Qor_OrbDevice* device) : _device(device) {}
    explicit Qor_SsaSpecificationTemplate(Qor_ProductCode code) : _productCode(int32_t(code)) {}
    ~Qor_SsaSpecificationTemplate() override = default;

    StandAloneType getStandAloneType() const override {
        return static_cast<StandAloneType>(_limits._standAloneType);
    }
    uint64_t getMaxShowSize() const override { return _limits._showSize; }
    uint32_t getMaxSceneCount() const override { return _limits._sceneCount; }
    uint32_t getMaxTimeTriggerCount() const override { return _limits._timetriggerCount; }
    // The model's count for product codes 0 to 56 (the kept code before the device's), else 0.
    uint32_t getMaxChannelCount() const override {
        // Without a device the code starts at -1, and if no code was kept either, the result is 0
        // channels.
        int32_t code = _device ? int32_t(Qor_OwnerProductCode(*_device)) : -1;
        if (_productCode != -1) code = _productCode;
        return code < 0 || code > 56 ? 0 : _limits._standAloneChannelCount;
    }
    uint32_t getMaxPortTriggerCount() const override { return _limits._portTriggerCount; }
    Endianness getEndianness() const override { return _limits._csaEndianness; }
    // The caller owns the result, which is null when memory runs out. For Qor_Drune1A it is built
    // with 200 scenes, 8 per page and a stride of 99.
    Qor_SceneIndex* createSceneIndex() const override {
        return new (std::nothrow)
            Qor_PageSceneIndex(getMaxSceneCount(), getMaxSceneCountPerPage(), getScenePageBase());
    }
    bool supportEraseShow() const override { return _limits._supportEraseShow; }
    bool hasBlackOutScene() const override { return _limits._hasBlackOutScene; }
    bool canMemoriseLastPlayedScene() const override { return _limits._canMemorizeLastPlayedScene; }
    uint16_t getMaxSceneCountPerPage() const override { return _limits._sceneCountPerPage; }
    uint16_t getMaxPageCount() const override { return _limits._pageCount; }
    uint16_t getMaxZoneCount() const override { return _limits._zoneCount; }
    int getSupportedFileVersion() const override { return int(_limits._supportedFileVersion); }
    std::set<uint32_t> getSupportedFrequencies() const override {
        std::set<uint32_t> frequencies;
        // The second bound keeps the index inside the four-entry array whatever the count says.
        for (uint32_t i = 0; i < _limits._supportedFrequenciesCount && i < 4; ++i)
            frequencies.insert(_limits._supportedFrequencies[i]);
        return frequencies;
    }
    bool isEmptyPageOrSceneAllowed() const override { return _limits._emptyPageOrSceneAllowed; }
    int getMaxExtraColorCount() const override { return int(_limits._maxExtraColorCount); }
    uint16_t getScenePageBase() const override { return _limits._scenePageBase; }

    Qor_OrbDevice* getOwnerDevice() const { return _device; }

private:
    // Borrowed: the destructor does not delete it, so the device must stay alive while the channel
    // count may be asked.
    Qor_OrbDevice* _device = nullptr;
    // -1 means that no code was kept; a kept code wins over the device's.
    int32_t _productCode = -1;
};

// Each model's constants, defined once in the library.
template <>
const Qor_SsaModelLimits Qor_SsaSpecificationTemplate<Qor_Parvo7A>::_limits;
template <>
const Qor_SsaModelLimits Qor_SsaSpecificationTemplate<Qor_Parvo7B>::_limits;
template <>
const Qor_SsaModelLimits Qor_SsaSpecificationTemplate<Qor_Drune1A>::_limits;
template <>
const Qor_SsaModelLimits Qor_SsaSpecificationTemplate<Qor_Drune1B>::_limits;
template <>
const Qor_SsaModelLimits Qor_SsaSpecificationTemplate<Qor_Drune1A1K>::_limits;
template <>
const Qor_SsaModelLimits Qor_SsaSpecificationTemplate<Qor_Drune3A>::_limits;
