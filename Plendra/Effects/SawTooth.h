#pragma once

#include "Effects/Signal.h"

namespace Plendra {

// Ramps from 0 to 1 over the first fade part of each period, then holds 1.
class SawTooth : public Signal {
public:
    using Signal::Signal;
    float value(double timeMs, float phase) override;
    void values(double timeMs, const float* phases, size_t count, float* levels,
                int* loops) override;

    double mOmega = 0;

private:
    float step(double t, float p);
};

}  // namespace Plendra
