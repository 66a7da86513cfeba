/*
 * Checks the shared colour model and the screen model above it against a real store in a temporary
 * folder. Colours move between the current colour, the channel rows and the stored palette, while
 * the counting listeners show which screens hear of a change. A palette loaded from the store ends
 * with one blank entry, and that place, not its values, marks where a new colour goes. Tests that
 * look at what was stored load the palette again, since the list in memory does not prove it. Rows
 * have to be built before a test indexes them.
 */
#include <gtest/gtest.h>

#include "../Store/StoreTestSupport.h"
#include "Controls/ColorMixingScreenModel.h"
#include "CountedColourScreens.h"
#include "Ground/ColorMixChannel.h"
#include "Store/ColorMixingViewModel.h"
#include "Store/ProjectManager.h"
#include "Store/StoreEntities.h"

using namespace Plendra;

namespace {

// A store with one project, an area whose fixture has Red and Green channels,
// a layer with three colour steps, and the shared-model stand-in over it.
struct MixingFixture : ::testing::Test {
    // Members are built in this order and destroyed in reverse: the folder has to outlast the
    // database in it, and the store has to outlast the model that works on it.
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    ColorMixingViewModel model{pm};
    TessaroLayer* layer = nullptr;

    void SetUp() override {
        auto* area = pm.context().insert<TessaroArea>();
        auto* fixture = pm.context().insert<TessaroFixture>();
        // The lower-case "amber" is deliberate: the model's row is called "Amber", so this channel
        // must not make that row available.
        for (const char* name : {"Red", "Green", "amber"}) {
            auto* channel = pm.context().insert<Channel>();
            channel->setName(name);
            fixture->addChannelObject(channel);
        }
        area->addFixturesObject(fixture);
        pm.currentAreas = {area};
        layer = pm.context().insert<TessaroLayer>();
        pm.currentLayer = layer;
        // Positions 0 to 2 give the steps a known order, which the save test relies on when it
        // picks step 2.
        for (int i = 0; i < 3; ++i) {
            auto* step = pm.context().insert<TessaroColorMix>();
            step->setPosition(i);
            layer->addColorMixesObject(step);
        }
        pm.saveContext();
    }

