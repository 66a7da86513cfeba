/*
 * Drives the canvas screen through clicks, drags, wheel turns and direct calls, and checks what
 * reaches the widgets, the shared models and the stored project file. Each test starts with a new
 * screen opened on two fixtures. What the screen asks of its surroundings goes out through the
 * callbacks in `links`, which the tests replace with recorders or with answers they hold back. The
 * models outlive the screen, so a test can rebuild or drop `screen` and go on with the same `pm`,
 * `model` and `viewModel`. The design, play-and-write and wizard screens are switched by setting a
 * flag in `viewModel` first and calling the matching toggle after it. Moved views are compared
 * with the file only after a hide, a `storeFixturePositions()` or an undo has written them.
 */
#include "Canvas/Views/FixtureArrangerViewController.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>
#include <map>
#include <optional>
#include <type_traits>

#include "CanvasScreenModels.h"
#include "CanvasViewsApp.h"
#include "Effects/EffectEngine.h"
#include "HardwareLink/CalendarViewModel.h"
#include "Patch/FixturePropertyViewModel.h"
#include "Patch/Views/FixturePropertiesViewController.h"
#include "Plendra/Patch/PropertyNeighbours.h"
#include "Presentation/TipsViewModel.h"
#include "Selection/LayerSelectorViewModel.h"
#include "Selection/SceneSelectionViewModel.h"
#include "Selection/SceneSettingViewModel.h"
#include "Stage/FixtureValuesHelper.h"
#include "Stage/MatrixImageViewModel.h"
#include "Store/Channel.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFixture.h"
#include "Store/TessaroLayer.h"
#include "Store/TessaroProject.h"
#include "support/QtWaitAssert.h"

namespace Plendra {
namespace {

// The screen's links are all given: none is left to a default.
static_assert(!std::is_default_constructible_v<FixtureArrangerViewController::Links>);
// Checked while compiling: once every member of the struct could be left out, the trait would turn
// true and the build would stop here, before a screen could run with a forgotten callback.
static_assert(!std::is_default_constructible_v<FixtureArrangerViewController::ScreenLinks>);
// Seven references without the neighbours must not be enough to build a `Shared`. A default for
// that last part would make the trait true, and a caller that forgot the neighbours would compile
// unnoticed.
static_assert(
    !std::is_constructible_v<FixtureArrangerViewController::Shared, FixtureViewModel&, UndoModel&,
                             TimelineViewModel&, TimeViewModel&, SceneSettingViewModel&,
                             ColorMixingViewModel&, TipsViewModel&>,
    "the neighbours are given, null in a canvas shown alone");

// A tips overlay, attached while it exists, that hears the design and fixture tips.
struct HeardTips : TipsViewModel::Listener {
    // `attach` is given `*this`, so the object has to stay at the address where it was built. The
    // tests therefore emplace it in a `std::optional` and end the listening with `reset()`. Either
    // callback may be null when a test does not care for that tip.
    HeardTips(TipsViewModel& tips, std::function<void()> design, std::function<void()> fixture)
        : design(std::move(design)), fixture(std::move(fixture)), link(tips.attach(*this)) {}
    void showDesignTip() override {
        // Calling an empty `std::function` throws `std::bad_function_call`, and a callback passed
        // as `nullptr` becomes an empty one, so it is tested first.
        if (design) design();
    }
    void showFixtureTip() override {
        if (fixture) fixture();
    }
    void showTimelineTip() override {}
    void showWizardTip() override {}
    void showPlayWriteTip() override {}
    std::function<void()> design, fixture;
    // Declared last on purpose. Members are built in order and destroyed in reverse, so both
    // callbacks exist before the registration is made and are still alive while it is being given
    // up.
    ListenerSlot<TipsViewModel::Listener>::Registration link;
};

// The base holding the models is inherited as protected, so test bodies, which are subclasses of
// this one, reach `screen`, `model`, `viewModel`, `pm`, `links` and the rest by plain name.
// GoogleTest builds a new object for each test, so no recorded value or model state carries over
// from one test to the next.
class CanvasScreenTest : public ::testing::Test, protected CanvasScreenModels {
protected:
    // The order matters: Qt needs the application object before any widget is made, the two
    // fixtures have to be in the project before the screen opens on it, and the segue recorder has
    // to be in `links` before a control can ask for a segue.
    void SetUp() override {
        canvasViewsApplication();
        addTwoFixtures();
        // Only the id is kept and nothing is presented, so a test can press a button and read
        // which editor was asked for without a second window coming up.
        links.performSegue = [this](const QString& id, QWidget*, QPoint) { segues.push_back(id); };
        open();
    }

    // The ids in the order they were asked for. A test that checks twice either clears it in
    // between or expects the whole run.
    std::vector<QString> segues;
    // The cloud's answer to the last download, held until the test gives it; it always reads.
    std::function<void(bool, const std::string&)> held;

