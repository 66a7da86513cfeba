/*
 * Runs the view model against a real project store in a temporary folder, with the test class
 * itself standing in for the engine. Creating a view goes from a stored fixture to a view in the
 * model, and from there to attachControlObject, whose calls are recorded. Loading, moving,
 * enabling and deleting are then judged by comparing the model's list, the view model's own list,
 * the store and those records. The zoom and the engine side are reached through registrations,
 * which count just as long as the returned link lives.
 */
#include "Stage/FixtureViewModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "../Store/StoreTestSupport.h"
#include "Plendra/Stage/CanvasStandIn.h"
#include "Stage/FixtureModel.h"
#include "Stage/FixturePainter.h"
#include "Stage/TessaroMatrixView.h"
#include "Stage/ZoomViewModel.h"
#include "Store/Channel.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFixture.h"
#include "Store/TessaroFixturePosition.h"

namespace Plendra {
namespace {

// The engine's side as the test sees it: the control objects made are recorded.
class FixtureViewModelTest : public ::testing::Test, public FixtureViewControls {
protected:
    // The numbers here fix the expected frames below: the canvas middle is x = 500, and the row
    // hangs from the largest y of 300. The grid unit is static, so it is set again for each test,
    // whatever an earlier grid left in it.
    void SetUp() override {
        pm.createProject("Hall");
        vm.fixtureFrame = {0, 0, 1000, 700};
        vm.addingFixtureLargestYValue = 300;
        FixtureSnapGridView::baseGridUnit = 40;
    }
    // Refusing happens before anything is recorded, so a refused view shows up neither in patched
    // nor in attached. The address stored is the fixture's own plus the offset of the cell.
    bool attachControlObject(const TessaroFixture& f, int offset,
                             const TessaroTouchMoveView::Ref& v, TessaroArea*,
                             TessaroArea*) override {
        if (refuseControlObjects) return false;
        patched.push_back(f.address() + offset);
        attached.insert(v.get());
        return true;
    }
    // Erasing by address makes attached the set of views that still have a control object, which
    // the deletion tests compare with the views left.
    void detachControlObject(const TessaroTouchMoveView& v) override { attached.erase(&v); }
    void currentLayerSelection(TessaroTouchMoveView& v, bool selected) override {
        layerSelections.push_back({&v, selected});
    }
    void lightUp(TessaroTouchMoveView&, bool) override {}
    void refreshAreaCells() override { ++areaRefreshes; }
    // Builds a stored fixture straight in the context, without adding it to an area or making a
    // view. The channels are inserted as objects of their own, so three of them by default means
    // three channel rows once saved.
    TessaroFixture* fixture(int16_t shape, int16_t rows = 1, int16_t columns = 1, int channels = 3,
                            int16_t address = 10) {
        auto* f = pm.context().insert<TessaroFixture>();
        f->setShape(shape);
        f->setSize(2);
        f->setRows(rows);
        f->setColumns(columns);
        f->setArrangement(1);
        f->setAddress(address);
        for (int i = 0; i < channels; ++i) f->addChannelObject(pm.context().insert<Channel>());
        return f;
    }

