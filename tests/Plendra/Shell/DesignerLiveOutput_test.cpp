#include <chrono>
#include <thread>

#include "Plendra/Shell/DesignerPath.h"

using namespace Plendra;
using namespace Plendra::DesignerPathTest;
using C = CHANNEL_TYPE;

namespace {

using DesignerLiveOutput = DesignerPath;

// Four RGB fixtures added on a first start and a Basic layer (red) over them, played while
// the canvas shows the scene colours: with the DMX clock running the device takes frames whose
// fixture channels hold the red, and the fixtures' views show it.
TEST_F(DesignerLiveOutput, TheClockCarriesTheLayersColourToTheDeviceAndTheCanvas) {
    playRedLive();
    if (HasFailure()) return;
    // Six universes every 40 ms: about 60 frames in 400 ms. The pace has tests of its own; a
    // loaded host may take longer to carry them.
    const size_t before = emulator->records("dmx").size();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (emulator->records("dmx").size() - before < 36u &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(emulator->records("dmx").size() - before, 36u);
    for (const auto& entry : engine.fixtureModel.fixturesDictionary) {
        // Read under the lock the tick writes it under.
        const RgbaColor shown = engine.effectLock.sync([&] { return entry.view->effectColor; });
        EXPECT_GT(shown.red, 0.9);
        EXPECT_LT(shown.green, 0.1);
        EXPECT_LT(shown.blue, 0.1);
    }
}

}  // namespace

// Adds of two new types in a row on a first start (their files written and loaded one after
// the other), then a 10 x 17 matrix: every stored fixture is in the area and every cell of
// the canvas has its library fixture.
TEST_F(DesignerLiveOutput, EveryAddOnAFirstStartLeavesItsFixturesInTheArea) {
    addFixtures(AddFixtureType::COLOUR, {C::RED, C::GREEN, C::BLUE}, 4);
    ASSERT_TRUE(waitForAdds(1));
    addFixtures(AddFixtureType::COLOUR, {C::RED, C::GREEN, C::BLUE, C::WHITE}, 2);
    ASSERT_TRUE(waitForAdds(2));
    addFixtures(AddFixtureType::MATRIX, {C::RED, C::GREEN, C::BLUE}, 1, 10, 17);
    ASSERT_TRUE(waitForAdds(3));
    main->sync([&] {
        ASSERT_EQ(pm.allFixturesOfCurrentAreas().size(), 7u);
        // The rows as sqlite3 reads them: each with its area.
        EXPECT_EQ(
            StoreTest::sql(pm.storePath(), "SELECT COUNT(*), COUNT(area) FROM TessaroFixture;"),
            "7|7\n");
        size_t cells = 0;
        for (const auto& entry : engine.fixtureModel.fixturesDictionary)
            for (const auto& cell : entry.view->effectViews()) {
                ++cells;
                EXPECT_TRUE(engine.manager().sdkFixtureOfView(cell.get()));
            }
        EXPECT_EQ(cells, 4u + 2u + 170u);
    });
}