    // Prepares a download that stays open. `loadFile` only stores its completion in `held`, so the
    // test can drop the screen or leave other questions standing before it answers. Both tests
    // that use this call `open()` again afterwards.
    void holdCloudDownloads() {
        links.cloudHost = "cloud.example.test";
        links.cloud.accessToken = [] { return "token"; };
        links.cloud.loadFile = [this](const std::string&, const std::string&, auto done) {
            held = done;
        };
        // Answers at once with success and an empty error text, so the made-up content passed to
        // `held` is taken as a readable project.
        links.cloud.parseDownloadedProject = [](bool, const std::string&, const std::string&,
                                                const std::string&, auto done) { done(true, ""); };
    }
    // Follows the order of `fixturesDictionary`, so index i means the same fixture in two
    // snapshots as long as the canvas is not set up again between them.
    std::vector<CanvasPoint> viewCentres() const {
        std::vector<CanvasPoint> out;
        for (const auto& e : model.fixturesDictionary) out.push_back(e.view->center());
        return out;
    }
    // The file's fixture places, in the order they were made.
    std::string storedPositions() const {
        // Reads the file and not the objects in memory, so a move that has not been stored does
        // not show. Rounding to two decimals hides float noise, and the fixed row order lets two
        // snapshots be compared as plain strings.
        return StoreTest::sql(pm.storePath(),
                              "SELECT round(xPosition, 2), round(yPosition, 2) FROM "
                              "TessaroFixture ORDER BY id");
    }
};

TEST_F(CanvasScreenTest, OpensTheSelectedProjectFittedInBoxMode) {
    ASSERT_EQ(model.fixturesDictionary.size(), 2u);
    EXPECT_EQ(screen->areaTitleLabel->text(), QStringLiteral("Hall"));
    EXPECT_EQ(model.currentFixtureModeType, FixtureModeType::SELECT_BOX);
    EXPECT_TRUE(screen->selectBoxButton->isChecked());
    EXPECT_EQ(screen->selectionModeButton->text(), QStringLiteral("sel_add"));
    // Fitted: the pair's middle is the centre of the canvas no bar covers.
    const double mid = (model.fixturesDictionary[0].view->center().x +
                        model.fixturesDictionary[1].view->center().x) /
                       2;
    const CanvasRect visible = screen->canvas->zoom.screenVisibleRect;
    // A pixel of slack is allowed, as the fit is checked by the middle of the pair and not by
    // exact places.
    EXPECT_NEAR(mid, visible.center().x, 1.0);
    // `QRect::bottom()` is the last row inside the rectangle: a toolbar at y 0 with height 50
    // gives 49. A visible part that starts right below the bar, at 50, therefore passes, and one
    // that starts higher than the bar's last row does not.
    EXPECT_GE(visible.y, screen->fixtureArrangerToolbar->geometry().bottom());
    EXPECT_LE(visible.maxY(), screen->createFixtureView->geometry().top());
    EXPECT_FALSE(screen->canvas->renderer.image().isNull());

    EXPECT_FALSE(screen->selectWarpButton->isEnabled());  // it bends a selection; none yet
    // The selection has to come first: a disabled button ignores the click, and the mode would
    // stay on the box.
    screen->selectAllFixtures();
    QTest::mouseClick(screen->selectWarpButton, Qt::LeftButton);
    EXPECT_EQ(model.currentFixtureModeType, FixtureModeType::WARP);
    EXPECT_TRUE(screen->selectWarpButton->isChecked());
    EXPECT_FALSE(screen->selectBoxButton->isChecked());
    EXPECT_EQ(screen->selectionModeButton->text(), QStringLiteral("warp"));
}

TEST_F(CanvasScreenTest, AddFixtureKindsAndTheirTitles) {
    // The kind is set to something recognisable first, so that a sender which is no add button
    // falling back to a default kind would be noticed.
    screen->addFixtureType = AddFixtureType::STRIP;
    screen->addFixturePopUp(screen->undoButton);  // any sender opens it; the kind stays
    EXPECT_EQ(screen->addFixtureType, AddFixtureType::STRIP);
    // The strip brings three channel types, while the monochrome fixture below replaces the list
    // with the dimmer alone. The list is set anew for the kind and not added to.
    EXPECT_EQ(screen->currentFixtureType.size(), 3u);
    screen->addFixturePopUp(screen->addMonoButton);
    EXPECT_EQ(screen->addFixtureType, AddFixtureType::MONO);
    EXPECT_EQ(screen->currentFixtureType, std::vector<CHANNEL_TYPE>{CHANNEL_TYPE::DIMMER});
    EXPECT_EQ(screen->addFixtureTitle, "Add Monochrome Fixture");
    QTest::mouseClick(screen->addMatrixButton, Qt::LeftButton);
    EXPECT_EQ(screen->addFixtureTitle, "Add Matrix");
    // One request for each of the three openings: from the undo button, the monochrome button and
    // the matrix button. The extra parentheses keep the commas of the vector from splitting the
    // macro's arguments.
    EXPECT_EQ(segues, (std::vector<QString>(3, QStringLiteral("AddFixtureSegue"))));
}

// A finger on the minimap panel at a window x, through the panel's own events.
void touchMiniView(QWidget* panel, QEvent::Type type, int globalX) {
    // The x is a screen coordinate because the panel itself moves during a drag. A panel-relative
    // x would shift along with it, and the finger would appear to stand still or jump.
    const QPointF global(globalX, panel->mapToGlobal(QPoint(0, 20)).y());
    // Mapped again for each event, since the panel may have moved since the last one.
    const QPointF local = panel->mapFromGlobal(global);
    // Qt reports the buttons still held after the event, so a release must not list the one that
    // was just let go.
    const bool up = type == QEvent::MouseButtonRelease;
    QMouseEvent event(type, local, local, global, Qt::LeftButton,
                      up ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    // `sendEvent` returns after the handler has run, so the caller can read the panel's new place
    // at once, unless the move is animated.
    QApplication::sendEvent(panel, &event);
}

TEST_F(CanvasScreenTest, MiniViewTapsAndDragsBetweenItsRestPositions) {
    screen->resize(1280, 800);
    screen->toogleTimeLineDesignView(1);
    QWidget* panel = screen->miniView;
    ASSERT_TRUE(panel->isVisible());
    const int V = screen->width(), w = panel->width();
    const int open = int(CanvasPanels::miniViewOpenCenterX(V, w));
    const int collapsed = int(CanvasPanels::miniViewCollapsedCenterX(V, w));
    // `QRect::center()` rounds down from the inclusive right edge: a panel at x 0 with width 100
    // has right 99 and centre 49. Adding 1 gives 50, the geometric middle that the rest positions
    // are computed for.
    auto centre = [&] { return panel->geometry().center().x() + 1; };
    ASSERT_NEAR(centre(), open, 1);

    // A tap on the open panel collapses it, a second one opens it again, each in 0.1 s.
    const int x = panel->mapToGlobal(QPoint(w / 2, 0)).x();
    touchMiniView(panel, QEvent::MouseButtonPress, x);
    touchMiniView(panel, QEvent::MouseButtonRelease, x);
    // The panel glides to its place, so the position is waited for and not read right after the
    // release. One pixel of slack covers the cut to whole numbers in the rest positions and in the
    // panel's own geometry.
    WAIT_ASSERT_EQ_WITH_TIMEOUT(std::abs(centre() - collapsed) <= 1, true, 10000);
    // Collapsed, the panel has slid to the right, so the second tap goes 10 pixels in from its
    // left edge and not to its middle.
    const int x2 = panel->mapToGlobal(QPoint(10, 0)).x();
    touchMiniView(panel, QEvent::MouseButtonPress, x2);
    touchMiniView(panel, QEvent::MouseButtonRelease, x2);
    WAIT_ASSERT_EQ_WITH_TIMEOUT(std::abs(centre() - open) <= 1, true, 10000);

    // Dragged right and let go with its three-quarter point past the edge, it collapses.
    const int from = panel->mapToGlobal(QPoint(w / 2, 0)).x();
    touchMiniView(panel, QEvent::MouseButtonPress, from);
    // The ten moves add up to one whole panel width. Multiplying before dividing keeps the steps
    // even: with a width of 254, step 3 lands at 762 / 10 = 76 and the last one at exactly 254.
    for (int step = 1; step <= 10; ++step)
        touchMiniView(panel, QEvent::MouseMove, from + step * w / 10);
    EXPECT_GT(centre(), open);
    touchMiniView(panel, QEvent::MouseButtonRelease, from + w);
    WAIT_ASSERT_EQ_WITH_TIMEOUT(std::abs(centre() - collapsed) <= 1, true, 10000);

    // A drag a modal alert cuts off goes to a rest position, as a release would, not left
    // half-way.
    const int back = panel->mapToGlobal(QPoint(w / 2, 0)).x();
    touchMiniView(panel, QEvent::MouseButtonPress, back);
    // Four tenths of a panel width back to the left, and no release follows. The two assertions
    // below make sure the panel really stands between its rest positions, since otherwise the wait
    // for one of them would prove nothing.
    for (int step = 1; step <= 4; ++step)
        touchMiniView(panel, QEvent::MouseMove, back - step * w / 10);
    ASSERT_LT(centre(), collapsed - 1);
    ASSERT_GT(centre(), open + 1);
    {
        // Showing an application-modal window blocks the canvas while the button is still down.
        // Either rest position is accepted, but it has to be reached while the alert is up: the
        // alert is destroyed only at the end of this block, after the wait.
        QWidget alert;
        alert.setWindowModality(Qt::ApplicationModal);
        alert.show();
        WAIT_ASSERT_WITH_TIMEOUT(
            std::abs(centre() - open) <= 1 || std::abs(centre() - collapsed) <= 1, 10000)
            << centre();
    }
}

TEST_F(CanvasScreenTest, TimelineOnAndOffRestoresTheFullCanvas) {
    int designTips = 0;
    std::optional<HeardTips> heard;
    // Only the design tip is counted. The null second argument leaves the fixture tip without a
    // callback.
    heard.emplace(
        tips, [&] { ++designTips; }, nullptr);
    screen->toogleTimeLineDesignView(1);
    EXPECT_FALSE(screen->menuButton->isVisible());
    // Given a value here so that the check after switching off can tell that the selection was
    // cleared, and not merely never made.
    timeline.selectedEffectIndex = 2;
    EXPECT_TRUE(screen->timelineContainerView->isVisible());
    EXPECT_TRUE(screen->miniView->isVisible());
    EXPECT_FALSE(screen->canvas->zoomGesturesEnabled);
    EXPECT_EQ(timeline.timelineToggleValue, 1);
    screen->toogleTimeLineDesignView(0);
    EXPECT_FALSE(screen->timelineContainerView->isVisible());
    EXPECT_FALSE(screen->miniView->isVisible());
    EXPECT_TRUE(screen->canvas->zoomGesturesEnabled);
    EXPECT_FALSE(viewModel.showMiniView);
    EXPECT_TRUE(screen->menuButton->isVisible());
    EXPECT_FALSE(timeline.selectedEffectIndex);
    // Counted over both switches: the timeline going on and off again brings the design tip up
    // once.
    EXPECT_EQ(designTips, 1);
    heard.reset();

    // Leaving the screen writes where the fixtures are into the project, as they lie at
    // the base zoom (about the middle of the visible canvas).
    auto& [view, stored] = model.fixturesDictionary[0];
    // The view is moved directly and nothing is stored by hand, so what the file objects hold
    // afterwards can only come from `hide()`.
    view->setCenter({123, 456});
    const auto& zoom = screen->canvas->zoom;
    // The stored place undoes the zoom about half the visible size. With a zoom of 2 and a visible
    // width of 1280, `mx` is 640 and a view at x 123 is stored as 640 + (123 - 640) * 0.5 = 381.5.
    // At zoom 1 it is stored as 123.
    const double r = 1 / zoom.currentZoom;
    const double mx = zoom.screenVisibleRect.width / 2, my = zoom.screenVisibleRect.height / 2;
    screen->hide();
    // The coordinates are stored as `float`, so the expected value is cut to `float` as well and
    // compared with the few last-place steps that this macro allows.
    EXPECT_FLOAT_EQ(FixtureViewModel::storedFixtureOf(stored)->xPosition(),
                    float(mx + (123 - mx) * r));
    EXPECT_FLOAT_EQ(FixtureViewModel::storedFixtureOf(stored)->yPosition(),
                    float(my + (456 - my) * r));
}

TEST_F(CanvasScreenTest, TheOptionButtonEditsASelectionOnlyOnTheFixturesScreen) {
    EXPECT_FALSE(screen->fixtureOptionButton->isEnabled());
    screen->selectAllFixtures();
    ASSERT_TRUE(screen->fixtureOptionButton->isEnabled());
    screen->fixtureOptionButton->click();
    // The same button asks for a different segue by device: the property popover on a tablet, the
    // edit screen on a phone. That is why it is clicked once before the switch and once after it.
    screen->setPhoneIdiom(true);
    screen->fixtureOptionButton->click();
    EXPECT_EQ(segues, (std::vector<QString>{QStringLiteral("FixturePropertyViewSegue"),
                                            QStringLiteral("EditFixtureSegue")}));
    screen->showSelectFixtureMode();
    EXPECT_FALSE(screen->fixtureOptionButton->isEnabled());
    viewModel.showDesignScreen = true;
    viewModel.toggleDesignScreen();
    // `isVisibleTo` tells whether the button would show with its screen, so the answer comes from
    // the button's own hidden state and does not depend on the window being up.
    EXPECT_FALSE(screen->fixtureOptionButton->isVisibleTo(screen.get()));
    viewModel.showDesignScreen = false;
    viewModel.toggleDesignScreen();
    EXPECT_TRUE(screen->fixtureOptionButton->isVisibleTo(screen.get()));
}

TEST_F(CanvasScreenTest, PlayPauseTellsTheTimelineWhetherTheClockPlays) {
    make();
    // Without a layer the play button only warns of an empty scene and does not call `playPause`,
    // so one is put in first.
    pm.currentLayers.push_back(pm.context().insert<TessaroLayer>());
    struct Rows : TimelineViewModel::RowsView {
        int sliderUpdates = 0;
        void reloadTimelineTableView() override {}
        void updateCellSelectedValues() override {}
        void disabledSliders() override { ++sliderUpdates; }
        void reinitView() override {}
    } rows;
    // Declared after `rows`, so the registration ends before the listener it points to is
    // destroyed.
    auto link = timeline.attach(rows);
    for (PlayMode after :
         {PlayMode::PLAYING, PlayMode::PAUSED, PlayMode::PLAYING, PlayMode::STOPPED}) {
        // Stands in for the clock: the press changes the mode inside the callback, and the screen
        // has to read the mode after that call, not before it. Pausing and stopping are both tried
        // straight after playing.
        links.playPause = [this, after] { time.playMode = after; };
        screen->playPauseScene();
        EXPECT_EQ(timeline.effectsArePlayed, after == PlayMode::PLAYING);
    }
    // The sliders are refreshed once for each of the four presses, whichever mode the press led
    // to.
    EXPECT_EQ(rows.sliderUpdates, 4);
    pm.currentLayers.clear();
    screen.reset();
}

// The play button's tool tip tells what its picture shows: while the clock plays it shows
// the stop square, and its tool tip told the play sign.
TEST_F(CanvasScreenTest, PlayButtonsToolTipFollowsItsPicture) {
    std::map<std::string, QString> tips;
    for (const char* picture : {"play", "stop", "play"}) {
        time.playPauseImageName = picture;
        time.updatePlayPauseImage();
        EXPECT_EQ(screen->playButton->toolTip(), screen->playButton->accessibleName());
        // `emplace` keeps the first tip seen for a picture, so in the third round "play" is
        // compared with the tip of the first round. A tip that changed with each press instead of
        // following the picture would fail here.
        const auto [it, fresh] = tips.emplace(picture, screen->playButton->toolTip());
        EXPECT_EQ(it->second, screen->playButton->toolTip()) << picture;
    }
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_NE(tips["play"], tips["stop"]);
}

TEST_F(CanvasScreenTest, PlayWithoutLayersWarnsAndScreensSwitchTheirTools) {
    bool played = false;
    links.playPause = [&] { played = true; };
    screen->playPauseScene();
    // The warning is looked up among the screen's children after `playPauseScene()` has returned,
    // so it has to be opened without blocking. A box that ran its own event loop would leave the
    // test waiting for an answer.
    QMessageBox* box = screen->findChild<QMessageBox*>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), QStringLiteral("Empty Scene"));
    EXPECT_FALSE(played);
    box->close();

