#pragma once

#include "Effects/MatrixEffect.h"

namespace Plendra {

struct BounceEffectItem {
    RgbaColor color;
    float originX = 0;
    float originY = 0;
    float vx = 0;
    float vy = 0;
    float x = 0;
    float y = 0;
};

// Balls of the colour steps after the first bounce off the matrix's edges
// and, with collide on, off each other; one physics step per frame.
class BouncingMatrixEffect : public MatrixEffect {
public:
    // What the editor's 0..100 can ask for.
    static constexpr int64_t kMaxBalls = 100;

    explicit BouncingMatrixEffect(EffectEngine& engine);

    const std::vector<EffectParameterName>& parameterNames() const override;
    void setParameter(EffectParameterName name, int value) override;
    void colorsChanged() override;
    void drawFrame(double elapsedMillis, float loopProportion) override;
    bool hidesColorMixButton() const override { return false; }
    void moveBalls();

    std::vector<BounceEffectItem> items;
    RgbaColor colorBackground = RgbaColor::black();
    float sizeBall = 5;
    float speed = 1;

private:
    RgbaColor ballColor(int64_t g) const;
};

}  // namespace Plendra
