#include "Plendra/Shell/WrittenShowOptions.h"

using namespace Plendra;
using namespace Plendra::DesignerPathTest;

namespace {

// The colour effects over fixtures of every letter on both universes and over a strip's cells,
// with their options and stacked.
TEST_F(WrittenShowOptions, EveryColourSceneOnTheCardIsTheSceneAsPlayed) {
    const Tweak fast = faster(), reversed = turned();
    const Tweak effectFades = [](TessaroLayer& l) {
        l.setEffectFadeIn(60);
        l.setEffectFadeOut(60);
    };
    std::vector<SceneCase> cases;
    for (auto type : {EffectType::BASIC, EffectType::CHASER, EffectType::RAINBOW,
                      EffectType::SPARKLER, EffectType::CURVE}) {
        cases.push_back({std::string(EffectTypes::name(type)), {{type, kColourFixtures, {}}}});
        cases.push_back(
            {std::string(EffectTypes::name(type)) + " fast", {{type, kColourFixtures, fast}}});
        cases.push_back({std::string(EffectTypes::name(type)) + " reversed",
                         {{type, kColourFixtures, reversed}}});
        cases.push_back(
            {std::string(EffectTypes::name(type)) + " over a strip", {{type, kStrip, {}}}});
    }
    cases.push_back({"Sparkler faded", {{EffectType::SPARKLER, kColourFixtures, effectFades}}});
    cases.push_back({"Chaser fading in over a Rainbow",
                     {{EffectType::RAINBOW, kColourFixtures, {}},
                      {EffectType::CHASER, kColourFixtures, timed(0, 500, 300, 100)}}});
    cases.push_back({"Chaser ending over a Rainbow",
                     {{EffectType::RAINBOW, kColourFixtures, {}},
                      {EffectType::CHASER, kColourFixtures, timed(0, 250, 0, 0)}}});
    cases.push_back({"Chaser starting late over a Basic",
                     {{EffectType::BASIC, kColourFixtures, {}},
                      {EffectType::CHASER, kColourFixtures, timed(150, 500, 50, 50)}}});
    cases.push_back({"Curve over part of a Sparkler",
                     {{EffectType::SPARKLER, kColourFixtures, {}},
                      {EffectType::CURVE, kSecondRgb, timed(0, 500, 100, 0)}}});
    expectWrittenAsPlayed(cases);
}

}  // namespace