    viewModel.showDesignScreen = true;
    viewModel.toggleDesignScreen();
    EXPECT_TRUE(viewModel.sceneMode);
    EXPECT_FALSE(screen->createFixtureView->isVisible());
    EXPECT_FALSE(screen->arrangeFixturesCircleButton->isVisible());
    EXPECT_TRUE(screen->playButton->isVisible());
    viewModel.showDesignScreen = false;
    viewModel.toggleDesignScreen();
    EXPECT_FALSE(viewModel.sceneMode);
    EXPECT_TRUE(screen->createFixtureView->isVisible());

    // The screen lets go of the shared models when it goes: what they tell reaches no one.
    screen.reset();
    viewModel.showDesignScreen = true;
    viewModel.toggleDesignScreen();
    model.updateMode();
    // `sceneMode` is set by the screen in answer to the toggle, so with no screen it keeps the
    // false from before.
    EXPECT_FALSE(viewModel.sceneMode);
    // No value is checked here: the call has to return without reaching the destroyed screen
    // through a registration left behind.
    pm.editedAreaName();
}

// The favourites notice keeps its place, 40 points above the group bar and 300 wide about the
// middle; at both sizes the fitted fixtures end above it, and the phone's effect editor, which
// takes the width, ends above it too.
TEST_F(CanvasScreenTest, TheFavouritesNoticeCoversNeitherTheFixturesNorThePhonesEditor) {
    for (const bool phone : {false, true}) {
        SCOPED_TRACE(phone ? "phone" : "tablet");
        make().setPhoneIdiom(phone);
        screen->resize(phone ? QSize(390, 844) : QSize(1280, 800));
        // The canvas is set up again after the resize, so that the fixtures are fitted to this
        // size and not to the one the screen was made with.
        screen->setUpCanvas();
        screen->show();
        viewModel.showDesignScreen = true;
        viewModel.toggleDesignScreen();
        screen->showAddedToFavoritesToast();
        QLabel* notice = nullptr;
        for (auto* l : screen->findChildren<QLabel*>())
            if (l->text() == QStringLiteral("Added to Favorites")) notice = l;
        ASSERT_NE(notice, nullptr);
        const QRect at = notice->geometry();
        // Centred by half the fixed width: on the tablet 1280 / 2 - 150 = 490, on the phone 390 /
        // 2 - 150 = 45. The 30 points of height end 10 above the group bar.
        EXPECT_EQ(at,
                  QRect(screen->width() / 2 - 150, screen->addFixtureGroupView->y() - 40, 300, 30));
        const CanvasRect visible = screen->canvas->zoom.screenVisibleRect;
        EXPECT_LE(visible.maxY(), at.top());
        for (const auto& entry : model.fixturesDictionary)
            EXPECT_LE(entry.view->frame().maxY(), at.top());
        if (phone) {
            EXPECT_LE(screen->sceneEditContainerView->geometry().bottom(), at.top());
        }
        // `viewModel` is shared by both rounds, so the design screen is left again before the next
        // screen is made from it.
        viewModel.showDesignScreen = false;
        viewModel.toggleDesignScreen();
    }
}

TEST_F(CanvasScreenTest, AreaChangeDeselectsAndNamesTheArea) {
    pm.addArea("Balcony 1", 1);
    for (auto& e : model.fixturesDictionary)
        e.view->tessaroSelectedMode = TessaroSelectedMode::Selected;
    screen->applyAreaChange(7);  // no such area: nothing changes
    EXPECT_EQ(model.fixturesDictionary[0].view->tessaroSelectedMode, TessaroSelectedMode::Selected);
    // The recorders are put in only after the call with the unknown index, so that they count the
    // real change alone.
    std::vector<int64_t> marked;
    int layersLeft = 0;
    links.screens.areaSelected = [&](int64_t i) { marked.push_back(i); };
    links.screens.deselectLayer = [&] { ++layersLeft; };
    // The new area is the last one in the list. Taking its index from the size avoids assuming how
    // many areas the project started with.
    screen->applyAreaChange(int64_t(pm.currentAreas.size() - 1));
    EXPECT_EQ(marked, std::vector<int64_t>{int64_t(pm.currentAreas.size() - 1)});
    EXPECT_EQ(layersLeft, 1);
    EXPECT_EQ(viewModel.activatedArea, pm.currentAreas.back());
    for (auto& e : model.fixturesDictionary)
        EXPECT_EQ(e.view->tessaroSelectedMode, TessaroSelectedMode::Unselected);

    screen->moveMiniView(70);
    // The panel's lower edge sits 70 points above the bottom: with a screen of 800 and a panel of
    // 200 the middle is 800 - (100 + 70) = 630. The added 1 makes up for `center()`, which gives
    // 629 for rows 530 to 729.
    EXPECT_EQ(screen->miniView->geometry().center().y() + 1,
              int(screen->height() - (0.5 * screen->miniView->height() + 70)));
}

// The area change leaves nothing selected: the tools that act on a selection are off again.
TEST_F(CanvasScreenTest, AreaChangeTurnsOffTheSelectionTools) {
    pm.addArea("Balcony 1", 1);
    // Back to the first area, so that the change below leads to another one, with a selection made
    // before it.
    pm.selectArea(0);
    screen->selectAllFixtures();
    ASSERT_TRUE(screen->fixtureOptionButton->isEnabled());
    ASSERT_TRUE(screen->patchButton->isEnabled());
    screen->applyAreaChange(int64_t(pm.currentAreas.size() - 1));
    EXPECT_TRUE(FixtureValuesHelper::selectedFixtureViews(model).empty());
    EXPECT_FALSE(screen->fixtureOptionButton->isEnabled());
    EXPECT_FALSE(screen->patchButton->isEnabled());
    EXPECT_FALSE(screen->selectWarpButton->isEnabled());
}

// Three things have to hold before the press does anything: scene mode is on, the point lies on a
// fixture, and that fixture is selected. Each call before the last one misses a condition, so the
// single segue and the single layer at the end belong to the last press alone.
TEST_F(CanvasScreenTest, LongPressOnTheSelectionOpensItsChannelEditor) {
    auto& [view, stored] = model.fixturesDictionary[0];
    auto* fixture = FixtureViewModel::storedFixtureOf(stored);
    fixture->setName("Spot");
    fixture->setType("D");
    view->tessaroSelectedMode = TessaroSelectedMode::Selected;
    model.fixturesDictionary[1].view->tessaroSelectedMode = TessaroSelectedMode::Unselected;
    int layers = 0;
    links.createLayerForSelectedFixtures = [&] { ++layers; };
    // A value that is clearly not zero, so that the check below shows the press has cleared the
    // colour this fixture cannot make.
    pm.defaultColorMix.red = 200;
    // Cutting the centre to whole pixels moves it by less than one, which still lies well inside
    // the view.
    const QPoint on(int(view->center().x), int(view->center().y));
    screen->longTap(on);  // outside scene mode: nothing
    EXPECT_TRUE(segues.empty());
    viewModel.sceneMode = true;
    screen->longTap(on + QPoint(500, 0));  // beside the selection: nothing
    EXPECT_TRUE(segues.empty());
    screen->longTap(on);
    EXPECT_EQ(segues, std::vector<QString>{QStringLiteral("SingleChannelSliderSegue")});
    EXPECT_EQ(pm.defaultColorMix.red, 0);  // "Spot" has no R
    EXPECT_EQ(layers, 1);
}

// A selected strip turned upright is pressed where it is drawn, not at its unturned frame.
TEST_F(CanvasScreenTest, LongPressMeetsATurnedStripWhereItIsDrawn) {
    auto& view = model.fixturesDictionary[0].view;
    model.fixturesDictionary[1].view->tessaroSelectedMode = TessaroSelectedMode::Unselected;
    view->shape = TessaroTouchMoveShape::Bar;
    // The frame spans x 300 to 400 and y 100 to 110, with its middle at (350, 105). The first
    // press is 40 to the left of the middle and inside the frame, the second 45 below it and
    // outside. A hit test on the plain frame would answer both the wrong way round.
    view->setFrame({300, 100, 100, 10});
    view->setRotationAngle(90);  // drawn from y 60 to 160 at x 345..355
    view->tessaroSelectedMode = TessaroSelectedMode::Selected;
    viewModel.sceneMode = true;
    screen->longTap(QPoint(310, 105));  // in the frame, where nothing is drawn
    EXPECT_TRUE(segues.empty());
    screen->longTap(QPoint(350, 150));
    EXPECT_EQ(segues.size(), 1u);
}

// The running matrix effect's picture lies over the fixtures it was measured on: a zoom by the
// wheel, a drag of the whole canvas and a reset with its fit each keep it there.
TEST_F(CanvasScreenTest, TheMatrixPictureStaysOnItsFixturesThroughZoomsAndPans) {
    MatrixImageViewModel matrix;
    // A real picture model is connected to the three callbacks through which the canvas tells of
    // wheel zooms, pans and pinches, so the test covers the arithmetic on both sides and not just
    // that a call was made.
    links.updateMatrixImageForZoom = [&](const ZoomViewModel& z) { matrix.updateForZoom(z); };
    links.notifyImageFrame = [&](double dx, double dy) { matrix.notifyImageFrame(dx, dy); };
    links.pinchMatrixImage = [&](const ZoomViewModel& z) { matrix.applyPinchZoom(z); };
    const auto& view = model.fixturesDictionary[0].view;
    // The picture starts exactly on the first fixture. From here on nothing sets its frame
    // directly, so staying there depends on the callbacks alone.
    matrix.setFrame(view->frame());
    auto expectOnTheFixture = [&](const char* after) {
        const CanvasRect f = matrix.frame(), v = view->frame();
        EXPECT_NEAR(f.x, v.x, 1e-6) << after;
        EXPECT_NEAR(f.y, v.y, 1e-6) << after;
        EXPECT_NEAR(f.width, v.width, 1e-6) << after;
        EXPECT_NEAR(f.height, v.height, 1e-6) << after;
    };
    FixtureArrangerCanvas* canvas = screen->canvas;
    // Near the corner and away from the middle, so that the zoom also shifts the fixtures and a
    // picture that was only scaled would come apart from them.
    const QPoint at(40, 30);
    QWheelEvent notch(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, -240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &notch);
    ASSERT_NE(canvas->zoom.currentZoom, 1.0);
    expectOnTheFixture("a wheel zoom");
    // Holding Space turns the left drag into a move of the whole canvas, so the key goes down
    // before the button and comes up after it.
    QTest::keyPress(canvas, Qt::Key_Space);
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(canvas, QPoint(45, 25));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(45, 25));
    QTest::keyRelease(canvas, Qt::Key_Space);
    expectOnTheFixture("a drag of all");
    // Repeated because only the first reset starts from a changed zoom. The later ones start from
    // an already fitted canvas, where a correction applied once too often would push the picture
    // off.
    for (int round = 0; round < 3; ++round) {
        screen->commands->resetZoom();
        expectOnTheFixture("a reset");
    }
}