    // Members are built in this order and destroyed in reverse. The links come after the view
    // model and the zoom they join, so they let go first, and the folder outlives the store kept
    // in it.
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    FixtureModel model;
    FixturePainter painter{[] { return false; }};
    ZoomViewModel zoom{model};
    FixtureViewModel vm{pm, model, painter};
    ListenerSlot<ZoomViewModel>::Registration zoomLink = vm.attach(zoom);
    ListenerSlot<FixtureViewControls>::Registration controlsLink = vm.attach(*this);
    std::vector<int> patched;
    std::set<const TessaroTouchMoveView*> attached;
    std::vector<std::pair<const TessaroTouchMoveView*, bool>> layerSelections;
    int areaRefreshes = 0;
    bool refuseControlObjects = false;
};

TEST_F(FixtureViewModelTest, RowPlacementOfRoundAndMatrixFixtures) {
    // The first argument is the last index of the row, not its length: 0 means one fixture, and 2
    // below means three.
    EXPECT_EQ(vm.makeCircleFixtureView(0, 0, {})->frame(), (CanvasRect{470, 275, 50, 50}));
    // Neighbours stand 80 apart, twice the grid unit of 40, and the middle one of three takes the
    // place a lone fixture has, x = 470.
    for (auto [index, x] : {std::pair{0, 390.0}, {1, 470.0}, {2, 550.0}})
        EXPECT_DOUBLE_EQ(vm.makeCircleFixtureView(2, index, {})->frame().x, x);
    auto* grid = fixture(3, 2, 4);
    // Four columns and two rows at 50 a cell give 200 by 100.
    EXPECT_EQ(vm.makeMatrixFixtureView(*grid, 0, 0, {})->frame(), (CanvasRect{395, 310, 200, 100}));
    EXPECT_EQ(vm.makeMatrixFixtureView(*fixture(4, 1, 8), 0, 0, {})->shape,
              TessaroTouchMoveShape::Bar);
    // The row stands in the middle of the canvas the fixtures are fitted into, wherever that
    // lies in the window.
    zoom.screenVisibleRect = {100, 50, 600, 600};
    // The middle of the visible rectangle is 100 + 600 / 2 = 400 instead of 500, so x drops by 100
    // from 395 to 295. The y stays at 310, as the rectangle's top has no part in it.
    EXPECT_EQ(vm.makeMatrixFixtureView(*grid, 0, 0, {})->frame(), (CanvasRect{295, 310, 200, 100}));
    EXPECT_EQ(vm.makeCircleFixtureView(0, 0, {})->frame().x, 370);
}

TEST_F(FixtureViewModelTest, NewFixturesStartSelectedWithTheirControlObjects) {
    ASSERT_TRUE(vm.createFixtureViews(*fixture(3, 2, 2, 3, 10), 0, 0, true));
    // Each of the four cells takes three channels, so the offsets are 0, 3, 6 and 9 on top of
    // address 10.
    EXPECT_EQ(patched, (std::vector<int>{10, 13, 16, 19}));  // one per cell, in cell order
    auto* square = fixture(5);
    ASSERT_TRUE(vm.createFixtureViews(*square, 0, 0, true));
    ASSERT_EQ(model.fixturesDictionary.size(), 2u);
    const auto& v = *model.fixturesDictionary[1].view;
    EXPECT_EQ(v.shape, TessaroTouchMoveShape::Square);
    EXPECT_EQ(v.tessaroSelectedMode, TessaroSelectedMode::Selected);
    // A new view gets a selection time too, since the selection order is sorted by it.
    EXPECT_GT(v.timeSelected, 0);
    // The fixture was made without an area; creating its view is what files it under the current
    // one.
    EXPECT_EQ(square->area(), pm.currentArea);
    EXPECT_EQ(vm.arrayOfFixtureViews().size(), 2u);
}

TEST_F(FixtureViewModelTest, FixturesThatCannotHaveAViewLeaveNothingBehind) {
    // An unknown shape must not take the view made last; a missing control
    // object keeps no half-made view and lets go of the ones made.
    EXPECT_FALSE(vm.createFixtureViews(*fixture(9), 0, 0, true));
    refuseControlObjects = true;
    EXPECT_FALSE(vm.createFixtureViews(*fixture(1), 0, 0, true));
    EXPECT_TRUE(model.fixturesDictionary.empty());
    EXPECT_TRUE(vm.arrayOfFixtureViews().empty());
    // Without a current area creation fails even though the engine side would accept the control
    // object.
    pm.currentArea = nullptr;
    refuseControlObjects = false;
    EXPECT_FALSE(vm.createFixtureViews(*fixture(1), 0, 0, true));
}

TEST_F(FixtureViewModelTest, TheEngineSideAndTheZoomAreAskedOnlyWhileAttached) {
    // A second view model on the same model and painter starts with no links, while the one of the
    // test class keeps its own. The zoom is already 2 here, so a view that comes out at 1 shows
    // that it was not asked.
    FixtureViewModel other{pm, model, painter};
    zoom.currentZoom = 2;
    EXPECT_FALSE(other.createFixtureViews(*fixture(1), 0, 0, true));
    EXPECT_TRUE(model.fixturesDictionary.empty());
    {
        // The link is held in a local so that the end of the block detaches the engine side;
        // dropping the returned value at once would end the registration before the first
        // creation.
        auto link = other.attach(*this);
        ASSERT_TRUE(other.createFixtureViews(*fixture(1), 0, 0, true));
        EXPECT_EQ(other.fixtureView->currentZoom, 1);  // no canvas zoom yet
        EXPECT_EQ(areaRefreshes, 1);
        TessaroTouchMoveView& view = *other.fixtureView;
        view.tessaroSelectedMode = TessaroSelectedMode::Unselected;
        other.updateEffectSelection(view);
        EXPECT_EQ(layerSelections, (decltype(layerSelections){{&view, false}}));
        // Attaching the zoom affects views made from now on: the next one starts at 2.
        auto zoomLink = other.attach(zoom);
        ASSERT_TRUE(other.createFixtureViews(*fixture(1), 0, 0, true));
        EXPECT_EQ(other.fixtureView->currentZoom, 2);
    }
    EXPECT_FALSE(other.createFixtureViews(*fixture(1), 0, 0, true));
    // The view made last is still held after the links are gone, so the call has a valid view, but
    // no engine side is left to hear of it and the record stays at one entry.
    other.updateEffectSelection(*other.fixtureView);
    EXPECT_EQ(layerSelections.size(), 1u);
    EXPECT_EQ(model.fixturesDictionary.size(), 2u);
}

TEST_F(FixtureViewModelTest, LoadedViewsMeetTheirOwnFixturesAtTheirStoredPlaces) {
    auto* a = fixture(1);
    a->setXPosition(100);
    a->setYPosition(200);
    // It stands between two good fixtures on purpose: pairing views with fixtures by position in
    // the list would hand b's view to this one.
    auto* odd = fixture(42);  // no view of its own
    auto* b = fixture(3, 2, 2);
    // More than two full turns backwards, to see that loading copes with an angle outside one
    // turn.
    b->setRotationDegrees(-725);
    for (auto* f : {a, odd, b}) pm.currentArea->addFixturesObject(f);
    // The good state is saved first; the bad positions set next exist just in memory until the
    // save further down.
    pm.saveContext();
    // As an imported project may hold them.
    b->setXPosition(std::numeric_limits<float>::quiet_NaN());
    b->setYPosition(5e30f);
    PlendraTest::CanvasStandIn canvas(vm);
    vm.loadProjectViews();
    // Three fixtures are stored, but the one of unknown shape gets no entry.
    ASSERT_EQ(model.fixturesDictionary.size(), 2u);
    std::map<TessaroFixture*, TessaroTouchMoveView*> views;
    for (auto& e : model.fixturesDictionary)
        views[FixtureViewModel::storedFixtureOf(e.storedFixture)] = e.view.get();
    ASSERT_TRUE(views.count(a) && views.count(b));
    EXPECT_EQ(views[a]->center(), (CanvasPoint{100, 200}));
    EXPECT_EQ(views[b]->shape, TessaroTouchMoveShape::Matrix);
    // NaN would fail an ordinary range check in unclear ways, so finiteness is asked first for x,
    // while y is tested against the bound.
    EXPECT_TRUE(std::isfinite(views[b]->center().x));
    EXPECT_LE(std::abs(views[b]->center().y), 1e6);
    EXPECT_EQ(canvas.projectsLoaded, 1);
    EXPECT_TRUE(pm.saveContext());  // the bad position was put in range in the store too

    // Positions go back into the store.
    views[b]->setCenter({1, 2});
    views[a]->setCenter({7, 8});
    // The views were moved directly, which leaves the store untouched until this call copies their
    // centres back.
    vm.storeFixturePositions();
    EXPECT_FLOAT_EQ(a->xPosition(), 7);
    EXPECT_FLOAT_EQ(a->yPosition(), 8);
}

TEST_F(FixtureViewModelTest, EnablingFollowsTheActivatedArea) {
    ASSERT_TRUE(vm.createFixtureViews(*fixture(1), 0, 0, true));
    pm.addArea("Stage", 1);
    TessaroArea* second = pm.currentAreas.back();
    // Views are filed under the current area, so it has to change before the second fixture is
    // created for the two to end up in different areas.
    pm.setCurrentArea(second);
    ASSERT_TRUE(vm.createFixtureViews(*fixture(1), 0, 0, true));
    auto& first = *model.fixturesDictionary[0].view;
    auto& other = *model.fixturesDictionary[1].view;

    vm.activatedArea = pm.currentAreas.front();
    vm.updateEnabledFixtureViews();
    // With the first area activated both views stay usable, even the one of the second area;
    // activating the second area leaves just its own view enabled.
    EXPECT_TRUE(vm.enableViews);
    EXPECT_TRUE(first.isEnabled && other.isEnabled);
    vm.activatedArea = second;
    vm.updateEnabledFixtureViews();
    EXPECT_FALSE(vm.enableViews);
    EXPECT_FALSE(first.isEnabled);
    // Disabling also changes the fill, so the view looks disabled as well as refusing input.
    EXPECT_EQ(first.tessaroFillMode, TessaroFillMode::Disabled);
    EXPECT_TRUE(other.isEnabled);
}

TEST_F(FixtureViewModelTest, DeletingLetsGoOfViewsFixturesAndControlObjects) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(vm.createFixtureViews(*fixture(1), 2, i, true));
    // New views start selected, so the one to keep has to be deselected by hand.
    model.fixturesDictionary[1].view->tessaroSelectedMode = TessaroSelectedMode::Unselected;
    // This is a copy of the reference, not a reference into the list, because the deletion moves
    // the remaining entry from index 1 to index 0.
    const auto kept = model.fixturesDictionary[1].view;
    const int64_t draws = painter.drawCount;
    vm.deleteSelectedFixtures();
    ASSERT_EQ(model.fixturesDictionary.size(), 1u);
    EXPECT_EQ(model.fixturesDictionary[0].view, kept);
    EXPECT_EQ(vm.arrayOfFixtureViews().size(), 1u);
    EXPECT_EQ(attached, (std::set<const TessaroTouchMoveView*>{kept.get()}));
    EXPECT_EQ(pm.allFixturesOfCurrentAreas().size(), 1u);
    EXPECT_EQ(painter.drawCount, draws + 1);  // once for the whole deletion
}

// The whole selection goes to the file in one save: every deleted fixture's rows are gone
// with its channels and cells, and the fixture not selected keeps its own.
TEST_F(FixtureViewModelTest, DeletingManyLeavesOnlyTheUnselectedInTheFile) {
    for (int i = 0; i < 40; ++i) {
        auto* f = fixture(1);
        // One position and three channels per fixture make 40 and 120 rows before the deletion; 1
        // and 3 must be left.
        f->addFixturePositionObject(pm.context().insert<TessaroFixturePosition>());
        ASSERT_TRUE(vm.createFixtureViews(*f, 39, i, true));
    }
    model.fixturesDictionary[7].view->tessaroSelectedMode = TessaroSelectedMode::Unselected;
    auto* kept = FixtureViewModel::storedFixtureOf(model.fixturesDictionary[7].storedFixture);
    vm.deleteSelectedFixtures();
    ASSERT_EQ(model.fixturesDictionary.size(), 1u);
    EXPECT_EQ(pm.allFixturesOfCurrentAreas(), std::vector<TessaroFixture*>{kept});
    // No save is called in this test, so a clean context shows that the deletion saved its own
    // changes.
    EXPECT_FALSE(pm.context().hasChanges());
    const std::string id = std::to_string(kept->objectID());
    // The file is queried directly, past the context, so objects still held in memory cannot hide
    // rows left behind.
    EXPECT_EQ(StoreTest::sql(pm.storePath(),
                             "SELECT (SELECT group_concat(id) FROM TessaroFixture), "
                             "(SELECT count(*) FROM TessaroChannel), "
                             "(SELECT count(*) FROM TessaroFixturePosition)"),
              id + "|3|1\n");
}

// A delete of many goes over the canvas's lists once: the areas are refreshed once, not once a
// view, the views left keep their order and fixtures, and a view asked twice or not on the
// canvas takes nothing more with it.
TEST_F(FixtureViewModelTest, ADeleteOfManyRefreshesTheAreasOnceAndKeepsTheRestInOrder) {
    // Indices divisible by three are kept, so 100 views stay and 200 go, interleaved to make a
    // wrong order visible.
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(vm.createFixtureViews(*fixture(1), 299, i, true));
    std::vector<TessaroTouchMoveView::Ref> gone, kept;
    std::vector<TessaroFixture*> keptFixtures;
    for (size_t i = 0; i < model.fixturesDictionary.size(); ++i) {
        const auto& e = model.fixturesDictionary[i];
        (i % 3 ? gone : kept).push_back(e.view);
        if (i % 3 == 0) keptFixtures.push_back(FixtureViewModel::storedFixtureOf(e.storedFixture));
    }
    auto asked = gone;
    // The list asked for now has 202 entries for 200 views: one named twice and one that was never
    // on the canvas.
    asked.push_back(gone.front());
    asked.push_back(TessaroTouchMoveView::make());
    // Creating the views refreshed the areas too, so the deletion is counted from here.
    const int refreshes = areaRefreshes;
    vm.deleteFixtureViews(asked);
    EXPECT_EQ(areaRefreshes - refreshes, 1);
    EXPECT_EQ(model.views(), kept);
    EXPECT_EQ(vm.arrayOfFixtureViews(), kept);
    // Views and fixtures are compared separately: the right views could remain while being paired
    // with the wrong fixtures.
    std::vector<TessaroFixture*> paired;
    for (const auto& e : model.fixturesDictionary)
        paired.push_back(FixtureViewModel::storedFixtureOf(e.storedFixture));
    EXPECT_EQ(paired, keptFixtures);
    EXPECT_EQ(pm.allFixturesOfCurrentAreas(), keptFixtures);
    std::set<const TessaroTouchMoveView*> left;
    for (const auto& v : kept) left.insert(v.get());
    EXPECT_EQ(attached, left);
}

TEST_F(FixtureViewModelTest, SnapMovePutsTheTouchedViewOnTheGrid) {
    auto a = TessaroTouchMoveView::make(TessaroTouchMoveShape::Circle, {20, 20, 20, 20});
    auto b = TessaroTouchMoveView::make(TessaroTouchMoveShape::Circle, {100, 100, 20, 20});
    for (auto& v : {a, b}) {
        v->tessaroSelectedMode = TessaroSelectedMode::Selected;
        model.fixturesDictionary.push_back({v, nullptr});
    }
    vm.gridSnapView.unit = 20;
    // Grid lines now run at 5, 25, 45 and so on in both directions.
    vm.gridSnapView.minX = vm.gridSnapView.minY = 5;
    vm.showSnapGrid = true;
    vm.movingFixtures = true;
    vm.moveSelectedTouchPoint = {47, 31};
    vm.moveSelectedFixtures();  // no touched view: nothing to snap
    EXPECT_EQ(a->center(), (CanvasPoint{30, 30}));
    vm.fixtureViewSelected = a;
    vm.moveSelectedFixtures();
    // The touch point 47, 31 snaps to 45, 25, and the touched view's centre goes there, a step of
    // 15, -5.
    EXPECT_EQ(a->center(), (CanvasPoint{45, 25}));
    // The other selected view takes the same step from 110, 110 and is not snapped itself, so the
    // distance between the two is kept.
    EXPECT_EQ(b->center(), (CanvasPoint{125, 105}));
    vm.sceneMode = true;  // moving is off in scene mode
    vm.moveSelectedTouchPoint = {300, 300};
    vm.moveSelectedFixtures();
    EXPECT_EQ(a->center(), (CanvasPoint{45, 25}));
}

// The pencil meets a strip turned upright where it is drawn, not at its unturned frame.
TEST_F(FixtureViewModelTest, PencilMeetsATurnedStripWhereItIsDrawn) {
    auto strip = TessaroTouchMoveView::make(TessaroTouchMoveShape::Bar, {300, 100, 100, 10});
    // Turned about its centre 350, 105, the strip covers x 345 to 355 and y 55 to 155.
    strip->setRotationAngle(90);
    model.fixturesDictionary.push_back({strip, nullptr});
    model.currentFixtureModeType = FixtureModeType::SELECT_SINGLE;
    vm.selectWithPencilTouchPoint = {310, 105};  // in the frame, where nothing is drawn
    vm.selectWithPencil();
    EXPECT_EQ(strip->tessaroSelectedMode, TessaroSelectedMode::Unselected);
    // Inside the turned strip but below its unturned frame, which ends at y = 110.
    vm.selectWithPencilTouchPoint = {350, 150};
    vm.selectWithPencil();
    EXPECT_EQ(strip->tessaroSelectedMode, TessaroSelectedMode::Selected);
}

}  // namespace
}  // namespace Plendra
