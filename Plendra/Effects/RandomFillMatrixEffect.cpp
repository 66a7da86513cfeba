/*
 * Covers the painter's picture with the next colour step a few blocks per frame, relying on the
 * picture to keep what earlier frames drew. A shuffled list holds the blocks still to cover.
 * drawFrame() compares its place in the colour period with that of the last frame to tell how many
 * blocks are due; a move backwards means a new period, which paints the whole picture in the
 * current step and refills the list.
 */
#include "Effects/RandomFillMatrixEffect.h"

#include <algorithm>
#include <cmath>

#include "Effects/EffectEngine.h"

namespace Plendra {

RandomFillMatrixEffect::RandomFillMatrixEffect(EffectEngine& engine) : MatrixEffect(engine) {
    for (auto name : parameterNames())
        RandomFillMatrixEffect::setParameter(name, m_engine.currentLayerParameterValue(name));
}

const std::vector<EffectParameterName>& RandomFillMatrixEffect::parameterNames() const {
    static const std::vector<EffectParameterName> names = {EffectParameterName::Width,
                                                           EffectParameterName::Height};
    return names;
}

void RandomFillMatrixEffect::setParameter(EffectParameterName name, int value) {
    ColorEffect::setParameter(name, value);
    m_engine.effectLock.syncOrInline([&] {
        // Blocks are at least one cell and at most the picture, whatever the layer holds.
        auto side = [](float v, int64_t most) {
            // The side runs from 2 cells at 0 through 6 at 50 to 10 at 100; the floor of 1 also
            // keeps rebuildPointList() from dividing by zero.
            return std::clamp<int64_t>(cellInt(v * 8 / 100) + 2, 1, most);
        };
        pointHeight = side(height, matrixPainter->heightMatrix);
        pointWidth = side(width, matrixPainter->widthMatrix);
        // Positions are counted in blocks, so the old list no longer fits once a side changes.
        rebuildPointList();
    });
}

void RandomFillMatrixEffect::colorsChanged() {
    if (mColors.empty()) return;
    matrixPainter->fillRect(colorOf(0), 0, 0, matrixPainter->widthMatrix,
                            matrixPainter->heightMatrix);
}

void RandomFillMatrixEffect::rebuildPointList() {
    availablePointList.clear();
    const int64_t columns = matrixPainter->widthMatrix / pointWidth;
    const int64_t rows = matrixPainter->heightMatrix / pointHeight;
    maxPoint = columns * rows;
    availablePointList.reserve(size_t(maxPoint));
    for (int64_t i = 0; i < maxPoint; ++i)
        availablePointList.push_back({double(i % columns), double(i / columns)});
    m_engine.random.shuffle(availablePointList);
}

void RandomFillMatrixEffect::drawFrame(double, float p) {
    MatrixPainter& painter = *matrixPainter;
    const int64_t n = int64_t(mColors.size());
    const int64_t ci = cellInt(float(n) * p);
    if (maxPoint < 10) {
        painter.fillRect(colorOf(ci), 0, 0, painter.widthMatrix, painter.heightMatrix);
        painter.loadPixelData();
        return;
    }
    const float period = 1.0f / float(n);
    const float f = std::fmod(p, period);
    // Blocks due since the last frame: with four steps, 256 blocks and f going from 0.05 to 0.1,
    // 256 * 0.05 / 0.25 = 51.2 gives 51. It turns negative when f has wrapped.
    int64_t count = cellInt(float(maxPoint) * (f - lastLoopProportion) / period);
    if (count == 0) count = 1;
    const RgbaColor next = colorOf(ci + 1);
    lastLoopProportion = f;
    if (count > 0) {
        pointList = availablePointList;
        for (int64_t i = 0; i < count && !pointList.empty(); ++i) {
            if (size_t(i) >= pointList.size()) break;
            const CanvasPoint at = pointList[size_t(i)];
            painter.fillRect(next, cellInt(at.x) * pointWidth, cellInt(at.y) * pointHeight,
                             pointWidth, pointHeight);
            // A drawn block leaves the list, so none is painted twice in one fill.
            pointList.erase(pointList.begin() + ptrdiff_t(i));
        }
        availablePointList = pointList;
    } else {
        painter.fillRect(colorOf(ci), 0, 0, painter.widthMatrix, painter.heightMatrix);
        rebuildPointList();
    }
    painter.loadPixelData();
}

}  // namespace Plendra
