#pragma once

#include "Effects/MatrixEffect.h"

namespace Plendra {

// Each colour step in turn pushes in from an edge over the one before; with
// change direction the edge turns on by a quarter after every sweep.
class SweepMatrixEffect : public MatrixEffect {
public:
    explicit SweepMatrixEffect(EffectEngine& engine);

    const std::vector<EffectParameterName>& parameterNames() const override;
    void colorsChanged() override;
    void drawFrame(double elapsedMillis, float loopProportion) override;

    int64_t totalSweepCount = 4;
};

}  // namespace Plendra
