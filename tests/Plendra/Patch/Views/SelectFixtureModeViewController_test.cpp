/*
 * Clicks through the selection mode chooser and checks the mode it leaves in the shared
 * FixtureModel, the listener calls and the closing of the popover around it. The test class
 * listens to the model itself, so a mode change is seen both as a stored value and as a count.
 */
#include "Patch/Views/SelectFixtureModeViewController.h"

#include <gtest/gtest.h>

#include <QTest>

#include "Presentation/Views/PopoverWidget.h"
#include "support/QtTestApplication.h"

using namespace Plendra;
using Mode = FixtureModeType;

namespace {

class SelectFixtureModeViews : public ::testing::Test, ToolModeListener {
protected:
    QApplication& app = QtTestApplication::shared();
    FixtureModel fixtures;
    int updates = 0;
    // Declared after the model, so the registration is dropped before the model it points into is
    // destroyed.
    ListenerSlot<ToolModeListener>::Registration modeLink{fixtures.attach(*this)};
    void updateMode() override { ++updates; }
};

TEST_F(SelectFixtureModeViews, CurrentModeHighlightedAndHeightByScreen) {
    // The mode is set before the chooser is built, so the highlight comes from reading the model
    // at that point.
    fixtures.currentFixtureModeType = Mode::WARP;
    SelectFixtureModeViewController design(fixtures, true, nullptr);
    EXPECT_TRUE(design.warpButton->property("highlighted").toBool());
    for (auto* b : {design.selectSingleButton, design.selectBoxButton, design.deselectBoxButton})
        EXPECT_FALSE(b->property("highlighted").toBool());
    // The second constructor argument decides the height: 168 when true, 210 when false.
    EXPECT_EQ(design.height(), 168);
    SelectFixtureModeViewController other(fixtures, false, nullptr);
    EXPECT_EQ(other.height(), 210);
}

TEST_F(SelectFixtureModeViews, EachButtonStoresItsModeAndCloses) {
    // Pointers to members name the buttons because each pass builds a new chooser. The repeated
    // WARP checks that choosing the current mode again still tells the listener and closes the
    // popover.
    const std::pair<QPushButton * SelectFixtureModeViewController::*, Mode> cases[] = {
        {&SelectFixtureModeViewController::selectSingleButton, Mode::SELECT_SINGLE},
        {&SelectFixtureModeViewController::selectBoxButton, Mode::SELECT_BOX},
        {&SelectFixtureModeViewController::deselectBoxButton, Mode::DESELECT_BOX},
        {&SelectFixtureModeViewController::warpButton, Mode::WARP},
        {&SelectFixtureModeViewController::warpButton, Mode::WARP},  // the same mode again
    };
    int n = 0;
    for (const auto& [button, mode] : cases) {
        PopoverWidget shell;
        auto* choice = new SelectFixtureModeViewController(fixtures, false, nullptr);
        shell.setContent(choice);
        shell.showAt({50, 50});
        QTest::mouseClick(choice->*button, Qt::LeftButton);
        EXPECT_EQ(fixtures.currentFixtureModeType, mode);
        // One call per pass is expected, so the count reaches 5 after the five cases.
        EXPECT_EQ(updates, ++n);
        EXPECT_FALSE(shell.isVisible());
    }
}

TEST_F(SelectFixtureModeViews, SelectAllKeepsTheMode) {
    fixtures.currentFixtureModeType = Mode::DESELECT_BOX;
    PopoverWidget shell;
    int all = 0;
    auto* choice = new SelectFixtureModeViewController(fixtures, true, [&] { ++all; });
    shell.setContent(choice);
    shell.showAt({50, 50});
    QTest::mouseClick(choice->selectAllButton, Qt::LeftButton);
    EXPECT_EQ(all, 1);
    // Stays 0 although the mode was assigned above: writing the field directly tells no listener,
    // and neither does selecting all.
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(fixtures.currentFixtureModeType, Mode::DESELECT_BOX);
    EXPECT_FALSE(shell.isVisible());
    // A sender that is no mode button changes nothing.
    choice->modeSelected(&shell);
    EXPECT_EQ(fixtures.currentFixtureModeType, Mode::DESELECT_BOX);
}

}  // namespace
