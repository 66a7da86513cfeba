/*
 * Each frame turns the loop proportion into a whole number of colour steps passed and a fraction,
 * which sets the radius of the central disc; rings of equal width then follow outwards from its
 * edge.
 */
#include "Effects/BurstMatrixEffect.h"

#include <cmath>

namespace Plendra {

BurstMatrixEffect::BurstMatrixEffect(EffectEngine& engine) : MatrixEffect(engine) {
    loadParameters(parameterNames());
}

const std::vector<EffectParameterName>& BurstMatrixEffect::parameterNames() const {
    static const std::vector<EffectParameterName> names = {EffectParameterName::Size,
                                                           EffectParameterName::Gradient};
    return names;
}

void BurstMatrixEffect::drawFrame(double, float p) {
    MatrixPainter& painter = *matrixPainter;
    const int64_t n = int64_t(mColors.size());
    // Size 0 to 100 gives rings 10 to 100 cells wide.
    const float ringWidth = mSignal->size() * 90 / 100 + 10;
    const auto w = float(painter.widthMatrix), h = float(painter.heightMatrix);
    const float diagonal = std::sqrt(w * w + h * h);
    // A size that is not a number, or one making rings too thin to see, draws nothing.
    const float rings = std::ceil(diagonal / ringWidth);
    if (!(ringWidth > 0) || !(rings >= 1) || rings > float(kMaxRings)) return;
    const auto ringCount = int64_t(rings);
    // When frac falls back to 0, k rises by one, so the colour that filled the disc becomes that
    // of ring 1 at the same radius and the growth shows no jump.
    const int64_t k = cellInt(float(n) * p);
    const float frac = std::fmod(float(n) * p, 1.0f);
    const double e = double(gradient * 0.5f) / 100;
    // Gradient 0 puts both stops at 0.5, a hard edge; 100 puts them at 0 and 1, a blend across the
    // ring.
    const double stop = e >= 0 ? 0.5 - e : 0.5;
    const MatrixPainter::Locations locations = {stop, 1 - stop};
    const double cx = double(painter.widthMatrix / 2), cy = double(painter.heightMatrix / 2);
    painter.drawRadialGradient({colorOf(n - k), colorOf(n - k + 1)}, locations, cx, cy, 0,
                               frac * ringWidth);
    for (int64_t i = 1; i < ringCount; ++i) {
        const float inner = frac * ringWidth + float(i - 1) * ringWidth;
        const float outer = inner + ringWidth;
        painter.drawRadialGradient({colorOf(n - k + i), colorOf(n - k + i + 1)}, locations, cx, cy,
                                   inner, outer);
    }
    painter.loadPixelData();
}

}  // namespace Plendra