// One press on selected fixtures lying over each other opens one editor and makes one layer.
TEST_F(CanvasScreenTest, LongPressOnOverlappingSelectedFixturesMakesOneLayer) {
    auto& first = model.fixturesDictionary[0].view;
    auto& second = model.fixturesDictionary[1].view;
    // With the same frame, the point pressed lies on both selected views, so a loop that acted for
    // each view hit would open two editors and make two layers.
    second->setFrame(first->frame());
    first->tessaroSelectedMode = TessaroSelectedMode::Selected;
    second->tessaroSelectedMode = TessaroSelectedMode::Selected;
    int layers = 0;
    links.createLayerForSelectedFixtures = [&] { ++layers; };
    viewModel.sceneMode = true;
    screen->longTap(QPoint(int(first->center().x), int(first->center().y)));
    EXPECT_EQ(segues.size(), 1u);
    EXPECT_EQ(layers, 1);
}

TEST_F(CanvasScreenTest, AreaChangeWarningWaitsForThePopoverAndAsks) {
    std::vector<std::string> done;
    links.insertNewArea = [&] { done.push_back("new"); };
    links.changeArea = [&] { done.push_back("change"); };
    // Keeps the continuation that the screen hands to the popover's dismissal, so the test decides
    // when the popover counts as closed and can look at the box before and after.
    std::function<void()> afterDismiss;
    links.dismissPresented = [&](std::function<void()> then) { afterDismiss = then; };
    auto press = [](QMessageBox* box, const QString& title) {
        for (QAbstractButton* b : box->buttons())
            if (b->text() == title) b->click();
    };
    QMessageBox* box = screen->showAreaChangeWarning(false);
    EXPECT_FALSE(box->isVisible());  // only once the property popover has closed
    ASSERT_TRUE(afterDismiss);
    afterDismiss();
    EXPECT_TRUE(box->isVisible());
    press(box, QStringLiteral("Continue"));
    press(screen->showAreaChangeWarning(true), QStringLiteral("No"));
    press(screen->showAreaChangeWarning(true), QStringLiteral("Continue"));
    // Passing false asks about changing the area and true about inserting a new one. The three
    // answers give "change", nothing for "No", and "new".
    EXPECT_EQ(done, (std::vector<std::string>{"change", "new"}));
}

