#pragma once

#include "Effects/ColorEffect.h"
#include "Store/ScheduledEffect.h"

namespace Plendra {

class EffectEngine;

// A colour effect as the store's schedule knows it; the frame reads the priority,
// so it changes on the effect lock.
class ScheduledColorEffect : public ScheduledEffect {
public:
    ScheduledColorEffect(EffectEngine& engine, ColorEffect::Ref effect);
    int64_t priorityNumber() const override;
    void setPriorityNumber(int64_t priority) override;
    void setSpeedPercent(int16_t percent) override;

private:
    EffectEngine& m_engine;
    ColorEffect::Ref m_effect;
};

}  // namespace Plendra
