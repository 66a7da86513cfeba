#pragma once

#include "Effects/MatrixEffect.h"

namespace Plendra {

// A row of soft vertical bars whose heights follow a sine moving once per
// loop, neighbouring bars shifted along it by the phasing.
class GraphMatrixEffect : public MatrixEffect {
public:
    explicit GraphMatrixEffect(EffectEngine& engine);

    const std::vector<EffectParameterName>& parameterNames() const override;
    void setParameter(EffectParameterName name, int value) override;
    void colorsChanged() override;
    void drawFrame(double elapsedMillis, float loopProportion) override;

    RgbaColor colorBackground = RgbaColor::black();
    float curvePhasing = 2;
    float curveOffset = 0;
    float curveAmplitude = 0;
    int64_t curvePitch = 1;

private:
    void deriveCurve();
};

}  // namespace Plendra
