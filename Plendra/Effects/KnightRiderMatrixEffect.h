#pragma once

#include "Effects/MatrixEffect.h"

namespace Plendra {

// Vertical bars of the colour steps sweep across the matrix over the first
// colour, back and forth or one way, optionally running out past the edges.
class KnightRiderMatrixEffect : public MatrixEffect {
public:
    explicit KnightRiderMatrixEffect(EffectEngine& engine);

    const std::vector<EffectParameterName>& parameterNames() const override;
    void drawFrame(double elapsedMillis, float loopProportion) override;
    virtual void drawBar(const RgbaColor& color, float loopProportion, float offset);

    int64_t knightAmplitude = 100;
    int64_t systemSize = 100;
    RgbaColor backgroundColor = RgbaColor::black();
};

}  // namespace Plendra
