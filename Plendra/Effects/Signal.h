#pragma once

#include <cstddef>

namespace Plendra {

class SignalProtocol;

// The time base of an effect: a period, a size and a fade, and the start of
// the current period in ms since the reference date.
class Signal {
public:
    explicit Signal(SignalProtocol* listener = nullptr) : mListener(listener) {}
    virtual ~Signal() = default;

    virtual float duration() const { return mDuration; }
    virtual void setDuration(float value) { mDuration = value; }
    virtual float size() const { return mSize; }
    virtual void setSize(float value) { mSize = value; }
    virtual void setFade(float value) { mFade = value; }
    virtual float fade() const { return mFade; }
    virtual int phaseLoop() const { return mPhaseLoop; }
    // The level at a clock time and phase (in periods); 0 in the base.
    virtual float value(double timeMs, float phase);
    // value() and then phaseLoop() at each of `count` phases in turn: a frame's cells in one
    // call.
    virtual void values(double timeMs, const float* phases, size_t count, float* levels,
                        int* loops);

    float mDuration = 1300;
    float mSize = 1.0f;
    float mFade = 1.0f;
    int mPhaseLoop = 0;
    SignalProtocol* mListener = nullptr;  // the owning effect
    double mStartEffectTime = 5000;
};

}  // namespace Plendra