TEST_F(CanvasScreenTest, CalendarPopoversAndTheCloudVersionAlert) {
    std::vector<bool> calendar;
    links.showCalendar = [&](bool on) { calendar.push_back(on); };
    // One action does both: the first call opens the calendar and shows the year button, the
    // second closes it and hides the button again.
    screen->calendarButtonAction();
    EXPECT_TRUE(screen->yearCalendarButton->isVisibleTo(screen.get()));
    screen->calendarButtonAction();
    EXPECT_EQ(calendar, (std::vector<bool>{true, false}));
    EXPECT_FALSE(screen->calendarButton->isChecked());
    EXPECT_FALSE(screen->yearCalendarButton->isVisibleTo(screen.get()));

    // While the scene settings show, a tap outside ends the trigger editing only.
    bool settings = true, ended = false;
    links.sceneSettingIsShown = [&] { return settings; };
    links.endCalendarEditing = [&] { ended = true; };
    EXPECT_FALSE(screen->popoverShouldDismiss());
    EXPECT_TRUE(ended);
    settings = false;
    EXPECT_TRUE(screen->popoverShouldDismiss());
    // Two bare widgets that serve only as identities. Edit mode ends when the popover dismissed is
    // the one in `presentedPopover`, and the dismissal of another one leaves it on.
    QWidget slider, other;
    screen->presentedPopover = &slider;
    viewModel.editMode = true;
    screen->popoverDidDismiss(&other);
    EXPECT_TRUE(viewModel.editMode);
    screen->popoverDidDismiss(&slider);
    EXPECT_FALSE(viewModel.editMode);

    // Duplicate: the local project keeps its cloud identity until the download worked.
    std::vector<std::string> loaded;
    std::optional<std::string> orbuid = "local";
    links.cloudHost = "cloud.example.test";
    links.cloud.accessToken = [] { return "token"; };
    // The failure is reported before `loadFile` returns, so by the time the click is over the
    // whole path through the failed download has run.
    links.cloud.loadFile = [&](const std::string&, const std::string& url, auto done) {
        loaded.push_back(url);
        done(false, "");
    };
    links.cloud.localProject = [&](const std::string&) {
        // Setting aside clears the id, and no way to give it back is supplied. If the screen let
        // go of the identity before the download had worked, `orbuid` would be empty at the end
        // and the comparison below would fail.
        return CloudVersionAlertModel::Cloud::LocalProject{
            .setAside = [&] { orbuid.reset(); }, .giveBack = {}, .uploadAsOwnFile = {}};
    };
    open();
    QMessageBox* box =
        screen->showCloudProjectFoundAlert("https://cloud.example.test/f/1", "Hall", "uid-1");
    // Message boxes on macOS take no window title, so the heading is read from the text when the
    // title is empty.
    EXPECT_EQ(box->windowTitle().isEmpty() ? box->text() : box->windowTitle(),
              QStringLiteral("Warning: cloud project found"));
    QAbstractButton* duplicate = nullptr;
    for (QAbstractButton* b : box->buttons())
        if (b->text() == QStringLiteral("Duplicate Project")) duplicate = b;
    ASSERT_TRUE(duplicate);
    duplicate->click();
    EXPECT_EQ(loaded, std::vector<std::string>{"https://cloud.example.test/f/1"});
    EXPECT_EQ(orbuid, "local");
    // The failed download is told in a warning over the canvas.
    QMessageBox* told = nullptr;
    // The question is a message box under the same screen, so it is left out by its pointer when
    // looking for the warning.
    for (auto* b : screen->findChildren<QMessageBox*>())
        if (b != box && b->text() == QStringLiteral("Warning")) told = b;
    ASSERT_TRUE(told);
    EXPECT_EQ(told->informativeText(),
              QStringLiteral("The cloud version of this project could not be taken: the download "
                             "failed. The project here is unchanged."));
}

// Return on the cloud version's alert keeps both projects; replacing the designer's changes
// takes a click on "Discard Changes".
TEST_F(CanvasScreenTest, ReturnOnTheCloudVersionAlertDuplicatesInsteadOfDiscarding) {
    links.cloudHost = "cloud.example.test";
    links.cloud.accessToken = [] { return "token"; };
    links.cloud.loadFile = [](const std::string&, const std::string&, auto done) {
        done(false, "");
    };
    open();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        QMessageBox* box =
            screen->showCloudProjectFoundAlert("https://cloud.example.test/f/1", "Hall", "uid-1");
        QString chosen;
        // The choice is read when the box finishes, through the button Qt reports for the key:
        // Return presses the default button and Escape the escape button. Both have to be the one
        // that keeps the two projects.
        QObject::connect(box, &QMessageBox::finished, [&] {
            if (box->clickedButton()) chosen = box->clickedButton()->text();
        });
        QTest::keyClick(box, key);
        EXPECT_EQ(chosen, QStringLiteral("Duplicate Project")) << key;
    }
}

// The cloud version comes after the designer has left the canvas: the screen that asked is gone
// and is not called.
TEST_F(CanvasScreenTest, ACloudVersionComingAfterTheCanvasHasGoneOpensNothing) {
    holdCloudDownloads();
    open();
    QMessageBox* box =
        screen->showCloudProjectFoundAlert("https://cloud.example.test/f/1", "Hall", "uid-1");
    QAbstractButton* discard = nullptr;
    for (QAbstractButton* b : box->buttons())
        if (b->text() == QStringLiteral("Discard Changes")) discard = b;
    ASSERT_TRUE(discard);
    discard->click();
    // Makes sure the click really started a download. Calling an empty `held` would throw and say
    // nothing about the screen that has gone.
    ASSERT_TRUE(held);
    screen.reset();
    // The completion lives in the test object and so outlasts the screen. Nothing is checked after
    // it: the call has to find out for itself that there is no screen left to tell.
    held(true, "<project/>");
}

// "Discard Changes" replaces the project while "Delete Fixtures" and "Fixture Area" are still up:
// their answers then do nothing to the new project's fixtures, and the designer is told so.
TEST_F(CanvasScreenTest, AnAnswerAfterTheCloudVersionReplacedTheProjectTouchesNoFixture) {
    std::vector<std::string> done;
    links.changeArea = [&] { done.push_back("change"); };
    links.insertNewArea = [&] { done.push_back("new"); };
    holdCloudDownloads();
    // The same id that is handed to the alert further down, saved before the screen opens so that
    // the project on it is the one the cloud version belongs to.
    pm.currentProject->setOrbuid("uid-1");
    pm.saveContext();
    open();
    FixturePropertyViewModel properties{pm, PatchTest::selectionOnly({})};
    FixturePropertiesViewController popover(
        properties,
        {.areaColor = nullptr, .commonRotation = nullptr, .openMatrixArrangements = nullptr});
    popover.fixtureDelegate = screen.get();
    auto fixtures = [this] {
        return StoreTest::sql(pm.storePath(), "SELECT COUNT(*) FROM TessaroFixture");
    };
    const std::string before = fixtures();
    auto press = [](QMessageBox* box, const QString& title) {
        for (QAbstractButton* b : box->buttons())
            if (b->text() == title) return b->click();
        ADD_FAILURE() << title.toStdString();
    };
    auto told = [this] {
        int n = 0;
        // Only visible warnings count, since a closed box may still be a child of the screen.
        for (auto* b : screen->findChildren<QMessageBox*>())
            if (b->isVisible() && b->text() == QStringLiteral("Warning")) ++n;
        return n;
    };

    screen->selectAllFixtures();
    popover.showDeleteFixturesPopUp();
    // `QPointer` turns null when its object is destroyed. If replacing the project took these two
    // questions down, the assertion before the presses would say so, where a raw pointer would be
    // left dangling.
    QPointer<QMessageBox> remove = popover.lastAlert();
    QPointer<QMessageBox> area = screen->showAreaChangeWarning(true);
    press(screen->showCloudProjectFoundAlert("https://cloud.example.test/f/1", "Hall", "uid-1"),
          QStringLiteral("Discard Changes"));
    ASSERT_TRUE(held);
    held(true, "<project/>");
    screen->selectAllFixtures();  // the designer's new selection, not the one the questions named
    ASSERT_TRUE(remove && area);
    press(remove, QStringLiteral("Ok"));
    press(area, QStringLiteral("Continue"));
    EXPECT_EQ(fixtures(), before);
    EXPECT_TRUE(done.empty());
    // One warning for each late answer: the delete and the area change are both refused out loud.
    EXPECT_EQ(told(), 2);

    // Asked and answered over the same project, each does what it names.
    popover.showDeleteFixturesPopUp();
    // The other half of the proof: the same two buttons, asked over the project that is now open,
    // delete the fixtures and insert the area. The refusals above are therefore due to the
    // replaced project and not to buttons that do nothing.
    press(popover.lastAlert(), QStringLiteral("Ok"));
    EXPECT_EQ(fixtures(), "0\n");
    press(screen->showAreaChangeWarning(true), QStringLiteral("Continue"));
    EXPECT_EQ(done, std::vector<std::string>{"new"});
}

// The designer drags a fixture, zooms in with the wheel and presses Undo: the file keeps the
// spacing the fixtures had before the drag, not one squeezed by the zoom.
TEST_F(CanvasScreenTest, UndoAfterAWheelZoomStoresTheSpacingOfBeforeTheMove) {
    auto spacing = [this] {
        // The spread on each axis and not the places themselves, so that a shift of the whole
        // canvas does not matter while a change of scale shows. With two fixtures it is simply the
        // distance between them.
        return StoreTest::sql(pm.storePath(),
                              "SELECT round(MAX(xPosition) - MIN(xPosition), 2), "
                              "round(MAX(yPosition) - MIN(yPosition), 2) FROM TessaroFixture");
    };
    const std::string before = spacing();
    const CanvasPoint c = model.fixturesDictionary[0].view->center();
    const QPoint from(int(c.x), int(c.y));
    QTest::mousePress(screen->canvas, Qt::LeftButton, {}, from);
    QTest::mouseMove(screen->canvas, from + QPoint(0, 60));
    QTest::mouseRelease(screen->canvas, Qt::LeftButton, {}, from + QPoint(0, 60));
    // Together with the zoom check further down, this makes sure there was a move to undo and a
    // different zoom to undo it at. Without either, the spacing would match trivially.
    ASSERT_NE(model.fixturesDictionary[0].view->center(), c);
    const double zoom = screen->canvas->zoom.currentZoom;
    // A wheel delta of -120 is one notch, and on this canvas it enlarges, as the assertion after
    // it confirms.
    QWheelEvent notch(from, screen->canvas->mapToGlobal(from), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(screen->canvas, &notch);
    ASSERT_GT(screen->canvas->zoom.currentZoom, zoom);

    QTest::mouseClick(screen->undoButton, Qt::LeftButton);
    EXPECT_EQ(spacing(), before);
}

}  // namespace
}  // namespace Plendra

