#pragma once

#include <cstdint>
#include <new>

#include "ObjectModel/Qor_ProductCode.h"
#include "StandAlone/Interfaces/Qor_CsaSpecification.h"
#include "StandAlone/Interfaces/Qor_OwnerProductCode.h"
#include "StandAlone/Qor_SimpleSceneIndex.h"
#include "StandAlone/Qor_SimplestSceneIndex.h"

// The computed-generation models; the templates only name them.
class Qor_Parvo5A;
class Qor_Parvo6A;
class Qor_Parvo8A;
class Qor_Parvo9A;
class Qor_Parvo9B;
class Qor_Parvo9M;
class Qor_Parvo9S;
class Qor_Parvo10A;
class Qor_Drune2A;
class Qor_Drune2B;
class Qor_Drune2C;
class Qor_Drune4A;
class Qor_Drune5A;
class Qor_Belvo1A;
class Qor_Belvo1ATransition;
class Qor_Ek1;

// The constants that set one computed model apart, set once at load and never changed.
struct Qor_CsaModelLimits {
    int32_t _standAloneType;
    uint64_t _showSize;
    uint32_t _sceneCount;
    uint32_t _timetriggerCount;
    uint32_t _standAloneChannelCount;
    uint32_t _portTriggerCount;
    Endianness _csaEndianness;
    bool _supportEraseShow;
    uint32_t _csaVersion;
    bool _canMemorizeLastPlayedScene;
    bool _hasBlackOutScene;
};

// The computed specification of model M, answered from the model's constants.
template <typename M>
class Qor_CsaSpecificationTemplate : public virtual Qor_CsaSpecification {
public:
    static const Qor_CsaModelLimits _limits;

    Qor_CsaSpecificationTemplate() = default;
    ~Qor_CsaSpecificationTemplate() override = default;

    StandAloneType getStandAloneType() const override {
        return static_cast<StandAloneType>(_limits._standAloneType);
    }
    uint64_t getMaxShowSize() const override { return _limits._showSize; }
    uint32_t getMaxSceneCount() const override { return _limits._sceneCount; }
    uint32_t getMaxTimeTriggerCount() const override { return _limits._timetriggerCount; }
    uint32_t getMaxChannelCount() const override { return _limits._standAloneChannelCount; }
    uint32_t getMaxPortTriggerCount() const override { return _limits._portTriggerCount; }
    Endianness getEndianness() const override { return _limits._csaEndianness; }
    // Version-2 models number scenes from 1, version-3 models from 0.
    Qor_SceneIndex* createSceneIndex() const override {
        if (getCsaVersion() == 2)
            return new (std::nothrow) Qor_SimpleSceneIndex(getMaxSceneCount());
        return new (std::nothrow) Qor_SimplestSceneIndex(getMaxSceneCount());
    }
    bool supportEraseShow() const override { return _limits._supportEraseShow; }
    uint32_t getCsaVersion() const override { return _limits._csaVersion; }
    ShowVersion getShowVersionNeedByDevice() const override {
        return static_cast<ShowVersion>(getCsaVersion() + 256);
    }
    bool hasBlackOutScene() const override { return _limits._hasBlackOutScene; }
    bool canMemoriseLastPlayedScene() const override { return _limits._canMemorizeLastPlayedScene; }

    // The model's channel count for product codes 0 to 56, else 0.
    static uint32_t getMaxChannelCountFromPc(Qor_ProductCode code) {
        const int32_t value = code;
        return value < 0 || value > 56 ? 0 : _limits._standAloneChannelCount;
    }
};

// The template a device class inherits when its channel count follows the device's code.
template <typename M>
class Qor_CsaSpecificationTemplateDevice : public Qor_CsaSpecificationTemplate<M> {
public:
    explicit Qor_CsaSpecificationTemplateDevice(Qor_OrbDevice* device) : _device(device) {}
    uint32_t getMaxChannelCount() const override {
        if (!_device) return 0;
        return Qor_CsaSpecificationTemplate<M>::getMaxChannelCountFromPc(
            Qor_OwnerProductCode(*_device));
    }

private:
    Qor_OrbDevice* _device;
};

// The template the lookups make for such a model, with the product code they were given.
template <typename M>
class Qor_CsaSpecificationTemplateProductCode : public Qor_CsaSpecificationTemplate<M> {
public:
    explicit Qor_CsaSpecificationTemplateProductCode(Qor_ProductCode code) : _code(code) {}
    uint32_t getMaxChannelCount() const override {
        return Qor_CsaSpecificationTemplate<M>::getMaxChannelCountFromPc(_code);
    }

private:
    Qor_ProductCode _code;
};

// The template as the device classes of the newer computed models inherit it.
template <typename M>
class Qor_CsaSpecificationTemplateForZuv : public virtual Qor_CsaSpecificationTemplate<M> {
public:
    explicit Qor_CsaSpecificationTemplateForZuv(Qor_OrbDevice* device) : _device(device) {}
    Qor_OrbDevice* getOwnerDevice() const { return _device; }

private:
    Qor_OrbDevice* _device;
};

// Each model's constants, defined once in the library.
template <>
const Qor_CsaModelLimits Qor_CsaSpecificationTemplate<Qor_Parvo5A>::_limits;
template <>
const Qor_CsaModelLimits Qor_CsaSpecificationTemplate<Qor_Parvo6A>::_limits;
template <>
const Qor_CsaModelLimits Qor_CsaSpecificationTemplate<Qor_Parvo8A>::_limits;
template <>
const Qor_CsaModelLimits Qor_CsaSpecificationTemplate<Qor_Parvo9A>::_limits;
template <>
const Qor_CsaModelLimits Qor_CsaSpecificationTemplate<Qor_Parvo9B>::_limits;
template <>
const Qor_CsaModelLimits Qor_CsaSpecificationTemplate<Qor_Parvo9M>::_limits;
template <>
const Qor_CsaModelLimits Qor_CsaSpecificationTemplate<Qor_Parvo9S>::_limits;
template <>
const Qor_CsaModelLimits Qor_CsaSpecificationTemplate<Qor_Parvo10A>::_limits;
template <>
const Qor_CsaModelLimits Qor_CsaSpecificationTemplate<Qor_Drune2A>::_limits;
template <>
const Qor_CsaModelLimits Qor_CsaSpecificationTemplate<Qor_Drune2B>::_limits;
template <>
const Qor_CsaModelLimits Qor_CsaSpecificationTemplate<Qor_Drune2C>::_limits;
template <>
const Qor_CsaModelLimits Qor_CsaSpecificationTemplate<Qor_Drune4A>::_limits;
template <>
const Qor_CsaModelLimits Qor_CsaSpecificationTemplate<Qor_Drune5A>::_limits;
template <>
const Qor_CsaModelLimits Qor_CsaSpecificationTemplate<Qor_Belvo1A>::_limits;
template <>
const Qor_CsaModelLimits Qor_CsaSpecificationTemplate<Qor_Belvo1ATransition>::_limits;
template <>
const Qor_CsaModelLimits Qor_CsaSpecificationTemplate<Qor_Ek1>::_limits;
