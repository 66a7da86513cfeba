/*
 * Keeps a list of drops with random start positions and colours, and works out where each has
 * fallen from the loop proportion alone, so drawing changes no drop. Every parameter change works
 * out the drop sizes again, while setting the number also scatters the drops anew. A colour change
 * repaints the drops where they are and takes the first step as background.
 */
#include "Effects/RainMatrixEffect.h"

#include <algorithm>
#include <cmath>

#include "Effects/EffectEngine.h"

namespace Plendra {

RainMatrixEffect::RainMatrixEffect(EffectEngine& engine) : MatrixEffect(engine) {
    for (auto name : parameterNames())
        RainMatrixEffect::setParameter(name, m_engine.currentLayerParameterValue(name));
}

const std::vector<EffectParameterName>& RainMatrixEffect::parameterNames() const {
    using N = EffectParameterName;
    // Height comes before Number, so the constructor has loaded the height by the time
    // createDrops() spreads the drops over it.
    static const std::vector<EffectParameterName> names = {N::Width, N::Height, N::Number,
                                                           N::TrailSize};
    return names;
}

void RainMatrixEffect::setParameter(EffectParameterName name, int value) {
    ColorEffect::setParameter(name, value);
    m_engine.effectLock.syncOrInline([&] {
        heightDrop = height / 10;
        widthDrop = width / 10;
        trailDrop = trailSize / 5;
        if (name == EffectParameterName::Number) createDrops();
    });
}

RgbaColor RainMatrixEffect::randomDropColor() {
    const auto n = int64_t(mColors.size());
    if (n < 2) return {1, 0, 0, 1};
    // Leaves out step 0, the background: with three steps a drop gets step 1 or 2.
    return colorOf(1 + int64_t(m_engine.random.below(uint64_t(n - 1))));
}

void RainMatrixEffect::createDrops() {
    dropList.clear();
    const int64_t count = std::min(cellInt(number), kMaxDrops);
    const auto w = uint64_t(matrixPainter->widthMatrix);
    // The fall's phase spans the height parameter plus the picture; a negative height adds nothing.
    const auto span = uint64_t(std::max<int64_t>(cellInt(height), 0) + matrixPainter->heightMatrix);
    for (int64_t i = 0; i < count; ++i) {
        const RgbaColor c = randomDropColor();
        const auto x = double(m_engine.random.below(w));
        const auto y = double(m_engine.random.below(span));
        dropList.push_back({{x, y}, c});
    }
}

void RainMatrixEffect::recolorDrops() {
    for (auto& drop : dropList) drop.color = randomDropColor();
}

void RainMatrixEffect::colorsChanged() {
    recolorDrops();
    // Without steps the old background stays, while the drops turn red.
    if (!mColors.empty()) backgroundColor = colorOf(0);
}

void RainMatrixEffect::drawFrame(double, float p) {
    MatrixPainter& painter = *matrixPainter;
    const int64_t w = painter.widthMatrix, h = painter.heightMatrix;
    painter.fillRect(backgroundColor, 0, 0, w, h);
    const RgbaColor clear{0, 0, 0, 0};
    const double head = heightDrop;
    const double fall = double(h) + head;
    const double length = double(heightDrop + trailDrop);
    for (const auto& drop : dropList) {
        // The top wraps within -head and the picture's height, so p of 0 and 1 give the same place
        // and the loop has no seam. With 100 rows, a head of 5 and a start of 20, p = 0.5 gives
        // 72.5 - 5 = 67.5, drawn at row 67.
        const double top = std::fmod(fall * double(p) + drop.pos.y, fall) - head;
        painter.drawClippedVerticalGradient({clear, drop.color, drop.color},
                                            {0, double(trailDrop) / length, 1}, cellInt(drop.pos.x),
                                            cellInt(top), cellInt(widthDrop), cellInt(length));
    }
    painter.loadPixelData();
}

}  // namespace Plendra
