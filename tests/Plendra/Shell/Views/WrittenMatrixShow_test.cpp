#include "Effects/Views/QtMatrixPainterFactory.h"
#include "Plendra/Shell/WrittenShowOptions.h"

using namespace Plendra;
using namespace Plendra::DesignerPathTest;

namespace {

// The matrices drawn as the window draws them.
class WrittenMatrixShow : public WrittenShowOptions {
protected:
    WrittenMatrixShow() : WrittenShowOptions(QtMatrixPainterFactory::shared()) {}
};

// Every matrix effect (the picture one has no picture here) over an RGBW matrix and a matrix on the
// second universe, with the options that change its picture, and stacked over a colour effect.
TEST_F(WrittenMatrixShow, EveryMatrixSceneOnTheCardIsTheSceneAsPlayed) {
    const Tweak fast = faster(), reversed = turned(), others = moved();
    std::vector<SceneCase> cases;
    for (auto type :
         {EffectType::SWEEP_MATRIX, EffectType::BURST_MATRIX, EffectType::BUTTERFLY_MATRIX,
          EffectType::KNIGHTRIDER_MATRIX, EffectType::RANDOMFILL_MATRIX, EffectType::RAIN_MATRIX,
          EffectType::GRAPH_MATRIX, EffectType::BOUNCING_MATRIX, EffectType::FIRE_MATRIX}) {
        const std::string name(EffectTypes::name(type));
        cases.push_back({name + " RGBW", {{type, kRgbwMatrix, {}}}});
        cases.push_back({name + " second universe", {{type, kSecondMatrix, {}}}});
        cases.push_back({name + " fast", {{type, kRgbwMatrix, fast}}});
        cases.push_back({name + " reversed", {{type, kRgbwMatrix, reversed}}});
        cases.push_back({name + " options moved", {{type, kRgbwMatrix, others}}});
        cases.push_back({name + " over a strip", {{type, kStrip, {}}}});
    }
    cases.push_back({"Sweep ending over a Rainbow",
                     {{EffectType::RAINBOW, kStrip, {}},
                      {EffectType::SWEEP_MATRIX, kStrip, timed(0, 250, 0, 0)}}});
    cases.push_back({"Knightrider fading in over a Chaser",
                     {{EffectType::CHASER, kStrip, {}},
                      {EffectType::KNIGHTRIDER_MATRIX, kStrip, timed(0, 500, 200, 100)}}});
    expectWrittenAsPlayed(cases);
}

}  // namespace
