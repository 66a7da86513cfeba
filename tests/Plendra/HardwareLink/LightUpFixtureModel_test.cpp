#include "HardwareLink/LightUpFixtureModel.h"

#include "../Effects/EffectTestSupport.h"

namespace PlendraTest {
namespace {

class LightUpFixtureModelTest : public EffectTest {
protected:
    // A matrix fixture whose cells are fixtures of red, green, blue at 0, 3, 6 …
    TessaroTouchMoveView::Ref matrix(int cells) {
        auto view = TessaroTouchMoveView::make(TessaroTouchMoveShape::Matrix);
        std::vector<TessaroTouchMoveView::Ref> subs;
        for (int i = 0; i < cells; ++i) subs.push_back(addFixture(i * 3));
        view->setCells(subs);
        return view;
    }
};

TEST_F(LightUpFixtureModelTest, AMatrixLightsAsARampAndItsCellsShowWhite) {
    LightUpFixtureModel model(*engine);
    auto view = matrix(4);
    model.litFixtureView = view;
    model.totalSubViews = view->matrixSubTotal;
    model.lightUpFixture();
    const int levels[] = {255, 170, 85, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rgbAt(i * 3), std::vector<int>(3, levels[i])) << "cell " << i;
        EXPECT_EQ(view->effectViews()[size_t(i)]->effectColor, RgbaColor::white());
    }
    EXPECT_EQ(engine->showData.fixtureLoadedCount, 0) << "light-up loads nothing for generation";
}

TEST_F(LightUpFixtureModelTest, ASingleFixtureIsFullAndSwitchingOffLeavesNothingBehind) {
    LightUpFixtureModel model(*engine);
    auto view = addFixture(0);
    model.litFixtureView = view;
    model.totalSubViews = 1;
    model.lightUpFixture();
    model.lightUpFixture();
    EXPECT_EQ(rgbAt(0), std::vector<int>(3, 255));
    EXPECT_EQ(model.baseEffect->mFixtures.size(), 1u);
    model.unlitFixtureView = view;
    model.unlightFixture();
    EXPECT_TRUE(model.baseEffect->mFixtures.empty());
}

TEST_F(LightUpFixtureModelTest, OnlyTheCurrentAreaLightsUnlessItIsTheFirst) {
    LightUpFixtureModel model(*engine);
    auto view = addFixture(0);
    auto first = std::make_shared<int>(0);
    auto mine = std::make_shared<int>(1);
    auto other = std::make_shared<int>(2);
    manager().firstCurrentArea = first;
    model.areaOfView = [&](const TessaroTouchMoveView&) { return EffectArea(mine); };
    model.litFixtureView = view;
    model.currentArea = other;
    model.lightUpFixture();
    EXPECT_EQ(dmx(0), 0);
    model.currentArea = first;
    model.lightUpFixture();
    EXPECT_EQ(dmx(0), 255);
    engine->dmxBuffers.buffer(0)->clear();
    model.currentArea = mine;
    model.lightUpFixture();
    EXPECT_EQ(dmx(0), 255);
}

}  // namespace
}  // namespace PlendraTest