namespace Plendra {
namespace {

// Every toggle ends in box mode; the design toggle shows the scene's tools and
// hides the arranging ones, and back; the timeline and wizard title stay hidden.
TEST_F(CanvasScreenTest, DesignToggleSwitchesToolsAndNeighbours) {
    std::vector<std::string> calls;
    auto& s = links.screens;
    s.setCanUpdateLighting = [&](bool on) { calls.push_back(on ? "light on" : "light off"); };
    s.selectFirstScene = [&] { calls.push_back("first scene"); };
    s.deselectLayer = [&] { calls.push_back("no layer"); };
    s.reloadLayerTable = [&] { calls.push_back("layers"); };
    // The qualified name is needed: in `tips = tips` the new reference would already be in scope
    // and would be bound to itself.
    TipsViewModel& tips = CanvasScreenModels::tips;
    std::optional<HeardTips> heard;
    heard.emplace(
        tips, [&] { calls.push_back("design tip"); }, [&] { calls.push_back("fixture tip"); });
    QWidget* designOnly[] = {screen->playButton,
                             screen->backToStartButton,
                             screen->timeLabel,
                             screen->sceneSelector,
                             screen->layerContainerView,
                             screen->timelineButton,
                             screen->settingDesignViewButton,
                             screen->wizardButton,
                             screen->addFixtureGroupView};
    QWidget* fixturesOnly[] = {screen->arrangeFixturesXButton, screen->arrangeFixturesCircleButton,
                               screen->selectWarpButton,       screen->areaContainerView,
                               screen->createFixtureView,      screen->snapFixtureButton};
    for (const bool d : {true, false}) {
        // Set to another mode in each round, so that ending in box mode is the toggle's doing. The
        // timeline is shown by hand below for the same reason.
        model.currentFixtureModeType = FixtureModeType::WARP;
        screen->timelineContainerView->show();
        viewModel.showDesignScreen = d;
        viewModel.toggleDesignScreen();
        EXPECT_EQ(model.currentFixtureModeType, FixtureModeType::SELECT_BOX);
        EXPECT_EQ(viewModel.sceneMode, d);
        for (QWidget* w : designOnly) EXPECT_EQ(w->isVisible(), d) << w->objectName().toStdString();
        for (QWidget* w : fixturesOnly)
            EXPECT_EQ(w->isVisible(), !d) << w->objectName().toStdString();
        EXPECT_FALSE(screen->timelineContainerView->isVisible());
        EXPECT_FALSE(screen->wizardTitleLabel->isVisible());
    }
    // Entering runs the current area's change handling, which leaves the layer too.
    EXPECT_EQ(calls, (std::vector<std::string>{"light off", "design tip", "no layer", "first scene",
                                               "no layer", "fixture tip", "light on", "layers"}));
    heard.reset();

    // The two toggles are tried through member pointers. `->*` needs the raw pointer from `get()`,
    // because the standard smart pointers do not provide that operator.
    for (auto toggle : {&FixtureArrangerViewController::applyPlayAndWriteScreenToggle,
                        &FixtureArrangerViewController::applyWizardScreenToggle}) {
        model.currentFixtureModeType = FixtureModeType::WARP;
        (screen.get()->*toggle)();
        EXPECT_EQ(model.currentFixtureModeType, FixtureModeType::SELECT_BOX);
    }
}

// Play and write: the neighbours are set up on entering, the calendar (tablet only) closes
// on leaving; on a phone the mini canvas ends 70 points above the bottom (100 for the wizard).
TEST_F(CanvasScreenTest, PlayWriteAndWizardMoveTheMiniCanvasAndCloseTheCalendar) {
    std::vector<std::string> calls;
    auto& s = links.screens;
    s.enterPlayWrite = [&] { calls.push_back("enter"); };
    s.leavePlayWrite = [&] { calls.push_back("leave"); };
    s.stopScheduledEffects = [&] { calls.push_back("stop"); };
    s.reloadWizardData = [&] { calls.push_back("wizard"); };
    std::vector<bool> calendar;
    links.showCalendar = [&](bool on) { calendar.push_back(on); };
    screen->setPhoneIdiom(true);
    const int bottom = screen->height();
    viewModel.showPlayAndWriteScreen = true;
    screen->applyPlayAndWriteScreenToggle();
    EXPECT_TRUE(screen->playAndWriteContainer->isVisible());
    EXPECT_FALSE(screen->fixtureArrangerToolbar->isVisible());
    EXPECT_TRUE(viewModel.editMode);
    // `bottom()` is the panel's last row, one less than its lower edge. On a screen 844 high, a
    // panel ending 70 above the bottom has its last row at 773, and 844 - 773 = 71.
    EXPECT_EQ(bottom - screen->miniView->geometry().bottom(), 70 + 1);
    // There is no calendar on the phone: its button stays hidden and does nothing.
    EXPECT_FALSE(screen->calendarButton->isVisibleTo(screen.get()));
    screen->calendarButtonAction();
    viewModel.showPlayAndWriteScreen = false;
    screen->applyPlayAndWriteScreenToggle();
    EXPECT_TRUE(calendar.empty());
    EXPECT_FALSE(screen->calendarButton->isChecked());
    EXPECT_FALSE(screen->playAndWriteContainer->isVisible());

    viewModel.showWizardScreen = true;
    screen->applyWizardScreenToggle();
    EXPECT_EQ(bottom - screen->miniView->geometry().bottom(), 100 + 1);
    EXPECT_TRUE(screen->wizardContainer->isVisible());
    EXPECT_TRUE(screen->wizardTitleLabel->isVisible());
    EXPECT_FALSE(screen->areaTitleLabel->isVisible());
    EXPECT_EQ(calls, (std::vector<std::string>{"enter", "stop", "leave", "wizard", "stop"}));
    // Every view shows its scene fill on those screens.
    for (auto& e : model.fixturesDictionary)
        EXPECT_EQ(e.view->tessaroFillMode, TessaroFillMode::Scene);

    // On the tablet the calendar opened in play and write closes on leaving.
    viewModel.showWizardScreen = false;
    // The wizard is left before the device kind changes, so that the tablet part starts from the
    // ordinary canvas.
    screen->applyWizardScreenToggle();
    screen->setPhoneIdiom(false);
    viewModel.showPlayAndWriteScreen = true;
    screen->applyPlayAndWriteScreenToggle();
    screen->calendarButtonAction();
    viewModel.showPlayAndWriteScreen = false;
    screen->applyPlayAndWriteScreenToggle();
    // The true comes from the button and the false from leaving the screen, as the button is
    // pressed only once.
    EXPECT_EQ(calendar, (std::vector<bool>{true, false}));
    EXPECT_FALSE(screen->calendarButton->isChecked());
}

// The title names the project; the area button the current area, and on the design screen the
// area selector, behind six spaces from nine characters. Each shows on its screens only, at
// both sizes, and follows an area change and a rename.
TEST_F(CanvasScreenTest, EachTitleNamesItsProjectOrAreaOnItsScreens) {
    struct Case {
        const char* name;
        const char* selector;
    };
    // Eight and nine characters, the two sides of the limit from which the selector's text is
    // moved in.
    const Case cases[] = {{"Balcony!", "Balcony!"}, {"Balcony 1", "      Balcony 1"}};
    for (const bool phone : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(phone ? "phone " : "tablet ") + c.name);
            make().setPhoneIdiom(phone);
            screen->resize(phone ? QSize(390, 844) : QSize(1280, 800));
            screen->setUpCanvas();
            screen->show();
            EXPECT_EQ(screen->areaTitleLabel->text(), QStringLiteral("Hall"));
            EXPECT_EQ(screen->areaButton->text(), QStringLiteral("Global"));
            EXPECT_TRUE(screen->areaTitleLabel->isVisible());
            EXPECT_TRUE(screen->areaButton->isVisible());
            EXPECT_FALSE(screen->areaSelectorMain->isVisible());

            pm.addArea(c.name, 1);
            // Areas pile up in `pm` from case to case, so the index of the new one is taken from
            // the current count.
            screen->applyAreaChange(int64_t(pm.currentAreas.size() - 1));
            EXPECT_EQ(screen->areaTitleLabel->text(), QStringLiteral("Hall"));
            EXPECT_EQ(screen->areaButton->text(), QString::fromUtf8(c.name));
            // The selector is hidden at this moment and its text is already set, so it does not
            // show an old name when the design screen opens.
            EXPECT_EQ(screen->areaSelectorMain->text(), QString::fromUtf8(c.selector));

            viewModel.showDesignScreen = true;
            viewModel.toggleDesignScreen();
            EXPECT_FALSE(screen->areaTitleLabel->isVisible());
            EXPECT_FALSE(screen->areaButton->isVisible());
            EXPECT_TRUE(screen->areaSelectorMain->isVisible());
            EXPECT_EQ(screen->areaSelectorMain->text(), QString::fromUtf8(c.selector));
            screen->applyEffectEditViews(true);
            EXPECT_FALSE(screen->areaSelectorMain->isVisible());
            screen->applyEffectEditViews(false);
            EXPECT_TRUE(screen->areaSelectorMain->isVisible());

            // A rename of the current area reaches both area titles, not the project's.
            pm.currentArea->setName("Foyer");
            // Changing the stored name alone tells no one. This call is what makes the screen read
            // it again.
            pm.editedAreaName();
            EXPECT_EQ(screen->areaButton->text(), QStringLiteral("Foyer"));
            EXPECT_EQ(screen->areaSelectorMain->text(), QStringLiteral("Foyer"));
            EXPECT_EQ(screen->areaTitleLabel->text(), QStringLiteral("Hall"));
            viewModel.showDesignScreen = false;
            viewModel.toggleDesignScreen();
            EXPECT_TRUE(screen->areaButton->isVisible());
            EXPECT_FALSE(screen->areaSelectorMain->isVisible());
            // The next case expects "Global" on the area button, and `pm` is the same object, so
            // the first area is made current again.
            pm.selectArea(0);
        }
}

TEST_F(CanvasScreenTest, PlayAndWriteIsTitledWithTheProjectNotAnArea) {
    pm.addArea("Balcony 1", 1);
    screen->applyAreaChange(int64_t(pm.currentAreas.size() - 1));
    viewModel.showPlayAndWriteScreen = true;
    screen->applyPlayAndWriteScreenToggle();
    EXPECT_TRUE(screen->areaTitleLabel->isVisible());
    EXPECT_EQ(screen->areaTitleLabel->text(), QStringLiteral("Hall"));
    // An area set again while the screen shows leaves the title.
    pm.selectArea(1);
    EXPECT_EQ(screen->areaTitleLabel->text(), QStringLiteral("Hall"));
    viewModel.showPlayAndWriteScreen = false;
    screen->applyPlayAndWriteScreenToggle();
}

TEST_F(CanvasScreenTest, EffectEditingShowsTheLayerNameAndTheMatrixViewOnlyForMatrices) {
    auto* layer = pm.context().insert<TessaroLayer>();
    layer->setName("Wave");
    pm.currentLayer = layer;
    bool matrix = false;
    links.screens.currentEffectIsMatrix = [&] { return matrix; };
    // The editor views are applied twice without being closed in between, so the matrix view has
    // to follow the effect kind on each call and not only on the first opening.
    for (const bool m : {false, true}) {
        matrix = m;
        screen->applyEffectEditViews(true);
        EXPECT_EQ(screen->matrixEffectView->isVisible(), m);
        EXPECT_TRUE(screen->sceneEditContainerView->isVisible());
        EXPECT_TRUE(screen->effectTitleLabel->isVisible());
        EXPECT_EQ(screen->effectTitleLabel->text(), QStringLiteral("Wave"));
        EXPECT_FALSE(screen->menuButton->isVisible());
        EXPECT_FALSE(screen->timelineButton->isEnabled());
    }
    screen->applyEffectEditViews(false);
    EXPECT_FALSE(screen->matrixEffectView->isVisible());
    EXPECT_FALSE(screen->sceneEditContainerView->isVisible());
    EXPECT_TRUE(screen->menuButton->isVisible());
    EXPECT_TRUE(screen->timelineButton->isEnabled());
}

// The slider popover's percentage, the keyboard slides and the selector containers.
TEST_F(CanvasScreenTest, EditorCallbacksOfTheCanvas) {
    std::vector<int> values;
    int applied = 0;
    links.screens.setChannelValue = [&](int v) { values.push_back(v); };
    links.screens.applyColorMixesToCurrentEffect = [&] { ++applied; };
    for (int percent : {100, 50, 1, 0}) screen->parameterValueChanged(percent);
    // A percentage is scaled to 0 to 255 and the fraction dropped: 50 gives 127.5 and so 127, 1
    // gives 2.55 and so 2. The effect is updated after each change, also for the zero.
    EXPECT_EQ(values, (std::vector<int>{255, 127, 2, 0}));
    EXPECT_EQ(applied, 4);

    screen->slideViewDown();
    // Sliding gives the screen a negative y, a little more than half its height: at 800 it is 800
    // / -1.9 = -421.05, cut to -421.
    EXPECT_EQ(screen->y(), int(screen->height() / -1.9));
    screen->slideViewUp();
    EXPECT_EQ(screen->y(), 0);

    int rows = 12;
    links.layerRows = [&] { return rows; };
    links.areaRows = [&] { return 3; };
    const int base = LayerSelectorViewModel::sideTableViewContainerOriginalYPos;
    const int half = LayerSelectorViewModel::sideTableViewCellHeight / 2;
    screen->resizeLayerContainer(240);
    // The container moves up by half a cell for each row, but for no more than eight rows: the 12
    // here count as 8. The three areas below stay under that limit and move it by exactly three
    // halves.
    EXPECT_EQ(screen->layerContainerView->geometry().y(), base - 8 * half);
    EXPECT_EQ(screen->layerContainerView->height(), 240);
    screen->layoutSelectorViews(150);
    EXPECT_EQ(screen->areaContainerView->geometry().y(), base - 3 * half);
    EXPECT_EQ(screen->areaContainerView->height(), 150);

    const ColorMix mix = FixtureArrangerViewController::defaultColorMix();
    EXPECT_EQ(mix.red, 255);
    EXPECT_EQ(mix.dimmer, 255);
    EXPECT_EQ(mix.green + mix.blue + mix.white + mix.amber, 0);
    EXPECT_EQ(mix.position, -1);
}

}  // namespace
}  // namespace Plendra

