#include "Plendra/Shell/WrittenShowOptions.h"

using namespace Plendra;
using namespace Plendra::DesignerPathTest;

namespace {

// The colour effects over fixtures of every letter on both universes and over a strip's cells,
// with their options and stacked.
TEST_F(WrittenShowOptions, EveryColourSceneOnTheCardIsTheSceneAsPlayed) {
    const Tweak fast = faster(), reversed = turned(), others = moved();
    const Tweak effectFades = [](TessaroLayer& l) {
        l.setEffectFadeIn(60);
        l.setEffectFadeOut(60);
    };
    std::vector<SceneCase> cases;
    for (auto type : {EffectType::BASIC, EffectType::CHASER, EffectType::RAINBOW,
                      EffectType::SPARKLER, EffectType::CURVE}) {
        const std::string name(EffectTypes::name(type));
        cases.push_back({name, {{type, kColourFixtures, {}}}});
        cases.push_back({name + " fast", {{type, kColourFixtures, fast}}});
        cases.push_back({name + " reversed", {{type, kColourFixtures, reversed}}});
        cases.push_back({name + " options moved", {{type, kColourFixtures, others}}});
        cases.push_back({name + " over a strip", {{type, kStrip, {}}}});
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
    cases.push_back({"Chaser ending beside a Rainbow",
                     {{EffectType::RAINBOW, kStrip, {}},
                      {EffectType::CHASER, kColourFixtures, timed(0, 250, 0, 0)}}});
    cases.push_back({"Basic starting late beside a Rainbow",
                     {{EffectType::RAINBOW, kStrip, {}},
                      {EffectType::BASIC, kColourFixtures, timed(200, 500, 0, 0)}}});
    // Its end between two steps: a layer ending on a step is written dark at that step, where
    // the window still plays it.
    cases.push_back({"Basic between two ends beside a Curve",
                     {{EffectType::CURVE, kStrip, {}},
                      {EffectType::BASIC, kColourFixtures, timed(100, 290, 0, 0)}}});
    cases.push_back({"Three layers blended by their fades",
                     {{EffectType::RAINBOW, kColourFixtures, {}},
                      {EffectType::CHASER, kColourFixtures, timed(0, 500, 200, 200)},
                      {EffectType::SPARKLER, kColourFixtures, timed(50, 450, 150, 150)}}});
    // A hundred and sixteen cells alike, frame after frame: the window's steady runs.
    cases.push_back({"Basic over a matrix", {{EffectType::BASIC, kFiller, {}}}});
    cases.push_back(
        {"Basic fading in over a matrix", {{EffectType::BASIC, kFiller, timed(0, 500, 250, 100)}}});
    cases.push_back({"Basic under a Chaser over a matrix",
                     {{EffectType::BASIC, kFiller, {}},
                      {EffectType::CHASER, kFiller, timed(100, 400, 100, 100)}}});
    cases.push_back({"Rainbow over a matrix", {{EffectType::RAINBOW, kFiller, others}}});
    cases.push_back({"Basic fading in over a fast Chaser",
                     {{EffectType::CHASER, kColourFixtures, fast},
                      {EffectType::BASIC, kColourFixtures, timed(0, 500, 500, 0)}}});
    cases.push_back({"Basic fading in over a Sparkler",
                     {{EffectType::SPARKLER, kColourFixtures, {}},
                      {EffectType::BASIC, kColourFixtures, timed(0, 500, 500, 0)}}});
    cases.push_back({"Rainbow starting late alone",
                     {{EffectType::RAINBOW, kColourFixtures, timed(100, 600, 0, 0)}},
                     150});
    cases.push_back({"Chaser longer than five seconds",
                     {{EffectType::CHASER, kColourFixtures, timed(0, 700, 0, 150)}},
                     175});
    cases.push_back({"Sparkler shorter than a second",
                     {{EffectType::SPARKLER, kColourFixtures, timed(0, 90, 0, 0)}},
                     23});
    expectWrittenAsPlayed(cases);
}

}  // namespace

namespace {

// A project brought in with an RGBW fixture at the first universe's last channel: the window
// sends its red alone there, the universe holding no more; the card must not put its green,
// blue and white on the second universe's first channels, another fixture's.
TEST_F(WrittenShowOptions, AFixturePastItsUniversesEndIsWrittenAsPlayed) {
    main->sync([&] {
        TessaroFixture* stored = sets[kRgbw].front();
        for (auto* f : sets[kRgbw])
            if (f->address() > stored->address()) stored = f;
        for (const auto& f : Tarnwick::Fixture::getFixtures())
            if (f->getUniverse() == 0 && f->getAddress() == stored->address()) f->setAddress(511);
        stored->setAddress(511);
        pm.saveContext();
    });
    expectWrittenAsPlayed({{"Rainbow past the end", {{EffectType::RAINBOW, kRgbw, {}}}}});
}

}  // namespace
