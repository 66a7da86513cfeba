#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "Effects/Signal.h"
#include "Effects/SignalProtocol.h"
#include "Effects/StampedList.h"
#include "Playback/EffectLayerValues.h"
#include "Tarnwick/Fixture.h"

namespace Plendra {

class EffectEngine;

// The root of every effect: a time signal, a fade weight, the library
// fixtures it drives and the layer it plays. The engine advances every
// registered effect once per frame.
class Effect : public SignalProtocol, public std::enable_shared_from_this<Effect> {
public:
    using Ref = std::shared_ptr<Effect>;

    explicit Effect(EffectEngine& engine);
    ~Effect() override = default;
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    virtual void start() {}
    virtual float signalValue() { return mSignal->size(); }
    virtual void setSize(float) {}
    virtual void setFade(float) {}
    virtual void updateFixtures(double) {}
    // After updateFixtures() in a frame: what the pass held back goes out.
    virtual void endFramePass() {}
    // Whether this frame's pass at t may be left out: nothing would show or read what it
    // gives, and it leaves nothing a later frame reads. `passed` are the effects whose pass
    // came before in the frame.
    virtual bool passUnseen(double /*t*/, const std::vector<const Effect*>& /*passed*/) {
        return false;
    }
    virtual void advanceColorIndex(Signal&, double) {}
    virtual void updateTime(double) {}

    void signalPeriodEnded(Signal& signal, double timeMs) override {
        advanceColorIndex(signal, timeMs);
    }

    // Adds the effect to the engine's registered effects (on the effect lock)
    // and restarts its signal period.
    void registerEffect();
    void unregisterEffect();

    bool paused() const { return tessaroPaused.load(std::memory_order_relaxed); }
    void setPaused(bool value) { tessaroPaused.store(value, std::memory_order_relaxed); }

    EffectEngine& engine() const { return m_engine; }

    std::atomic<bool> tessaroPaused{true};
    std::unique_ptr<Signal> mSignal;
    double tessaroEffectFadeWeight = 0;
    StampedList<Tarnwick::Fixture::Ref> mFixtures;
    std::shared_ptr<EffectLayerValues> tessaroLayer;

protected:
    EffectEngine& m_engine;
};

}  // namespace Plendra
