/*
 * Colour step 0 fills the background and the later steps are kept apart as the wing colours, from
 * which a fan of sector colours is worked out ahead. That fan is rebuilt when the colours or the
 * angle change, so a frame only computes the angles and draws the same fan twice, half a turn
 * apart.
 */
#include "Effects/ButterflyMatrixEffect.h"

#include <cmath>
#include <numbers>

#include "Effects/EffectEngine.h"

namespace Plendra {

ButterflyMatrixEffect::ButterflyMatrixEffect(EffectEngine& engine) : MatrixEffect(engine) {
    for (auto name : parameterNames())
        ButterflyMatrixEffect::setParameter(name, m_engine.currentLayerParameterValue(name));
}

const std::vector<EffectParameterName>& ButterflyMatrixEffect::parameterNames() const {
    static const std::vector<EffectParameterName> names = {EffectParameterName::Angle,
                                                           EffectParameterName::Clockwise};
    return names;
}

void ButterflyMatrixEffect::setParameter(EffectParameterName name, int value) {
    ColorEffect::setParameter(name, value);
    if (name == EffectParameterName::Angle) m_engine.effectLock.syncOrInline([&] { rebuildFan(); });
}

void ButterflyMatrixEffect::rebuildFan() {
    // During construction the angle can arrive before there are wing colours; the fan then waits
    // for colorsChanged.
    if (colors.empty()) return;
    // Wider wings get finer sectors: three wing colours make 60 above angle 10, otherwise 20.
    subdivCount = int64_t(colors.size() - 1) * (angle > 10 ? 30 : 10);
    // Two colour steps leave no sector between them: one sector of the single colour.
    if (subdivCount < 1) subdivCount = 1;
    gradientColor = MatrixPainter::gradientColors(colors, subdivCount / 2);
}

void ButterflyMatrixEffect::colorsChanged() {
    colors.clear();
    for (size_t i = 1; i < mColors.size(); ++i) colors.push_back(colorOf(int64_t(i)));
    rebuildFan();
}

void ButterflyMatrixEffect::drawFrame(double, float p) {
    MatrixPainter& painter = *matrixPainter;
    const int64_t w = painter.widthMatrix, h = painter.heightMatrix;
    painter.fillRect(colorOf(0), 0, 0, w, h);
    if (!colors.empty()) {
        // Half the diagonal, so the wings reach the corners.
        const float radius = std::sqrt(float(w * w + h * h)) * 0.5f;
        // Angle 100 spreads each wing over 180 degrees, closing the circle; 0 still leaves a
        // sliver of 1.8.
        const float spread = angle == 0 ? 1.8f : angle * 180 / 100;
        const float turn = clockwise != 0 ? p * 360 : -p * 360;
        // With angle 50, clockwise, at a quarter of the loop, turn is 90 and end 180, so the
        // second wing runs from 270 to 360.
        const auto end = float(cellInt(spread + turn));
        auto radians = [](float degrees) { return double(degrees * 3.1415925f / 180); };
        const double cx = double(w / 2), cy = double(h / 2);
        painter.drawSectors(gradientColor, subdivCount, radians(turn), radians(end), radius, cx,
                            cy);
        const double start2 = double(cellInt(turn + 180)), stop2 = double(cellInt(end + 180));
        painter.drawSectors(gradientColor, subdivCount, start2 * std::numbers::pi / 180,
                            stop2 * std::numbers::pi / 180, radius, cx, cy);
    }
    painter.loadPixelData();
}

}  // namespace Plendra
