#include <optional>

#include "Plendra/Shell/PlayedShow.h"

using namespace Plendra;
using namespace Plendra::DesignerPathTest;
using C = CHANNEL_TYPE;

namespace {

// Scenes of the first area and of Zone 1 played together on the play and write screen, over
// fixtures of Zone 1 that a Basic layer of the first area holds too: the area of the scene
// tapped last drives them, as it drives the first area's own fixture.
class PlayedAreaMoves : public PlayedShow {
protected:
    void SetUp() override {
        PlayedShow::SetUp();
        own = addFixtures(AddFixtureType::COLOUR, {C::RED, C::GREEN, C::BLUE}, 2);
        main->sync([&] { pm.addArea("Zone 1", 0); });
        made = addFixtures(AddFixtureType::COLOUR, {C::RED, C::GREEN, C::BLUE}, 1);
        ASSERT_EQ(own.size(), 2u);
        ASSERT_EQ(made.size(), 1u);
    }

    // Zone 1's Rainbow tapped, then the first area's Basic: the channels of each fixture.
    std::vector<std::vector<int>> playZoneThenFirst(const std::vector<TessaroFixture*>& fixtures) {
        openPlayWrite();
        main->sync([&] {
            model.selectScene(0, 1, false);
            model.selectScene(0, 0, false);
            engine.timeViewModel.invalidateTimer();
        });
        const auto frame = runFrames(3).back();
        std::vector<std::vector<int>> out;
        for (auto* f : fixtures) {
            std::vector<int> rgb;
            for (int k = 0; k < 3; ++k) rgb.push_back(frame.at(size_t(f->address()) + size_t(k)));
            out.push_back(rgb);
        }
        return out;
    }

    std::vector<TessaroFixture*> own, made;
};

TEST_F(PlayedAreaMoves, TheLastTappedAreaDrivesFixturesMadeInOrMovedToAnotherArea) {
    auto* moved = own[1];
    moveToArea({moved}, 1);
    addScene(0, "Basic", EffectType::BASIC, {own[0], moved, made[0]});
    addScene(1, "Zone Rainbow", EffectType::RAINBOW, {moved, made[0]});
    const auto rgb = playZoneThenFirst({own[0], moved, made[0]});
    ASSERT_NE(rgb[0], (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(rgb[1], rgb[0]) << "the fixture moved out of the first area";
    EXPECT_EQ(rgb[2], rgb[0]) << "the fixture made in Zone 1";
}

}  // namespace
