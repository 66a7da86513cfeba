#pragma once

#include "Effects/MatrixEffect.h"

namespace Plendra {

// Rings of the colour steps grow out of the matrix's centre, hard or soft
// between neighbouring colours.
class BurstMatrixEffect : public MatrixEffect {
public:
    // More rings than this cannot show on the picture (a ring is at least 1 cell).
    static constexpr int64_t kMaxRings = 1000;

    explicit BurstMatrixEffect(EffectEngine& engine);

    const std::vector<EffectParameterName>& parameterNames() const override;
    void drawFrame(double elapsedMillis, float loopProportion) override;
};

}  // namespace Plendra
