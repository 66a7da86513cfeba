#pragma once

#include "StandAlone/Qor_CsaStep.h"

class Qor_NsaZone;

// A step of an NSA scene: the CSA step with millisecond interpolation that keeps 16-bit pairs
// together, and value setting by fixture-channel kind within a zone.
class Qor_NsaStep : public Qor_CsaStep {
public:
    explicit Qor_NsaStep(const Qor_Show* show);
    Qor_NsaStep(const Qor_NsaStep& other);
    ~Qor_NsaStep() override;

    // Millisecond children win over tick children, so times survive the round trip.
    bool fromXmlNode(const xmlNode* node) override;

    using Qor_CsaStep::setValueToChannelOfType;
    void setValueToChannelOfType(fyxChannelType type, unsigned char value, const Qor_NsaZone* zone);

    unsigned char computeValueAtTime(unsigned long channel, unsigned long long time) const;
    unsigned char computeValueAtTime(unsigned long channel, unsigned long long time,
                                     const unsigned char* previous) const;
    void computeValuesAtTime(unsigned char* out, unsigned long long time,
                             const unsigned char* previous) const;

    // Memory one step of a show of that many channels takes; bounds what XML and sampling
    // may create (Qor_Show::MaxStepValueBytes).
    static uint64_t memoryCost(uint64_t channels) { return channels + sizeof(Qor_NsaStep); }
    // True when that many steps fit the bound; false with error 23 otherwise.
    static bool checkStepBudget(uint64_t steps, uint64_t channels);
};
