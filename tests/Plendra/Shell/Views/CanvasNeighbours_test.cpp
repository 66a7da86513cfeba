/*
 * Drives a canvas screen over two fixtures and checks what its neighbour link passes on when the
 * selection or the warp box changes. A local recorder stands in as the group editor, and a real
 * properties popover is handed over through the screen's segue preparation. The test sets
 * selection modes straight on the fixture views, then ends a touch, and reads the result from the
 * recorder, the popover's widgets and the shared property model. Later steps build on the
 * selection left by earlier ones, so their order matters.
 */
#include "Shell/Views/CanvasNeighbours.h"

#include <gtest/gtest.h>

#include <QTest>

#include "../../Canvas/Views/CanvasScreenModels.h"
#include "Canvas/Views/FixtureArrangerViewController.h"
#include "Patch/FixtureGroupEditingDelegate.h"
#include "Patch/FixturePropertyViewModel.h"
#include "Patch/Views/FixturePropertiesViewController.h"
#include "ViewsApp.h"
#include "support/TestAppModels.h"

namespace Plendra {
namespace {

// A canvas screen of two fixtures whose neighbouring views the shell's link keeps up to date.
class CanvasNeighboursTest : public ::testing::Test, protected CanvasScreenModels {
protected:
    void SetUp() override {
        ShellViewsTest::application();
        addTwoFixtures();
        open(&neighbours);
    }
    // The screen is inherited and would outlive this class's own members, so it is dropped here
    // while the neighbours it was opened with still exist.
    void TearDown() override { screen.reset(); }

    AppModels& app = PlendraTest::appModels();
    // Built from the inherited models and from app, which therefore has to be declared above it.
    CanvasNeighbours neighbours{model, app.fixtureProperties, app.phoneSceneOptions};
};

// Every selection change reaches the group editor with the selected stored fixtures, and
// an open properties popover shows the new selection; the warp box masks that popover.
TEST_F(CanvasNeighboursTest, SelectionChangesReachTheGroupEditorAndTheOpenPropertiesPopover) {
    struct GroupEditor : FixtureGroupEditingDelegate {
        // Keeps one entry per call, so a test can tell a new report from an old one with equal
        // contents.
        std::vector<std::vector<TessaroFixture*>> told;
        void selectedFixturesChanged(const std::vector<TessaroFixture*>& fixtures) override {
            told.push_back(fixtures);
        }
    } groups;
    // Declared after the recorder, so it is destroyed before the recorder it refers to.
    const CanvasNeighbours::GroupEditors::Registration attached{neighbours.groupEditors(), groups};
    auto stored = [&](size_t i) {
        return FixtureViewModel::storedFixtureOf(model.fixturesDictionary[i].storedFixture);
    };
    auto view = [&](size_t i) { return model.fixturesDictionary[i].view; };
    ASSERT_EQ(model.fixturesDictionary.size(), 2u);
    // Names and sizes differ between the two fixtures, so selecting both has to give "Various" for
    // each.
    stored(0)->setName(std::string("Left"));
    stored(1)->setName(std::string("Right"));
    view(0)->tessaroViewSize = TessaroTouchMoveSize::S;
    view(1)->tessaroViewSize = TessaroTouchMoveSize::L;
    auto& properties = PlendraTest::appModels().fixtureProperties;
    auto* popover =
        new FixturePropertiesViewController(properties, {
                                                            .areaColor = nullptr,
                                                            .commonRotation = nullptr,
                                                            .openMatrixArrangements = nullptr,
                                                        });
    screen->prepareForSegue(QStringLiteral("FixturePropertyViewSegue"), popover);
    EXPECT_EQ(neighbours.properties.data(), popover);
    EXPECT_EQ(popover->fixtureDelegate.get(), static_cast<FixtureDelegate*>(screen.get()));
    EXPECT_EQ(popover->keyboardDelegate.get(), static_cast<KeyboardDelegate*>(screen.get()));

    struct Step {
        bool first, second;
        std::vector<TessaroFixture*> told;
        const char *size, *name;
    };
    // Selection goes from the first fixture to both to the second: S and "Left", then "Various"
    // twice, then L and "Right". Fixtures are expected in dictionary order.
    const Step steps[] = {{true, false, {stored(0)}, "S", "Left"},
                          {true, true, {stored(0), stored(1)}, "Various", "Various"},
                          {false, true, {stored(1)}, "L", "Right"}};
    for (const auto& step : steps) {
        view(0)->setTessaroSelectedMode(step.first ? TessaroSelectedMode::Selected
                                                   : TessaroSelectedMode::Unselected);
        view(1)->setTessaroSelectedMode(step.second ? TessaroSelectedMode::Selected
                                                    : TessaroSelectedMode::Unselected);
        screen->canvas->touch.touchesEnded(1);
        // Stops the test before back() is called on an empty vector.
        ASSERT_FALSE(groups.told.empty());
        EXPECT_EQ(groups.told.back(), step.told) << step.size;
        EXPECT_EQ(popover->sizeTypeLabel->text(), QString::fromLatin1(step.size));
        EXPECT_EQ(popover->nameTextField->text(), QString::fromLatin1(step.name));
        EXPECT_EQ(properties.selectedFixtureName, step.name);
    }
    EXPECT_EQ(properties.selectedFixturesSize, TessaroTouchMoveSize::L);
    // Emptying the selection tells the group editor; the popover keeps what it showed.
    const size_t before = groups.told.size();
    screen->showSelectFixtureMode();
    view(1)->setTessaroSelectedMode(TessaroSelectedMode::Unselected);
    screen->canvas->touch.touchesEnded(1);
    EXPECT_GT(groups.told.size(), before);
    EXPECT_TRUE(groups.told.back().empty());
    EXPECT_EQ(popover->sizeTypeLabel->text(), QStringLiteral("L"));

    // The warp box shows and hides the popover's mask, with a selection only.
    const CanvasRect box{10, 10, 50, 50};
    // False asks for the mask, yet it stays hidden because nothing is selected at this point.
    screen->canvas->warp.showHideWarp(false, box);
    EXPECT_TRUE(popover->warpMaskView->isHidden());
    view(0)->setTessaroSelectedMode(TessaroSelectedMode::Selected);
    screen->canvas->warp.showHideWarp(false, box);
    EXPECT_FALSE(popover->warpMaskView->isHidden());
    screen->canvas->warp.showHideWarp(true, box);
    EXPECT_TRUE(popover->warpMaskView->isHidden());
    // A closed popover is forgotten, not reached.
    delete popover;
    EXPECT_FALSE(neighbours.properties);
    // Repeats the mask and selection calls with the popover gone; the group editor must still hear
    // of the first fixture, selected above.
    screen->canvas->warp.showHideWarp(false, box);
    screen->canvas->touch.touchesEnded(1);
    EXPECT_EQ(groups.told.back(), std::vector<TessaroFixture*>{stored(0)});
}

}  // namespace
}  // namespace Plendra
