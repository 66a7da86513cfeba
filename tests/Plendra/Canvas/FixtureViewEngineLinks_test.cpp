#include "Canvas/FixtureViewEngineLinks.h"

#include "../Effects/EffectTestSupport.h"
#include "../Store/StoreTestSupport.h"
#include "HardwareLink/LightUpFixtureModel.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFixture.h"

namespace PlendraTest {
namespace {

// A picked view lights its real fixture while lighting may change, and only in
// the current area, unless the current area is the first, which shows every fixture.
TEST_F(EffectTest, PickedFixturesLightUpInTheirAreaOnly) {
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    pm.createProject("Hall");
    pm.addArea("Balcony", 1);
    ASSERT_EQ(pm.currentAreas.size(), 2u);
    LightUpFixtureModel light(*engine, engine->fixtureModel, pm);

    auto view = addFixture(0);
    auto* stored = pm.context().insert<TessaroFixture>();
    stored->setArea(pm.currentAreas[0]);
    engine->fixtureModel.fixturesDictionary.back().storedFixture =
        FixtureViewModel::handleOf(stored);

    struct Case {
        bool canUpdate;
        size_t currentArea, fixtureArea;
        int lit;
    } cases[] = {
        {false, 0, 0, 0},   // lighting held: nothing
        {true, 0, 1, 255},  // the first area covers every fixture
        {true, 1, 0, 0},    // another area's fixture stays dark
        {true, 1, 1, 255},
    };
    for (const auto& c : cases) {
        engine->dmxBuffers.buffer(0)->clear();
        light.canUpdateLighting = c.canUpdate;
        pm.currentArea = pm.currentAreas[c.currentArea];
        stored->setArea(pm.currentAreas[c.fixtureArea]);
        lightUpFixtureView(light, *view, true);
        EXPECT_EQ(dmx(0), c.lit) << c.canUpdate << c.currentArea << c.fixtureArea;
        if (c.lit) {
            EXPECT_EQ(light.litFixtureView, view);
            lightUpFixtureView(light, *view, false);
            EXPECT_TRUE(light.baseEffect->mFixtures.empty());
        }
    }
}

}  // namespace
}  // namespace PlendraTest