namespace Plendra {
namespace {

// The scene settings open for the current area's current scene, counted among
// the area's scenes oldest first; without a current area nothing opens.
TEST_F(CanvasScreenTest, SceneSettingsOpenOnTheCurrentScene) {
    SceneSettingViewModel& settings = sceneSettings;
    // A second scene is needed so that the expected index is not 0, which a setting that was never
    // filled in could also show.
    pm.addScene("Second");
    const auto scenes = pm.scenesOfArea(0);
    ASSERT_GE(scenes.size(), 2u);
    pm.currentScene = scenes.back();
    QTest::mouseClick(screen->settingDesignViewButton, Qt::LeftButton);
    EXPECT_EQ(segues, std::vector<QString>{QStringLiteral("SceneSettingSegue")});
    EXPECT_TRUE(settings.sceneScettingIsShow);
    EXPECT_EQ(settings.areaIndex, 0);
    // The scenes are counted from the oldest, so the last one in the list has the index size - 1,
    // here at least 1.
    EXPECT_EQ(settings.sceneIndex, int64_t(scenes.size() - 1));
    EXPECT_EQ(settings.scene, scenes.back());

    segues.clear();
    settings.sceneScettingIsShow = false;
    pm.currentArea = nullptr;
    screen->sceneSettingButtonAction();
    // Without an area the flag is still set and only the segue is missing, so the flag alone does
    // not tell that the settings are on the screen.
    EXPECT_TRUE(settings.sceneScettingIsShow);
    EXPECT_TRUE(segues.empty());
}

}  // namespace
}  // namespace Plendra

