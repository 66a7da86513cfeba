/*
 * Checks that the canvas screen's tool buttons show the right pictures without losing their words.
 * For every test the fixture starts the application and opens the screen. Button icons and the
 * named pictures are then both brought to 24 by 24 images and compared pixel by pixel. One test
 * walks a table of buttons in their opening state; the other changes the selection mode and
 * follows the picture of the button that reports it.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>

#include "CanvasScreenModels.h"
#include "CanvasViewsApp.h"
#include "Controls/Views/AppPictures.h"

namespace Plendra {
namespace {

class ToolbarPictures : public ::testing::Test, protected CanvasScreenModels {
protected:
    // The order matters: Qt needs its application object before a widget is made, so the
    // application comes before open().
    void SetUp() override {
        canvasViewsApplication();
        open();
    }
    // The ratio of 1.0 keeps the picture at 24 pixels however the display is scaled. Images of
    // different formats never compare equal in Qt, so the format is fixed here too.
    static QImage shown(const QToolButton* b) {
        return b->icon()
            .pixmap(QSize(24, 24), 1.0)
            .toImage()
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    // Drawn in the default colour and at the same size and ratio as shown(), or the two would
    // differ for reasons other than the picture.
    static QImage drawn(std::string_view name) {
        return AppPictures::image(name, {24, 24}, AppPictures::defaultColor(), 1.0);
    }
};

// A new tool needs a row here with its picture's name and style. The menu button has no row
// because its accessible name differs from its text, which the loop would refuse.
TEST_F(ToolbarPictures, ToolsShowTheirPictureAndKeepTheirText) {
    struct Tool {
        QToolButton* button;
        const char* picture;
        Qt::ToolButtonStyle style;
    };
    const auto only = Qt::ToolButtonIconOnly;
    const auto beside = Qt::ToolButtonTextBesideIcon;
    const Tool tools[] = {{screen->selectSingleButton, "fixtureSelectionDraw", only},
                          {screen->selectBoxButton, "sel_add", only},
                          {screen->deselectBoxButton, "sel_minus", only},
                          {screen->selectWarpButton, "warp", only},
                          {screen->arrangeFixturesXButton, "arrangeX", only},
                          {screen->arrangeFixturesYButton, "arrangeY", only},
                          {screen->arrangeFixturesHorizontalButton, "arrangeHorizontal", only},
                          {screen->arrangeFixturesVerticalButton, "arrangeVertical", only},
                          {screen->arrangeFixturesCircleButton, "arrangeCircle", only},
                          {screen->resetZoomButton, "fit", only},
                          {screen->undoButton, "undo", only},
                          {screen->redoButton, "redo", only},
                          {screen->fixtureLabelButton, "labels", beside},
                          {screen->snapFixtureButton, "grid", beside},
                          {screen->addMonoButton, "add_mono", beside},
                          {screen->addColourButton, "add_colour", beside},
                          {screen->addMatrixButton, "add_matrix", beside},
                          {screen->addStripButton, "add_strip", beside},
                          {screen->addCustomButton, "add_custom", beside},
                          {screen->addEffectButton, "add", beside},
                          {screen->fixtureOptionButton, "edit", only},
                          {screen->patchButton, "patch", only},
                          {screen->timelineButton, "timeline", only},
                          {screen->backFromTimelineButton, "back", only},
                          {screen->calendarButton, "calendar", only},
                          {screen->settingDesignViewButton, "scene_settings", only},
                          {screen->wizardButton, "wizard", only},
                          {screen->backFromWizardButton, "back", only}};
    for (const Tool& t : tools) {
        SCOPED_TRACE(t.button->objectName().toStdString());
        // A missing icon ends the whole test here, so the tools after it in the table go unchecked
        // in that run.
        ASSERT_FALSE(t.button->icon().isNull());
        EXPECT_EQ(shown(t.button), drawn(t.picture));
        EXPECT_EQ(t.button->toolButtonStyle(), t.style);
        // An icon-only button doesn't paint its text, yet the text must stay filled: the
        // accessible name and the tooltip are both compared with it.
        EXPECT_FALSE(t.button->text().isEmpty());
        EXPECT_EQ(t.button->accessibleName(), t.button->text());
        EXPECT_EQ(t.button->toolTip(), t.button->text());
    }
    // The menu's symbol stays its text; it is named in words.
    EXPECT_EQ(shown(screen->menuButton), drawn("menu"));
    EXPECT_EQ(screen->menuButton->text(), QStringLiteral("☰"));
    EXPECT_EQ(screen->menuButton->accessibleName(), QStringLiteral("Menu"));
}

// The steps build on each other: the opening mode, then warp, then single selection, so the last
// check also proves that the warp picture is replaced.
TEST_F(ToolbarPictures, TheModeButtonShowsTheCurrentModesPicture) {
    EXPECT_EQ(shown(screen->selectionModeButton), drawn("sel_add"));
    // The warp button takes no click on an empty canvas: the mode comes as its click brings it.
    screen->commands->modeChanged(FixtureArrangerCommands::ModeButton::Warp);
    EXPECT_EQ(screen->selectionModeButton->text(), QStringLiteral("warp"));
    EXPECT_EQ(shown(screen->selectionModeButton), drawn("warp"));
    QTest::mouseClick(screen->selectSingleButton, Qt::LeftButton);
    EXPECT_EQ(shown(screen->selectionModeButton), drawn("fixtureSelectionDraw"));
}

}  // namespace
}  // namespace Plendra
