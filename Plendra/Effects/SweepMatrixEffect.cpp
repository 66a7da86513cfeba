/*
 * Draws a matrix wipe in which the next colour covers the current one. colorsChanged() sets how
 * many sweeps make up a loop, and drawFrame() works out the sweep, its edge and its progress from
 * the elapsed time, keeping nothing between frames. Each frame ends by loading the finished
 * picture.
 */
#include "Effects/SweepMatrixEffect.h"

#include <cmath>
#include <numeric>

namespace Plendra {

SweepMatrixEffect::SweepMatrixEffect(EffectEngine& engine) : MatrixEffect(engine) {
    loadParameters(parameterNames());
}

const std::vector<EffectParameterName>& SweepMatrixEffect::parameterNames() const {
    static const std::vector<EffectParameterName> names = {EffectParameterName::Direction,
                                                           EffectParameterName::ChangeDirection};
    return names;
}

// A multiple of both the colours and the four edges, so both come round together: 6 colours give
// 12 sweeps.
void SweepMatrixEffect::colorsChanged() { totalSweepCount = std::lcm(int64_t(mColors.size()), 4); }

void SweepMatrixEffect::drawFrame(double e, float) {
    MatrixPainter& painter = *matrixPainter;
    const int64_t w = painter.widthMatrix, h = painter.heightMatrix;
    const int64_t time = cellInt(std::fmod(e, double(loopDuration)));
    float perSweep = (loopDuration - 1) / float(std::max<int64_t>(totalSweepCount, 1));
    if (!(perSweep >= 1)) perSweep = 1;
    // A loop of 1201 with 12 sweeps gives 100 each; at least 1, as it divides below.
    const int64_t sweep = std::max<int64_t>(cellInt(std::round(perSweep)), 1);
    const int64_t k = time / sweep, r = time % sweep;
    int64_t d = direction / 25;
    if (changeDirection == 1) d = (k + direction / 25) % 4;
    const int64_t length = d == 0 || d == 2 ? w : h;
    const int64_t edge = cellInt(float(length) * (float(r) / float(sweep)));
    // The next colour goes under everything; the current one then covers what is not yet reached:
    // in direction 0, width 20, halfway, columns 10 to 19.
    painter.fillRect(colorOf(k + 1), 0, 0, w, h);
    const RgbaColor a = colorOf(k);
    switch (d) {
        case 0:
            painter.fillRect(a, edge, 0, w - edge, h);
            break;
        case 1:
            painter.fillRect(a, 0, edge, w, h - edge);
            break;
        case 2:
            painter.fillRect(a, 0, 0, w - edge, h);
            break;
        default:
            painter.fillRect(a, 0, 0, w, h - edge);
            break;
    }
    painter.loadPixelData();
}

}  // namespace Plendra