namespace Plendra {
namespace {

// Select all takes the current area's views in DMX address order, every
// area's in the first one, whatever the areas are named.
TEST_F(CanvasScreenTest, SelectAllInAddressOrderAndTheGlobalArea) {
    auto stored = [&](size_t i) {
        return FixtureViewModel::storedFixtureOf(model.fixturesDictionary[i].storedFixture);
    };
    auto view = [&](size_t i) { return model.fixturesDictionary[i].view; };
    auto selected = [&](size_t i) {
        return view(i)->tessaroSelectedMode == TessaroSelectedMode::Selected;
    };
    // The addresses run against the order of the dictionary. Selecting in dictionary order would
    // give the first view the earlier time and fail the comparison below.
    stored(0)->setAddress(20);
    stored(1)->setAddress(10);
    screen->selectAllFixtures();
    ASSERT_TRUE(selected(0) && selected(1));
    EXPECT_LT(view(1)->timeSelected, view(0)->timeSelected);
    EXPECT_TRUE(screen->selectWarpButton->isEnabled());

    TessaroArea* global = pm.currentArea;  // a new project's first area
    ASSERT_EQ(global->name(), "Global");
    pm.addArea("Balcony", 1);
    TessaroArea* balcony = pm.currentAreas.back();
    // Only the second fixture moves to the new area. The first stays in the first area, so a round
    // on the second area has to leave it out.
    stored(1)->setArea(balcony);
    struct Case {
        TessaroArea* area;
        const char *globalName, *balconyName;
        bool first, second;
    };
    // The first area takes both fixtures, the second only its own. The last two rows take the name
    // "Global" away from the first area and then give it to the second, so a choice made by name
    // would fail.
    const Case cases[] = {{balcony, "Global", "Balcony", false, true},
                          {global, "Global", "Balcony", true, true},
                          {global, "Whole Rig", "Balcony", true, true},
                          {balcony, "Whole Rig", "Global", false, true}};
    for (const auto& c : cases) {
        global->setName(c.globalName), balcony->setName(c.balconyName);
        // Cleared before each round, because a view still selected from the last one would look as
        // if it had been taken again.
        for (auto& e : model.fixturesDictionary)
            e.view->setTessaroSelectedMode(TessaroSelectedMode::Unselected);
        pm.currentArea = c.area;
        screen->selectAllFixtures();
        const std::string shown = c.area == global ? "first area " : "second area ";
        EXPECT_EQ(selected(0), c.first) << shown + c.globalName + "/" + c.balconyName;
        EXPECT_EQ(selected(1), c.second) << shown + c.globalName + "/" + c.balconyName;
    }

    // A scene index past the area's scenes leaves the selector's name.
    screen->sceneSelector->setText(QStringLiteral("kept"));
    // An index far beyond the list, which has to be turned away before the list is read.
    screen->updateSceneName(99);
    EXPECT_EQ(screen->sceneSelector->text(), QStringLiteral("kept"));

    screen->showAddedToFavoritesToast();
    QLabel* toast = nullptr;
    // Only direct children are searched, so the notice has to belong to the screen itself. Its
    // geometry is then in the screen's own coordinates, as the comparison needs.
    for (auto* l : screen->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (l->text() == QStringLiteral("Added to Favorites")) toast = l;
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->geometry(),
              QRect(screen->width() / 2 - 150, screen->addFixtureGroupView->y() - 40, 300, 30));
}

}  // namespace
}  // namespace Plendra

namespace Plendra {
namespace {

// Each kind of placement edit from the screen's own controls: made, undone, redone and undone
// again, the views and the file back exactly where each step leaves them.
TEST_F(CanvasScreenTest, EveryPlacementEditUndoesAndRedoesIntoTheViewsAndTheFile) {
    using Arrange = QToolButton* FixtureArrangerViewController::*;
    struct Case {
        const char* name;
        Arrange button;  // null: a drag of the first fixture
    };
    const Case cases[] = {
        {"drag", nullptr},
        {"x", &FixtureArrangerViewController::arrangeFixturesXButton},
        {"y", &FixtureArrangerViewController::arrangeFixturesYButton},
        {"vertical", &FixtureArrangerViewController::arrangeFixturesVerticalButton},
        {"horizontal", &FixtureArrangerViewController::arrangeFixturesHorizontalButton},
        {"circle", &FixtureArrangerViewController::arrangeFixturesCircleButton},
    };
    auto expectCentres = [](const std::vector<CanvasPoint>& got,
                            const std::vector<CanvasPoint>& want) {
        // An assertion leaves only this lambda, but that is enough here: it keeps the loop from
        // reading past the end of the shorter list.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, want[i].x, 1e-6) << i;
            EXPECT_NEAR(got[i].y, want[i].y, 1e-6) << i;
        }
    };
    // Apart on both axes, so every arrangement moves something.
    const CanvasPoint second = model.fixturesDictionary[1].view->center();
    model.fixturesDictionary[1].view->setCenter({second.x + 40, second.y + 70});
    // Brings the file up to the moved view, so the first `fileBefore` describes the same places as
    // `before`.
    viewModel.storeFixturePositions();
    screen->selectAllFixtures();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = viewCentres();
        const std::string fileBefore = storedPositions();
        if (c.button) {
            QTest::mouseClick(screen.get()->*c.button, Qt::LeftButton);
        } else {
            const CanvasPoint p = before[0];
            const QPoint from(int(p.x), int(p.y));
            QTest::mousePress(screen->canvas, Qt::LeftButton, {}, from);
            QTest::mouseMove(screen->canvas, from + QPoint(25, 45));
            QTest::mouseRelease(screen->canvas, Qt::LeftButton, {}, from + QPoint(25, 45));
        }
        const auto after = viewCentres();
        // An edit that moved nothing would make the undo and redo checks below pass without
        // meaning anything, so both the views and the file must have changed.
        ASSERT_NE(after, before);
        viewModel.storeFixturePositions();
        const std::string fileAfter = storedPositions();
        ASSERT_NE(fileAfter, fileBefore);

        QTest::mouseClick(screen->undoButton, Qt::LeftButton);
        expectCentres(viewCentres(), before);
        // No store is called between the click and this check, so undo has to write the file
        // itself. After redo the places are stored by hand before the file is read.
        EXPECT_EQ(storedPositions(), fileBefore);
        QTest::mouseClick(screen->redoButton, Qt::LeftButton);
        expectCentres(viewCentres(), after);
        viewModel.storeFixturePositions();
        EXPECT_EQ(storedPositions(), fileAfter);
        QTest::mouseClick(screen->undoButton, Qt::LeftButton);
        expectCentres(viewCentres(), before);
        EXPECT_EQ(storedPositions(), fileBefore);
        // The selection the edit acted on is still the one shown.
        EXPECT_EQ(FixtureValuesHelper::selectedFixtureViews(model).size(), 2u);
        // Redone, so the next edit starts from it and the history goes on past it.
        QTest::mouseClick(screen->redoButton, Qt::LeftButton);
        viewModel.storeFixturePositions();
        EXPECT_EQ(storedPositions(), fileAfter);
    }
}

}  // namespace
}  // namespace Plendra

namespace Plendra {
namespace {

// Another project opens while a drag is held (a cloud version the designer chose comes in):
// the drag's release leaves no step that moves the new project's fixtures to the old ones'
// places.
TEST_F(CanvasScreenTest, ADragHeldWhileAnotherProjectOpensLeavesThatProjectUndoneNothing) {
    // The new project becomes the current one, so the fixtures made below go into its area and not
    // into the first project's.
    pm.createProject("Stage");
    for (int i = 0; i < 2; ++i) {
        auto* f = pm.context().insert<TessaroFixture>();
        f->setShape(1);
        f->setSize(2);
        // Places (400, 100) and (550, 300), apart on both axes, so that a fixture moved by a wrong
        // undo would show in the stored positions.
        f->setXPosition(float(400 + 150 * i));
        f->setYPosition(float(100 + 200 * i));
        f->addChannelObject(pm.context().insert<Channel>());
        pm.currentArea->addFixturesObject(f);
    }
    pm.saveContext();
    // Finds a project's index by its name at the moment of use, so the test does not depend on how
    // the projects are sorted. An unknown name gives -1.
    auto positionOf = [this](const char* name) {
        const auto order = pm.projectsInOrder();
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i]->name() == std::string(name)) return int64_t(i);
        return int64_t(-1);
    };
    // Released, or cut off by the wheel.
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut off" : "released");
        pm.projectPosition = positionOf("Hall");
        // Setting `projectPosition` only chooses the project. The canvas shows it after this call,
        // which also rebuilds the fixture views.
        screen->setUpCanvas();
        ASSERT_EQ(model.fixturesDictionary.size(), 2u);
        const CanvasPoint c = model.fixturesDictionary[0].view->center();
        const QPoint from(int(c.x), int(c.y));
        QTest::mousePress(screen->canvas, Qt::LeftButton, {}, from);
        // The button stays down: the drag is still running when the other project is opened below.
        QTest::mouseMove(screen->canvas, from + QPoint(30, 50));
        pm.projectPosition = positionOf("Stage");
        screen->setUpCanvas();
        if (cut) {
            QWheelEvent notch(from, screen->canvas->mapToGlobal(from), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(screen->canvas, &notch);
        } else {
            QTest::mouseRelease(screen->canvas, Qt::LeftButton, {}, from + QPoint(30, 50));
        }
        // Stored before the snapshot, so that the file and the views agree and a difference
        // afterwards can only come from the undo click.
        viewModel.storeFixturePositions();
        const auto shown = viewCentres();
        const std::string file = storedPositions();
        QTest::mouseClick(screen->undoButton, Qt::LeftButton);
        // Compared exactly and without tolerance, since no step may act on this project at all.
        EXPECT_EQ(viewCentres(), shown);
        EXPECT_EQ(storedPositions(), file);
    }
}

}  // namespace
}  // namespace Plendra
