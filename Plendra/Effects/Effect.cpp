/*
 * Registration shares ownership with the engine, so a shared_ptr must already own the effect;
 * unregistering needs only its address.
 */
#include "Effects/Effect.h"

#include "Effects/EffectEngine.h"

namespace Plendra {

Effect::Effect(EffectEngine& engine) : mSignal(std::make_unique<Signal>()), m_engine(engine) {}

void Effect::registerEffect() { m_engine.registerEffect(shared_from_this()); }

void Effect::unregisterEffect() { m_engine.unregisterEffect(this); }

}  // namespace Plendra
