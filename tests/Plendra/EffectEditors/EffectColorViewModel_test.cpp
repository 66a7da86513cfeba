/*
 * Checks that edits to the colour steps of the current layer land both in the cells the view model
 * shows and in the colour mixes the store holds. The fixture opens a ProjectManager on a store in
 * a temporary folder and gives its current layer one red step at dimmer 128. The tests then build
 * a view model over that manager, which fills its cells on construction, so layer and steps have
 * to be in place before it. Stored values are read back through the manager, shown ones from the
 * cell list.
 */
#include "EffectEditors/EffectColorViewModel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Plendra/Store/StoreTestSupport.h"
#include "Store/ProjectManager.h"
#include "Store/StoreEntities.h"

namespace {

using namespace Plendra;

class ColorStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        pm.currentLayer = pm.context().insert<TessaroLayer>();
        addStep(ColorMix::rgb(255, 0, 0, 128));
    }
    void addStep(const ColorMix& color) {
        // The update addresses the mix just appended, at size() - 1, so it has to come second; on
        // an empty list that index would wrap around.
        pm.addColorMixToCurrentLayer(color);
        pm.updateColorMix(color, pm.colorMixesOfCurrentLayer().size() - 1);
    }
    ColorMix stored(size_t k) { return colorOf(*pm.colorMixesOfCurrentLayer()[k]); }

    // Declared before pm because members are built in order and destroyed in reverse: the folder
    // exists before the store file is opened and outlives the manager.
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
};

TEST_F(ColorStepsTest, AddingCopiesTheLastStepAtFullDimmer) {
    EffectColorViewModel steps(&pm);
    // Marked before the rebuild, so that the cleared mark further down can only come from
    // addColorCell.
    pm.currentLayer->setIsFavorite(true);
    steps.reloadColorCells();
    EXPECT_TRUE(pm.currentLayer->isFavorite());  // a rebuild keeps the mark
    ASSERT_TRUE(steps.addColorCell());
    ASSERT_EQ(steps.colorCellViewModelList.size(), 2u);
    EXPECT_EQ(steps.colorCellViewModelList[1].colorMix.red, 255);
    // The step copied from is stored at dimmer 128, so 255 shows that the copy takes the colour
    // but not the dimmer.
    EXPECT_EQ(steps.colorCellViewModelList[1].colorMix.dimmer, 255);
    ASSERT_EQ(pm.colorMixesOfCurrentLayer().size(), 2u);
    EXPECT_EQ(pm.colorMixesOfCurrentLayer()[1]->position(), 1);
    EXPECT_FALSE(pm.currentLayer->isFavorite());
    // The stored step is the shown one, so a rebuild reads it back at full dimmer.
    EXPECT_EQ(stored(1).dimmer, 255);
    steps.reloadColorCells();
    EXPECT_EQ(steps.colorCellViewModelList[1].colorMix.dimmer, 255);
}

TEST_F(ColorStepsTest, AnEmptyListRefusesToAdd) {
    pm.currentLayer = nullptr;
    EffectColorViewModel steps(&pm);
    EXPECT_TRUE(steps.colorCellViewModelList.empty());
    EXPECT_FALSE(steps.addColorCell());
    // Neither call has a cell or layer to work on; the test only asks that both return.
    steps.deleteColorCell(0);
    steps.setChannelValue(0, CHANNEL_TYPE::RED, 1);
}

// A layer imported without colour steps still takes one from the add button.
TEST_F(ColorStepsTest, ALayerWithoutStepsTakesTheDefaultColourFirst) {
    // Replaces the layer from SetUp, which already has a red step, with one that has none to copy.
    pm.currentLayer = pm.context().insert<TessaroLayer>();
    // Dimmer 90 tells the two sources apart: green and blue must arrive as given, while the dimmer
    // still has to become 255.
    pm.defaultColorMix = ColorMix::rgb(0, 40, 200, 90);
    EffectColorViewModel steps(&pm);
    ASSERT_TRUE(steps.colorCellViewModelList.empty());
    ASSERT_TRUE(steps.addColorCell());
    ASSERT_EQ(steps.colorCellViewModelList.size(), 1u);
    ASSERT_EQ(pm.colorMixesOfCurrentLayer().size(), 1u);
    EXPECT_EQ(stored(0).green, 40);
    EXPECT_EQ(stored(0).blue, 200);
    EXPECT_EQ(stored(0).dimmer, 255);
    steps.reloadColorCells();
    EXPECT_EQ(steps.colorCellViewModelList[0].colorMix.blue, 200);
}

TEST_F(ColorStepsTest, DeletingMovesTheLaterStepsUp) {
    addStep(ColorMix::rgb(0, 255, 0));
    addStep(ColorMix::rgb(0, 0, 255));
    EffectColorViewModel steps(&pm);
    // Red, green and blue sit at 0, 1 and 2. Removing green must bring blue to index 1 in the
    // store, in its position value and in the shown cells.
    steps.deleteColorCell(1);
    ASSERT_EQ(pm.colorMixesOfCurrentLayer().size(), 2u);
    EXPECT_EQ(stored(1).blue, 255);
    EXPECT_EQ(pm.colorMixesOfCurrentLayer()[1]->position(), 1);
    EXPECT_EQ(steps.colorCellViewModelList[1].colorMix.blue, 255);
    // Only indexes 0 and 1 are left, so this one is past the end and must change nothing.
    steps.deleteColorCell(5);
    EXPECT_EQ(steps.colorCellViewModelList.size(), 2u);
}

TEST_F(ColorStepsTest, OneChannelOfAStep) {
    EffectColorViewModel steps(&pm);
    // The expected values add up over the rows, because all cases edit the same step: warm white
    // stays 200 once the first row has set it.
    struct Case {
        CHANNEL_TYPE kind;
        double value;
        double warmWhite, red;
    };
    // OTHER touches none of the checked channels, NaN is stored as 0 and 1e9 is held at 255. The
    // order matters for the last row: red is 0 by then, so 255 proves a write and not a leftover.
    for (const Case& c :
         {Case{CHANNEL_TYPE::WARM_WHITE, 200, 200, 255}, Case{CHANNEL_TYPE::OTHER, 17, 200, 255},
          Case{CHANNEL_TYPE::RED, NAN, 200, 0}, Case{CHANNEL_TYPE::RED, 1e9, 200, 255}}) {
        // Set again on each pass because every call clears it, even the OTHER one that alters no
        // checked channel.
        pm.currentLayer->setIsFavorite(true);
        steps.setChannelValue(0, c.kind, c.value);
        EXPECT_EQ(stored(0).warmWhite, c.warmWhite);
        EXPECT_EQ(stored(0).red, c.red);
        EXPECT_EQ(stored(0).dimmer, 128);
        EXPECT_EQ(steps.colorCellViewModelList[0].colorMix.red, c.red);
        EXPECT_FALSE(pm.currentLayer->isFavorite());
    }
}

}  // namespace
