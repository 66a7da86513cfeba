#include "Store/UndoModel.h"

#include <gtest/gtest.h>

#include <map>

#include "Store/ProjectManager.h"
#include "StoreTestSupport.h"

using namespace Plendra;

namespace {

// A canvas of fixture views whose positions the undo button stores.
struct FakeCanvas : UndoCanvas {
    FakeCanvas(ProjectManager& manager, UndoModel& model)
        : pm(manager), link(model.attach(*this)) {}
    ProjectManager& pm;
    std::vector<TessaroFixture*> views;
    std::map<TessaroFixture*, FixtureFrame> frames;
    int redraws = 0;
    ListenerSlot<UndoCanvas>::Registration link;

    std::vector<TessaroFixture*> fixtures() override { return views; }
    FixtureFrame frame(TessaroFixture* f) override { return frames[f]; }
    void setFrame(TessaroFixture* f, const FixtureFrame& r) override { frames[f] = r; }
    void redraw() override { ++redraws; }
    void storeFixturePositions() override {
        for (auto* f : views) f->setXPosition(float(frames[f].x));
        pm.saveContext();
    }
    void move(UndoModel& model, TessaroFixture* f, double x) {
        auto before = model.currentFrames();
        frames[f].x = x;
        model.registerUndo(before, model.currentFrames());
    }
};

TEST(UndoModel, MovesUndoAndRedoByFixtureAndReachTheStore) {
    StoreTest::TempFolder dir;
    ProjectManager pm(dir.file("Tessaro.sqlite"));
    pm.createProject("Hall");
    UndoModel model;
    FakeCanvas canvas(pm, model);
    auto* a = pm.context().insert<TessaroFixture>();
    auto* b = pm.context().insert<TessaroFixture>();
    canvas.views = {a, b};
    canvas.frames[a] = {10, 0, 5, 5};
    canvas.frames[b] = {20, 0, 5, 5};

    canvas.move(model, a, 100);
    canvas.move(model, b, 200);
    model.undo();
    model.undo();
    EXPECT_EQ(canvas.frames[a].x, 10);
    EXPECT_EQ(canvas.frames[b].x, 20);
    EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT xPosition FROM TessaroFixture ORDER BY id"),
              "10.0\n20.0\n");
    for (int i = 0; i < 2; ++i) {
        model.redo();
        EXPECT_EQ(canvas.frames[a].x, 100);
        model.undo();
        EXPECT_EQ(canvas.frames[a].x, 10);
    }
    EXPECT_EQ(canvas.redraws, 6);

    // A fixture added in front of the others takes no other view's frame.
    canvas.move(model, a, 300);
    EXPECT_FALSE(model.undoManager.canRedo());
    auto* c = pm.context().insert<TessaroFixture>();
    canvas.views = {c, a, b};
    canvas.frames[c] = {7, 7, 5, 5};
    model.undo();
    EXPECT_EQ(canvas.frames[a].x, 10);
    EXPECT_EQ(canvas.frames[c], (FixtureFrame{7, 7, 5, 5}));

    // Opening a project clears the history.
    canvas.move(model, a, 50);
    model.projectOpened();
    model.undo();
    EXPECT_EQ(canvas.frames[a].x, 50);
}

TEST(UndoModel, OpeningAProjectClearsTheStoresHistory) {
    StoreTest::TempFolder dir;
    ProjectManager pm(dir.file("Tessaro.sqlite"));
    pm.createProject("First");
    pm.undoModel().undoManager.registerUndo([] {});
    pm.createProject("Second");
    EXPECT_FALSE(pm.undoModel().undoManager.canUndo());
    pm.undoModel().undoManager.registerUndo([] {});
    pm.projectPosition = 1;
    pm.openSelectedProject();
    EXPECT_FALSE(pm.undoModel().undoManager.canUndo());
}

}  // namespace
