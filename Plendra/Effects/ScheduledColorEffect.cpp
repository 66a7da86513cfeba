/*
 * Passes the schedule's priority and speed on to the wrapped colour effect, keeping no copy of
 * either.
 */
#include "Effects/ScheduledColorEffect.h"

#include <algorithm>
#include <climits>

#include "Effects/EffectEngine.h"

namespace Plendra {

ScheduledColorEffect::ScheduledColorEffect(EffectEngine& engine, ColorEffect::Ref effect)
    : m_engine(engine), m_effect(std::move(effect)) {}

int64_t ScheduledColorEffect::priorityNumber() const { return m_effect->priorityNumber; }

void ScheduledColorEffect::setPriorityNumber(int64_t priority) {
    // Runs inline if this thread already holds the lock, which cannot be entered twice; a priority
    // of 3000000000 is stored as INT_MAX.
    m_engine.effectLock.syncOrInline(
        [&] { m_effect->priorityNumber = int(std::clamp<int64_t>(priority, INT_MIN, INT_MAX)); });
}

void ScheduledColorEffect::setSpeedPercent(int16_t percent) { m_effect->setSpeedPercent(percent); }

}  // namespace Plendra
