#pragma once

#include "Effects/MatrixEffect.h"
#include "Ground/CanvasGeometry.h"

namespace Plendra {

// The matrix shows one colour step and is covered block by block, in random
// order, with the next; each colour period starts a new fill.
class RandomFillMatrixEffect : public MatrixEffect {
public:
    explicit RandomFillMatrixEffect(EffectEngine& engine);

    const std::vector<EffectParameterName>& parameterNames() const override;
    void setParameter(EffectParameterName name, int value) override;
    void colorsChanged() override;
    void drawFrame(double elapsedMillis, float loopProportion) override;
    virtual void rebuildPointList();

    int64_t maxPoint = 0;
    std::vector<CanvasPoint> availablePointList;
    std::vector<CanvasPoint> pointList;
    float lastLoopProportion = 0;
    int64_t pointWidth = 10;
    int64_t pointHeight = 10;
};

}  // namespace Plendra
