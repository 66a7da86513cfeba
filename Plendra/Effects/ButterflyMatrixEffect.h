#pragma once

#include "Effects/MatrixEffect.h"

namespace Plendra {

// Two opposite wings of coloured sectors about the matrix's centre over the
// first colour, turning together once per loop.
class ButterflyMatrixEffect : public MatrixEffect {
public:
    explicit ButterflyMatrixEffect(EffectEngine& engine);

    const std::vector<EffectParameterName>& parameterNames() const override;
    void setParameter(EffectParameterName name, int value) override;
    void colorsChanged() override;
    void drawFrame(double elapsedMillis, float loopProportion) override;

    MatrixPainter::Colors colors;
    MatrixPainter::Colors gradientColor;
    int64_t subdivCount = 40;

private:
    void rebuildFan();
};

}  // namespace Plendra