    // Writes straight to the store, past the view model, so a model sees the colour only after its
    // next palette load.
    void storePalette(int slot, double red) {
        ColorMix c = ColorMix::rgb(red, 0, 0);
        pm.addColorMix(c, slot, true);
    }
};

TEST_F(MixingFixture, ChannelRowsFollowTheFixturesAndTheCurrentColour) {
    // The fourth argument is the dimmer, which comes back as 200 in the last row.
    model.currentColorMix = ColorMix::rgb(10, 20, 30, 200);
    model.currentColorMix.amber = 40;
    model.buildColorMixChannelCellModels();
    ASSERT_EQ(model.colorMixChannelCellModels.size(), 9u);
    const auto& rows = model.colorMixChannelCellModels;
    EXPECT_EQ(rows[0].channelName, "Red");
    EXPECT_EQ(rows[0].channelImageName, "red_channel_L");
    EXPECT_EQ(rows[0].channelValue, 10);
    EXPECT_TRUE(rows[0].channelAvailable);
    EXPECT_TRUE(rows[1].channelAvailable);
    // Row 2 has no matching channel in the fixture, yet it is still listed: a missing channel
    // marks the row unavailable and does not remove it.
    EXPECT_FALSE(rows[2].channelAvailable);
    EXPECT_EQ(rows[6].channelName, "Amber");
    EXPECT_EQ(rows[6].channelValue, 40);
    EXPECT_FALSE(rows[6].channelAvailable) << "names match exactly";
    EXPECT_EQ(rows[8].channelName, "Dimmer");
    EXPECT_EQ(rows[8].channelImageName, "dimmer_channel_L");
    EXPECT_EQ(rows[8].channelValue, 200);
}

TEST_F(MixingFixture, PaletteInSlotOrderThenTheBlank) {
    model.loadPaletteColors();
    // An empty palette still gives one entry, the blank, whose index of -1 says it has no slot.
    ASSERT_EQ(model.colorsMixesCreated.size(), 1u);
    EXPECT_EQ(model.colorsMixesCreated[0].index, -1);
    // Stored as slots 2, 0, 1 with reds 30, 10, 20, so reds of 10, 20, 30 after loading prove
    // sorting by slot and not by insertion.
    storePalette(2, 30);
    storePalette(0, 10);
    storePalette(1, 20);
    model.loadPaletteColors();
    ASSERT_EQ(model.colorsMixesCreated.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(model.colorsMixesCreated[size_t(i)].red, 10 * (i + 1));
        EXPECT_EQ(model.colorsMixesCreated[size_t(i)].index, i);
        EXPECT_EQ(model.colorsMixesCreated[size_t(i)].position, i);
    }
    EXPECT_TRUE(model.colorsMixesCreated[3] == ColorMix{});
    // The palette belongs to the store, not to a project.
    pm.currentAreas.clear();
    ColorMixingViewModel other{pm};
    other.loadPaletteColors();
    EXPECT_EQ(other.colorsMixesCreated.size(), 4u);
}

TEST_F(MixingFixture, ApplyAndRebuildTheCurrentColour) {
    model.buildColorMixChannelCellModels();
    // Without callbacks the fields still change.
    model.palletteColorSelected = ColorMix::rgb(1, 2, 3, 4);
    // Slot 5 is a marker: applying copies position and index along with the colour, and rebuilding
    // from the rows must clear both.
    model.palletteColorSelected.position = model.palletteColorSelected.index = 5;
    model.applyPaletteColor();
    EXPECT_EQ(model.currentColorMix.position, 5);
    // Attached after the first apply, so that call is not counted and the second one gives exactly
    // one repaint and one reload.
    PlendraTest::CountedMixingScreen shown(model);
    model.applyPaletteColor();
    EXPECT_EQ(shown.repaints, 1);
    EXPECT_EQ(shown.reloads, 1);
    // Row 2 follows the applied blue of 3, so applying also refreshes the row values built
    // earlier.
    EXPECT_EQ(model.colorMixChannelCellModels[2].channelValue, 3);
    EXPECT_EQ(model.currentColorMix.index, 5);
    model.colorMixChannelCellModels[0].channelValue = 99;
    // The way back, from rows to colour: red takes the edited 99 and the dimmer keeps 4. A colour
    // edited by hand no longer stands for a palette slot, so position and index return to -1.
    model.updateCurrentColorMixFromCells();
    EXPECT_EQ(shown.repaints, 2);
    EXPECT_EQ(model.currentColorMix.red, 99);
    EXPECT_EQ(model.currentColorMix.dimmer, 4);
    EXPECT_EQ(model.currentColorMix.position, -1);
    EXPECT_EQ(model.currentColorMix.index, -1);
}

TEST_F(MixingFixture, ScreenSlidersAndPalette) {
    ColorMixingScreenModel screen(model, nullptr);
    PlendraTest::CountedEffectColorPage page(model);
    screen.loaded();
    screen.willAppear(Idiom::Tablet);
    screen.didAppear();
    EXPECT_FALSE(screen.closeNeedsQuestion());
    screen.sliderMoved(0, 200);
    EXPECT_TRUE(screen.changesMade);
    EXPECT_EQ(model.currentColorMix.red, 200);
    EXPECT_EQ(page.updates, 1);
    screen.sliderMoved(42, 1);
    EXPECT_EQ(page.updates, 1) << "a row past the nine changes nothing";

    // 29 stored colours: tapping the blank stores the 30th, and the new last
    // entry at row 30 is the full palette's.
    for (int slot = 0; slot < 29; ++slot) storePalette(slot, slot + 1);
    // Appearing again reloads the palette, which the direct writes to the store left out of date:
    // 29 stored colours and the blank make 30.
    screen.willAppear(Idiom::Tablet);
    ASSERT_EQ(model.colorsMixesCreated.size(), 30u);
    // Entry 29 is the blank, so the tap stores the current colour there, red 200 from the slider,
    // and a new blank follows at 30.
    screen.paletteTapped(29);
    ASSERT_EQ(model.colorsMixesCreated.size(), 31u);
    EXPECT_EQ(model.colorsMixesCreated[29].red, 200);
    EXPECT_TRUE(screen.paletteFull(30));
    // With 30 colours stored the trailing entry is no longer a free place, so this tap must add
    // nothing.
    screen.paletteTapped(30);
    EXPECT_EQ(model.colorsMixesCreated.size(), 31u);
    screen.willAppear(Idiom::Tablet);
    EXPECT_EQ(model.colorsMixesCreated[29].red, 200) << "stored at once";

    // A stored colour picked: its values, not its place.
    screen.paletteTapped(4);
    // Slot 4 was stored with red 4 + 1 = 5. Position stays -1, so later edits are not tied to that
    // slot.
    EXPECT_EQ(model.currentColorMix.red, 5);
    EXPECT_EQ(model.currentColorMix.position, -1);
    EXPECT_EQ(model.colorMixChannelCellModels[0].channelValue, 5);

    // A long press replaces the colour in its slot.
    model.currentColorMix = ColorMix::rgb(0, 77, 0);
    screen.storeCurrentColor(3);
    screen.willAppear(Idiom::Tablet);
    EXPECT_EQ(model.colorsMixesCreated[3].green, 77);
    EXPECT_EQ(model.colorsMixesCreated[3].index, 3);
    // Still 30 colours and the blank: storing into a used slot replaces its colour and does not
    // insert one.
    EXPECT_EQ(model.colorsMixesCreated.size(), 31u);

    ColorMixingScreenModel phone(model, nullptr);
    phone.willAppear(Idiom::Phone);
    // The limit depends on the idiom passed on appearing: entry 12 is already past the end on a
    // phone, while the tablet above went on to 30.
    EXPECT_EQ(phone.maximumNumberOfPalletteColors, 12);
    EXPECT_TRUE(phone.paletteFull(12));
}

// A black stored colour is a colour like any other: only the last entry is the
// place for a new one.
TEST_F(MixingFixture, BlackPaletteColourIsPickedNotOverwritten) {
    ColorMixingScreenModel screen(model, nullptr);
    screen.loaded();
    // This colour has the same values as the blank, so only its place in the list can tell the two
    // apart.
    pm.addColorMix(ColorMix{}, 0, true);
    storePalette(1, 90);
    screen.willAppear(Idiom::Tablet);
    model.currentColorMix = ColorMix::rgb(50, 50, 50);
    screen.paletteTapped(0);
    EXPECT_EQ(model.currentColorMix.red, 0);
    // The reload shows what the store holds: had the tap been taken for the blank, slot 0 would
    // now have red 50.
    screen.willAppear(Idiom::Tablet);
    EXPECT_EQ(model.colorsMixesCreated[0].red, 0);
    EXPECT_EQ(model.colorsMixesCreated.size(), 3u);
}

// Save writes into the step the effect colour editor selected, not always the first.
TEST_F(MixingFixture, SaveWritesTheSelectedStep) {
    int applied = 0;
    ColorMixingScreenModel screen(model, [&] { ++applied; });
    PlendraTest::CountedSliderColor slider(model);
    // Steps count from 0, so this is the last of the three; step 0 is checked below to have kept
    // its red of 0.
    screen.selectedColorStep = 2;
    model.currentColorMix = ColorMix::rgb(1, 2, 3);
    screen.save();
    auto steps = pm.colorMixesOfCurrentLayer();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[2]->red(), 1);
    EXPECT_EQ(steps[2]->blue(), 3);
    EXPECT_EQ(steps[0]->red(), 0);
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(slider.moves, 1);
}

}  // namespace
