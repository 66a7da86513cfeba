/*
 * Joins the constant table of a model to one concrete device. The four overrides read the same
 * table as the base template and so give the same numbers; what is added is the device pointer.
 */
#pragma once

#include "StandAlone/Interfaces/Qor_NsaSpecificationTemplate.h"

class Qor_OrbDevice;

// The template as a device class of model M inherits it, bound to that device.
template <typename M>
class Qor_NsaSpecificationTemplateForZuv : public virtual Qor_NsaSpecificationTemplate<M> {
public:
    // The pointer is only stored and handed back, never dereferenced or deleted here.
    explicit Qor_NsaSpecificationTemplateForZuv(Qor_OrbDevice* device) : _device(device) {}
    ~Qor_NsaSpecificationTemplateForZuv() override = default;

    uint32_t getMaxChannelCount() const override { return limits()._standAloneChannelCount; }
    unsigned getMaxPortTriggerCount() const override { return limits()._portTriggerCount; }
    uint16_t getPortCount() const override { return limits()._portCount; }
    uint16_t getNsaButtonCount() const override { return limits()._nsaButtonCount; }

    Qor_OrbDevice* getOwnerDevice() const { return _device; }

private:
    // Names the table through its class, since an unqualified _limits would not be found in a base
    // that depends on M.
    static const Qor_NsaModelLimits& limits() { return Qor_NsaSpecificationTemplate<M>::_limits; }

    Qor_OrbDevice* _device;
};
