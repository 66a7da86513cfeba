/*
 * Sweeps one bar for each colour after the first across a fill of colour 0. drawFrame() sets the
 * length of travel and gives each bar a phase offset, and drawBar() turns phase into a position,
 * so it depends on the fields set just before it.
 */
#include "Effects/KnightRiderMatrixEffect.h"

#include <cmath>

namespace Plendra {

KnightRiderMatrixEffect::KnightRiderMatrixEffect(EffectEngine& engine) : MatrixEffect(engine) {
    loadParameters(parameterNames());
}

const std::vector<EffectParameterName>& KnightRiderMatrixEffect::parameterNames() const {
    static const std::vector<EffectParameterName> names = {
        EffectParameterName::Size, EffectParameterName::Feather, EffectParameterName::OneWay,
        EffectParameterName::GoOutside};
    return names;
}

void KnightRiderMatrixEffect::drawFrame(double, float p) {
    MatrixPainter& painter = *matrixPainter;
    const int64_t n = int64_t(mColors.size());
    painter.fillRect(colorOf(0), 0, 0, painter.widthMatrix, painter.heightMatrix);
    systemSize = painter.widthMatrix;
    knightAmplitude = painter.widthMatrix;
    // Width 50 and size 10 give a travel of 70. drawBar() then takes off 10, so the centre runs
    // from -10 to 60.
    if (goOutside == 1) knightAmplitude = systemSize + 2 * cellInt(mSignal->size());
    for (int64_t j = 1; j < n; ++j) {
        const int64_t k = j - 1;
        float offset = 0;
        // Five colours going back and forth get offsets 0, 1/6, 2/3 and 1/2. A k above 0 needs at
        // least three colours, so n - 2 is not 0 here.
        if (k != 0) {
            if (oneWayOnly == 1)
                offset = float(k) / float(n - 1);
            else if (k < (n - 1) / 2)
                offset = float(k) * 0.5f / float(n - 2);
            else
                offset = float(n - 2 - k) * 0.5f / float(n - 2) + 0.5f;
        }
        drawBar(colorOf(j), p, offset);
    }
    painter.loadPixelData();
}

void KnightRiderMatrixEffect::drawBar(const RgbaColor& c, float p, float o) {
    const auto amplitude = float(knightAmplitude);
    const float s = mSignal->size();
    float q = p + o;
    // The phase can pass 1: 1.4 gives -0.8, which fabs below makes 0.8, the same place as phase
    // 0.4.
    if (oneWayOnly != 1) q = q <= 0.5f ? 2 * q : 2 * (1 - q);
    q *= amplitude;
    if (oneWayOnly == 1) q = std::fmod(q, amplitude);
    float a = std::fabs(q);
    if (a > amplitude) a = 2 * amplitude - a;
    if (knightAmplitude != systemSize) a -= s;
    const float left = a - s / 2;
    MatrixPainter& painter = *matrixPainter;
    if (feather > 0)
        painter.drawLinearGradient({backgroundColor, c, backgroundColor}, {0, 0.5, 1},
                                   cellInt(left), 0, cellInt(s), 0);
    else
        painter.fillRect(c, cellInt(left), 0, cellInt(s), painter.heightMatrix);
}

}  // namespace Plendra
