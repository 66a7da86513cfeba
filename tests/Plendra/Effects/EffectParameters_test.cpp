/*
 * These tests pin how an effect parameter travels from its text key to an enum value, then through
 * an effect's setters into the engine's current layer, and back out as a stored number. The effect
 * and the layer keep separate copies with different ranges, so several tests compare both. The
 * tests set currentLayer before building or querying, because the setters and reads go through it;
 * a null layer selects defaults.
 */
#include <cmath>

#include "EffectTestSupport.h"
#include "Ground/EffectParameterName.h"

namespace PlendraTest {
namespace {

using EffectParametersTest = EffectTest;

TEST(EffectParameterNameTest, TextsAreExactKeys) {
    EXPECT_EQ(effectParameterFromText("Change Direction"), EffectParameterName::ChangeDirection);
    EXPECT_EQ(effectParameterFromText("Random"), EffectParameterName::RandomPhasing);
    EXPECT_EQ(effectParameterFromText("Start-up"), EffectParameterName::StartUp);
    EXPECT_FALSE(effectParameterFromText("change direction"));
    EXPECT_FALSE(effectParameterFromText("Random phasing"));
    EXPECT_FALSE(effectParameterFromText(""));
    // The round trip relies on the enumerators running from 0 to kEffectParameterCount - 1 without
    // gaps, and on no two sharing a text.
    for (int i = 0; i < kEffectParameterCount; ++i) {
        auto name = static_cast<EffectParameterName>(i);
        EXPECT_EQ(effectParameterFromText(effectParameterText(name)), name);
    }
}

TEST_F(EffectParametersTest, SettersWriteTheCurrentLayer) {
    auto l = layer(2, 1, {});
    engine->currentLayer = l;
    ColorEffect effect(*engine);
    effect.setParameter(EffectParameterName::Fade, 50);
    EXPECT_FLOAT_EQ(effect.mSignal->mFade, 0.5f);
    EXPECT_EQ(l->fade, 50);
    // A negative fade survives in the effect as -20 / 100 = -0.2, while the layer stores 0.
    effect.setParameter(EffectParameterName::FadeIn, -20);
    EXPECT_DOUBLE_EQ(effect.fadeIn, -0.2);
    EXPECT_EQ(l->effectFadeIn, 0);
    effect.setParameter(EffectParameterName::Width, 40000);
    EXPECT_EQ(effect.width, 40000);
    EXPECT_EQ(l->width, 32767) << "wider values saturate";
    effect.setParameter(EffectParameterName::Size, 30);
    EXPECT_FLOAT_EQ(effect.mSignal->mSize, 30);
    EXPECT_EQ(l->size, 30);
}

TEST_F(EffectParametersTest, TimeChangesNothingButRunsTheHandler) {
    auto l = layer(2, 1, {});
    engine->currentLayer = l;
    ColorEffect effect(*engine);
    CountedColorChanges handled(*engine);
    // A copy of the values, not of the pointer: comparing the layer with itself would always pass.
    const auto before = *l;
    effect.setParameter(EffectParameterName::Time, 77);
    EXPECT_EQ(handled.count, 1);
    EXPECT_EQ(l->speedPercent, before.speedPercent);
    EXPECT_EQ(l->size, before.size);
}

TEST_F(EffectParametersTest, SpeedIsClamped) {
    auto l = layer(2, 1, {});
    engine->currentLayer = l;
    ColorEffect effect(*engine);
    effect.setSpeedPercent(0);
    EXPECT_EQ(l->speedPercent, 1);
    EXPECT_DOUBLE_EQ(effect.speedProportion, 0.01);
    effect.setSpeedPercent(250);
    EXPECT_EQ(l->speedPercent, 100);
    // NaN fails every comparison, so an ordinary clamp could let it through; here it must land on
    // the lower bound.
    effect.setSpeedPercent(std::nan(""));
    EXPECT_EQ(l->speedPercent, 1);
}

// Worked examples: 5000 / (−4800 × 0.01^⅓ + 5000) = 1.26; (300 − 1) × 0.98⁴ + 1 = 276.8.
TEST_F(EffectParametersTest, NumberOfLoopsCurve) {
    struct Row {
        float duration;
        double speed;
        int loops;
    };
    // Fractions are dropped: 150 / 200 = 0.75 gives 0 and 276.8 gives 276. Speeds 49 and 50 lie on
    // either side of a change of formula, so at 60000 the count falls from 276 to 12.
    const Row rows[] = {{5000, 1, 1},      {5000, 100, 25},        {150, 50, 0},
                        {150, 100, 0},     {60000, 49, 276},       {60000, 50, 12},
                        {60000, 100, 300}, {std::nanf(""), 50, 0}, {-100, 50, 0}};
    for (const auto& row : rows) {
        auto l = layer(2, 1, {});
        l->duration = row.duration;
        engine->currentLayer = l;
        ColorEffect effect(*engine);
        effect.setSpeedPercent(row.speed);
        EXPECT_EQ(effect.computeNumberOfLoops(), row.loops) << row.duration << " " << row.speed;
    }
    engine->currentLayer = nullptr;
    ColorEffect effect(*engine);
    // Set directly, as a proportion: 5000 / (5000 - 4800) = 25.
    effect.speedProportion = 1;
    EXPECT_EQ(effect.computeNumberOfLoops(), 25) << "a 5000 ms layer without a current layer";
}

TEST_F(EffectParametersTest, StoredValuesWithoutALayerHaveDefaults) {
    engine->currentLayer = nullptr;
    EXPECT_EQ(engine->currentLayerParameterValue(EffectParameterName::Duration), 1000);
    EXPECT_EQ(engine->currentLayerParameterValue(EffectParameterName::Speed), 20);
    EXPECT_EQ(engine->currentLayerParameterValue(EffectParameterName::Size), 0);
    auto l = layer(2, 1, {});
    l->duration = 70000.7f;
    l->size = 12;
    engine->currentLayer = l;
    // The duration loses its fraction and keeps its low 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(engine->currentLayerParameterValue(EffectParameterName::Duration),
              static_cast<int16_t>(70000 & 0xFFFF));
    EXPECT_EQ(engine->currentLayerParameterValue(EffectParameterName::Time), 0);
    EXPECT_EQ(engine->currentLayerParameterValue(EffectParameterName::Size), 12);
    // Converting NaN to an integer is undefined in C++, so the read has to handle it before the
    // cast.
    l->duration = std::nanf("");
    EXPECT_EQ(engine->currentLayerParameterValue(EffectParameterName::Duration), 0);
}

}  // namespace
}  // namespace PlendraTest
