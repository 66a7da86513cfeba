#pragma once

#include <array>

#include "Effects/MatrixEffect.h"

namespace Plendra {

struct Flame {
    int64_t centerX = 0;
    float proportion = 0;
};

// Fire in a grid of heat values: flames heat a hidden source row, the heat
// rises a row per step while it spreads and cools, and a palette of the first
// four colour steps turns heat into colour.
class FireMatrixEffect : public MatrixEffect {
public:
    static constexpr int64_t fireBitsArrayWidth = 100;
    static constexpr int64_t fireBitsArrayHeight = 102;

    explicit FireMatrixEffect(EffectEngine& engine);

    const std::vector<EffectParameterName>& parameterNames() const override;
    void setParameter(EffectParameterName name, int value) override;
    void colorsChanged() override { buildPalette(); }
    void drawFrame(double elapsedMillis, float loopProportion) override;
    virtual void advanceFire(float dt);
    virtual void updateFlames(float dt);
    virtual void createFlames();
    virtual void buildPalette();
    virtual void resetFire();

    int& heat(int64_t row, int64_t column) {
        return fireBits[size_t(row * fireBitsArrayWidth + column)];
    }

    std::array<RgbaColor, 256> paletteColor;
    std::vector<int> fireBits;
    double paletteStopPosition1 = 0.25;
    double paletteStopPosition2 = 0.5;
    float minFlameDurationMillis = 100;
    float maxFlameDurationMillis = 1000;
    float minUpdateTimeMillis = 20;
    float maxUpdateTimeMillis = 60;
    float minFlameWidthProportion = 0.02f;
    float maxFlameWidthProportion = 0.2f;
    std::vector<Flame> flameArray;
    size_t flamesInUseCount = 0;
    float flameWidthPixel = 0;
    float flameProportionPerMillis = 0;
    float minTickIntervalMillis = 0;
    bool firstTick = true;
    double lastTickEffectTimeMillis = 0;
    float flameProportion = 0.5f;
    float widthProportion = 0.7f;
    bool isCreatingLines = false;

private:
    int64_t randomColumn();
    float randomAge();
};

}  // namespace Plendra
