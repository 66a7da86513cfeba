/*
 * Paints a row of bars along a moving sine into the matrix painter, one picture per call.
 * Parameters are turned into curve factors when they are set and colour 0 is cached when the
 * colours change, so drawFrame() works from values prepared beforehand and reads only the bar's
 * height and width directly.
 */
#include "Effects/GraphMatrixEffect.h"

#include <cmath>
#include <numbers>

#include "Effects/EffectEngine.h"

namespace Plendra {

GraphMatrixEffect::GraphMatrixEffect(EffectEngine& engine) : MatrixEffect(engine) {
    for (auto name : parameterNames())
        GraphMatrixEffect::setParameter(name, m_engine.currentLayerParameterValue(name));
}

const std::vector<EffectParameterName>& GraphMatrixEffect::parameterNames() const {
    using N = EffectParameterName;
    static const std::vector<EffectParameterName> names = {N::Height,  N::Width,     N::Pitch,
                                                           N::Phasing, N::Amplitude, N::Offset};
    return names;
}

void GraphMatrixEffect::setParameter(EffectParameterName name, int value) {
    ColorEffect::setParameter(name, value);
    m_engine.effectLock.syncOrInline([&] { deriveCurve(); });
}

// Amplitude 50 gives a factor of 1, a swing of half the matrix height either way. Offset 50 gives
// 0, a centred wave, and 100 lifts it by a whole height. Phasing 100 puts half a turn between
// neighbouring bars.
void GraphMatrixEffect::deriveCurve() {
    curvePhasing = static_cast<float>(phasing / 100 * std::numbers::pi);
    curveAmplitude = static_cast<float>(amplitude / 50);
    curveOffset = static_cast<float>(offset / 50 - 1);
    // drawFrame() steps and divides by the pitch, so one that truncates to 0 becomes 1.
    const int64_t p = cellInt(pitch);
    curvePitch = p > 0 ? p : 1;
}

void GraphMatrixEffect::colorsChanged() {
    if (!mColors.empty()) colorBackground = colorOf(0);
}

void GraphMatrixEffect::drawFrame(double, float p) {
    MatrixPainter& painter = *matrixPainter;
    const int64_t w = painter.widthMatrix, h = painter.heightMatrix;
    const int64_t n = int64_t(mColors.size());
    painter.fillRect(colorBackground, 0, 0, w, h);
    // The first step is the background: with no other step there is no bar.
    if (n > 1) {
        float angle = p * 6.283185f;
        const RgbaColor clear{0, 0, 0, 0};
        for (int64_t x = 0; x < w - 1; x += curvePitch) {
            const int64_t k = x / curvePitch;
            // With three colours, bars 0, 1 and 2 take colours 1, 2 and 1.
            const RgbaColor bar = colorOf(1 + k % (n - 1));
            const float yc = float(h) * 0.5f + std::sin(angle) * curveAmplitude * float(h / 2) -
                             curveOffset * float(h);
            painter.drawClippedVerticalGradient({clear, bar, bar, clear}, {0, 0.4, 0.6, 1}, x,
                                                cellInt(yc - height * 0.5f), cellInt(width),
                                                cellInt(height));
            angle -= curvePhasing;
        }
    }
    painter.loadPixelData();
}

}  // namespace Plendra
