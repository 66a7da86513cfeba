#pragma once

#include "Effects/MatrixEffect.h"
#include "Ground/CanvasGeometry.h"

namespace Plendra {

struct RainParticle {
    CanvasPoint pos;
    RgbaColor color;
};

// Drops of the colour steps after the first fall through the matrix once per
// loop over the first colour, each with a fading trail.
class RainMatrixEffect : public MatrixEffect {
public:
    // What the editor's 0..100 can ask for.
    static constexpr int64_t kMaxDrops = 100;

    explicit RainMatrixEffect(EffectEngine& engine);

    const std::vector<EffectParameterName>& parameterNames() const override;
    void setParameter(EffectParameterName name, int value) override;
    void colorsChanged() override;
    void drawFrame(double elapsedMillis, float loopProportion) override;
    virtual void createDrops();
    virtual void recolorDrops();

    std::vector<RainParticle> dropList;
    RgbaColor backgroundColor = RgbaColor::black();
    float heightDrop = 1;
    float widthDrop = 1;
    float trailDrop = 2;

private:
    RgbaColor randomDropColor();
};

}  // namespace Plendra
