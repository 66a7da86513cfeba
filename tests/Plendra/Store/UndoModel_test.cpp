/*
 * Checks that moves of fixtures on a canvas can be undone and redone, that the restored positions
 * reach the store, and that opening a project drops the history. The fake canvas attaches itself
 * to the model, hands out and changes frames on request and counts those requests, while the
 * project manager works on a database file in a temporary folder. A move registers the frames from
 * before and after it; a later undo or redo comes back to the canvas to place, store and redraw.
 */
#include "Store/UndoModel.h"

#include <gtest/gtest.h>

#include <map>

#include "Store/ProjectManager.h"
#include "StoreTestSupport.h"

using namespace Plendra;

namespace {

// A canvas of fixture views whose positions the undo button stores.
struct FakeCanvas : UndoCanvas {
    // link is declared last, so the other fields already exist when attach gets *this, and it is
    // the first to go on destruction.
    FakeCanvas(ProjectManager& manager, UndoModel& model)
        : pm(manager), link(model.attach(*this)) {}
    ProjectManager& pm;
    std::vector<TessaroFixture*> views;
    std::map<TessaroFixture*, FixtureFrame> placed;
    int asks = 0;  // the calls a step makes of the canvas's frames
    int redraws = 0;
    ListenerSlot<UndoCanvas>::Registration link;

    std::vector<TessaroFixture*> fixtures() override { return views; }
    std::vector<FixtureFrame> frames(const std::vector<TessaroFixture*>& fixtures) override {
        ++asks;
        std::vector<FixtureFrame> out;
        for (auto* f : fixtures) out.push_back(placed[f]);
        return out;
    }
    // A view for which next returns nothing keeps its frame. The whole pass counts as one ask,
    // however many views there are.
    void updateFrames(const NextFrame& next) override {
        ++asks;
        for (auto* f : views)
            if (auto to = next(f, placed[f])) placed[f] = *to;
    }
    void redraw() override { ++redraws; }
    void storeFixturePositions() override {
        for (auto* f : views) f->setXPosition(float(placed[f].x));
        pm.saveContext();
    }
    // Writes nothing to the store itself, so positions found there afterwards come from the undo
    // steps.
    void move(UndoModel& model, TessaroFixture* f, double x) {
        auto before = model.currentFrames();
        placed[f].x = x;
        model.registerUndo(before, model.currentFrames());
    }
};

// A store's project and its canvas's undo history.
class UndoModelTest : public ::testing::Test {
protected:
    void SetUp() override { pm.createProject("Hall"); }
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    UndoModel model;
    // Has to follow pm and model: it is built from references to both, and its registration goes
    // before they do.
    FakeCanvas canvas{pm, model};
};

TEST_F(UndoModelTest, MovesUndoAndRedoByFixtureAndReachTheStore) {
    auto* a = pm.context().insert<TessaroFixture>();
    auto* b = pm.context().insert<TessaroFixture>();
    canvas.views = {a, b};
    canvas.placed[a] = {10, 0, 5, 5};
    canvas.placed[b] = {20, 0, 5, 5};

    canvas.move(model, a, 100);
    canvas.move(model, b, 200);
    model.undo();
    model.undo();
    EXPECT_EQ(canvas.placed[a].x, 10);
    EXPECT_EQ(canvas.placed[b].x, 20);
    EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT xPosition FROM TessaroFixture ORDER BY id"),
              "10.0\n20.0\n");
    // The step undone last was a's move, so redo brings that one back first, while b's keeps
    // waiting.
    for (int i = 0; i < 2; ++i) {
        model.redo();
        EXPECT_EQ(canvas.placed[a].x, 100);
        model.undo();
        EXPECT_EQ(canvas.placed[a].x, 10);
    }
    // Two undos, then two rounds of a redo and an undo: 2 + 2 * 2 = 6, one redraw a step.
    EXPECT_EQ(canvas.redraws, 6);

    // A fixture added in front of the others takes no other view's frame.
    canvas.move(model, a, 300);
    // b's move could still be redone until this new move was registered.
    EXPECT_FALSE(model.undoManager.canRedo());
    auto* c = pm.context().insert<TessaroFixture>();
    canvas.views = {c, a, b};
    canvas.placed[c] = {7, 7, 5, 5};
    model.undo();
    EXPECT_EQ(canvas.placed[a].x, 10);
    EXPECT_EQ(canvas.placed[c], (FixtureFrame{7, 7, 5, 5}));

    // Opening a project clears the history.
    canvas.move(model, a, 50);
    model.projectOpened();
    model.undo();
    EXPECT_EQ(canvas.placed[a].x, 50);
}

// A step over many fixtures asks the canvas for their frames once, not once a fixture, and
// moves each by its own change, the first frame listed for a fixture counting.
TEST_F(UndoModelTest, AStepOverManyFixturesAsksTheCanvasOnce) {
    constexpr int kFixtures = 2000;
    for (int i = 0; i < kFixtures; ++i) {
        canvas.views.push_back(pm.context().insert<TessaroFixture>());
        canvas.placed[canvas.views.back()] = {double(i), 0, 5, 5};
    }
    auto before = model.currentFrames();
    // Fixture i goes from i to 2 * i + 2000, such as 3 to 2006. The distances all differ, so a
    // change given to the wrong fixture shows.
    for (int i = 0; i < kFixtures; ++i) canvas.placed[canvas.views[size_t(i)]].x += kFixtures + i;
    const auto after = model.currentFrames();
    before.push_back({canvas.views[0], {-50, -50, 5, 5}});
    model.registerUndo(before, after);
    // Drops the asks made by the snapshots above, leaving those of the step alone.
    canvas.asks = 0;
    model.undo();
    EXPECT_EQ(canvas.asks, 1);
    // Counts the fixtures out of place: shift 0 expects the starting frames, shift 1 the moved
    // ones.
    auto misplaced = [&](double shift) {
        int wrong = 0;
        for (int i = 0; i < kFixtures; ++i)
            wrong += canvas.placed[canvas.views[size_t(i)]] !=
                     FixtureFrame{i + shift * (kFixtures + i), 0, 5, 5};
        return wrong;
    };
    EXPECT_EQ(misplaced(0), 0);
    model.redo();
    EXPECT_EQ(canvas.asks, 2);
    EXPECT_EQ(misplaced(1), 0);
}

TEST(UndoModel, OpeningAProjectClearsTheStoresHistory) {
    StoreTest::TempFolder dir;
    ProjectManager pm(dir.file("Tessaro.sqlite"));
    pm.createProject("First");
    // The step does nothing; it is there so that canUndo has something to lose.
    pm.undoModel().undoManager.registerUndo([] {});
    pm.createProject("Second");
    EXPECT_FALSE(pm.undoModel().undoManager.canUndo());
    pm.undoModel().undoManager.registerUndo([] {});
    pm.projectPosition = 1;
    pm.openSelectedProject();
    EXPECT_FALSE(pm.undoModel().undoManager.canUndo());
}

}  // namespace
