// Deleting a whole selection from the canvas: a project of 1,024 one-channel fixtures, each
// with a cell, all selected and deleted ("delete_ms", the store's save included). The floor,
// in the same run, is "vs_plain_deletes": the same file copied, opened on the store's settings,
// and its fixtures, channels and cells deleted by three statements in one transaction. The
// project is made again, untimed, before every deletion.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <string>

#include "Plendra_BenchFolder.h"
#include "Plendra_BenchStoreSettings.h"
#include "Stage/FixtureModel.h"
#include "Stage/FixturePainter.h"
#include "Stage/FixtureViewModel.h"
#include "Store/Channel.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFixture.h"
#include "Store/TessaroFixturePosition.h"

using namespace Plendra;

namespace {

constexpr int kFixtures = 1024;

// The canvas's neighbours that take the control objects: every one is taken.
struct Controls : FixtureViewControls {
    bool attachControlObject(const TessaroFixture&, int, const TessaroTouchMoveView::Ref&,
                             TessaroArea*, TessaroArea*) override {
        return true;
    }
    void detachControlObject(const TessaroTouchMoveView&) override {}
    void currentLayerSelection(TessaroTouchMoveView&, bool) override {}
    void lightUp(TessaroTouchMoveView&, bool) override {}
    void refreshAreaCells() override {}
};

// The constructor body runs after every member below is built, so `controls` is already attached
// to `vm` when the project's views are loaded. Member order matters: `vm` is built from `pm`,
// `model` and `painter`, and `link`, declared last, is released before the objects it joins are
// destroyed.
struct Canvas {
    explicit Canvas(const std::string& path) : pm(path) {
        pm.createProject("Bench");
        vm.fixtureFrame = {0, 0, 1000, 700};
        for (int i = 0; i < kFixtures; ++i) {
            auto* f = pm.context().insert<TessaroFixture>();
            f->setShape(1), f->setSize(2), f->setArrangement(1);
            f->setRows(1), f->setColumns(1);
            // Fixtures 0 to 511 go to universe 1 and 512 to 1023 to universe 2, as 600 / 512 + 1
            // is 2.
            f->setAddress(int16_t(i)), f->setUniverse(int16_t(i / 512 + 1));
            f->addChannelObject(pm.context().insert<Channel>());
            f->addFixturePositionObject(pm.context().insert<TessaroFixturePosition>());
            pm.currentArea->addFixturesObject(f);
        }
        // Saved here so that the benchmark's second connection, which sees only committed rows,
        // finds the fixtures to copy.
        pm.saveContext();
        vm.loadProjectViews();
        for (auto& e : model.fixturesDictionary)
            e.view->tessaroSelectedMode = TessaroSelectedMode::Selected;
    }
    ProjectManager pm;
    FixtureModel model;
    FixturePainter painter{[] { return false; }};
    FixtureViewModel vm{pm, model, painter};
    Controls controls;
    ListenerSlot<FixtureViewControls>::Registration link = vm.attach(controls);
};

// Runs the statements of `sql` in turn and stops at the first that fails. A transaction left open
// by a failure is rolled back when the connection closes.
bool run(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void BM_DeleteWholeSelection(benchmark::State& state) {
    PlendraBench::Folder folder("plendra-delete-bench");
    const std::string store = (folder.path / "Tessaro.sqlite").string();
    const std::string copy = (folder.path / "Copy.sqlite").string();
    double deleting = 0, plain = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The last iteration's canvas is gone by now, so its store can be removed. The copy must
        // go too, as VACUUM INTO refuses a target that already has content.
        folder.clear("Tessaro.sqlite");
        folder.clear("Copy.sqlite");
        auto canvas = std::make_unique<Canvas>(store);
        sqlite3* db = nullptr;
        bool ok = sqlite3_open(store.c_str(), &db) == SQLITE_OK &&
                  run(db, ("VACUUM INTO '" + copy + "'").c_str());
        sqlite3_close(db);
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        canvas->vm.deleteSelectedFixtures();
        auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        // A deletion that left views in the model or changes unsaved would make the measured time
        // too short, so it counts as a failure.
        ok = ok && canvas->model.fixturesDictionary.empty() && !canvas->pm.context().hasChanges();
        // Reset because a false `ok` skips the open below, and the later close would otherwise get
        // the handle already closed above; closing null does nothing.
        db = nullptr;
        ok = ok && sqlite3_open(copy.c_str(), &db) == SQLITE_OK && PlendraBench::storeSettings(db);
        state.ResumeTiming();
        auto t2 = std::chrono::steady_clock::now();
        // The commit is inside the timed span, as the save is in the deletion it is compared with.
        ok = ok && run(db,
                       "BEGIN IMMEDIATE; DELETE FROM TessaroFixturePosition; "
                       "DELETE FROM TessaroChannel; DELETE FROM TessaroFixture; COMMIT");
        auto t3 = std::chrono::steady_clock::now();
        sqlite3_close(db);
        if (!ok) state.SkipWithError("the deletion or its floor failed");
        deleting += PlendraBench::seconds(t1 - t0);
        plain += PlendraBench::seconds(t3 - t2);
    }
    // Seconds summed over the iterations become milliseconds for one: 0.06 s over 3 gives 20. The
    // ratio below needs no such division, as both sums cover the same iterations.
    state.counters["delete_ms"] = deleting * 1e3 / double(state.iterations());
    state.counters["vs_plain_deletes"] = plain > 0 ? deleting / plain : 0;
}
// A fixed count keeps the library from repeating the long untimed set-up until it has gathered
// enough measured time.
BENCHMARK(BM_DeleteWholeSelection)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
