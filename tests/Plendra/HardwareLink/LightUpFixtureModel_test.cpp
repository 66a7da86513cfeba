#include "HardwareLink/LightUpFixtureModel.h"

#include "../Effects/EffectTestSupport.h"
#include "Stage/FixtureModel.h"
#include "Stage/FixtureViewModel.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFixture.h"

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

    // The canvas the area gate looks a view's stored fixture up in.
    FixtureModel canvas;
};

TEST_F(LightUpFixtureModelTest, AMatrixLightsAsARampAndItsCellsShowWhite) {
    LightUpFixtureModel model(*engine, canvas, pm);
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
    LightUpFixtureModel model(*engine, canvas, pm);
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

// With the first current area current a fixture of any area lights; with another one only
// that area's fixtures do, and a view outside it is not switched off either. A view the canvas
// does not hold has no area: it passes only while no area is current.
TEST_F(LightUpFixtureModelTest, OnlyTheCurrentAreaLightsUnlessItIsTheFirst) {
    pm.createProject("Hall");
    pm.addArea("Balcony", 1);
    ASSERT_EQ(pm.currentAreas.size(), 2u);
    LightUpFixtureModel model(*engine, canvas, pm);
    auto view = addFixture(0);
    auto* stored = pm.context().insert<TessaroFixture>();
    canvas.fixturesDictionary.push_back({view, FixtureViewModel::handleOf(stored)});

    constexpr int none = -1;
    struct Case {
        int current, fixtureArea;  // none: no current area / the view is not on the canvas
        int lit;
    } cases[] = {
        {0, 1, 255}, {1, 0, 0}, {1, 1, 255}, {1, none, 0}, {none, none, 255}, {none, 1, 0},
    };
    for (const auto& c : cases) {
        engine->dmxBuffers.buffer(0)->clear();
        model.baseEffect->mFixtures.clear();
        pm.currentArea = c.current == none ? nullptr : pm.currentAreas[size_t(c.current)];
        canvas.fixturesDictionary.back().view =
            c.fixtureArea == none ? TessaroTouchMoveView::make() : view;
        if (c.fixtureArea != none) stored->setArea(pm.currentAreas[size_t(c.fixtureArea)]);
        model.litFixtureView = view;
        model.totalSubViews = 1;
        model.lightUpFixture();
        EXPECT_EQ(dmx(0), c.lit) << c.current << " " << c.fixtureArea;
        // Lit by the first area, then outside the current one: it stays lit.
        model.baseEffect->mFixtures = {fixtures.back()};
        model.unlitFixtureView = view;
        model.unlightFixture();
        EXPECT_EQ(model.baseEffect->mFixtures.size(), c.lit ? 0u : 1u)
            << c.current << " " << c.fixtureArea;
    }
}

}  // namespace
}  // namespace PlendraTest
