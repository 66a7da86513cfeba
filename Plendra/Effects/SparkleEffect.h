#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Effects/ColorEffect.h"

namespace Plendra {

// The fixtures rest in the first colour step and flash in the others, each
// at its own moment of the loop, in a fixed order.
class SparkleEffect : public ColorEffect {
public:
    // Slots beyond the order table are not made.
    static constexpr int kMaxSlots = 512;

    explicit SparkleEffect(EffectEngine& engine);

    // Each start (a tap, a scene's next loop, the written show's scene) sparkles afresh: no
    // fade carries over from the pass before, so every loop is the written one.
    using ColorEffect::start;
    void start(double at) override;
    void setSize(float value) override;
    void updateFixtures(double t) override;
    const std::vector<EffectParameterName>& parameterNames() const override;
    void setColors(std::vector<ColorMix> colors) override;
    void refreshFixtureLayout() override;
    float loopDurationMillis() override;
    void setLoopDuration(float ms) override;

    void computeSparkle(size_t k, double timePoint);
    void fadeSparkle(size_t k, size_t slot);
    void prepareSparkles();

    double shiftTime = 2500;
    double totalLoopDuration = 0;
    double timePoint = 0;
    double color2Factor = 0;
    int colorIndex = 0;
    std::vector<ColorMix> sparkleColors;
    std::vector<std::vector<int64_t>> sparkleIndexes{std::vector<int64_t>{}};
    std::vector<int> randomSparklesToUse;
    std::vector<int> orderedRandomSparklesToUse;
    std::vector<int> sparkleRandomMap;
    int fixturesSize = 1;
    std::vector<double> featherValues;
    std::unordered_map<uint64_t, double> fixturesColor2Factor;
    bool fadingOut = false;
    bool shouldSparkle = false;
    double featherFact = 0;
    double shouldSparkleFactor = 0;

private:
    void buildSparkleOrder(size_t slots);
    void buildSparkleIndexes(size_t slots);
    void computeFeatherValues();
};

}  // namespace Plendra
