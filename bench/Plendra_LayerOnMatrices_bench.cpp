// "Basic" chosen in the effect chooser with ten 7 x 4 matrices selected while the scene plays on
// the design screen (its clock playing, nothing chosen on Play & Write): the
// layer list model's creation (its saves: the new layer, then one a fixture), the chooser's
// starting values and save, and the layer list's rows brought up to date on the next turn of
// the event loop.
// The store is a file of its own each run, synchronous and in WAL mode as the app keeps it.
// Counter `main_ms` is the main thread's time for the whole (goal `main_goal_ms`, 50 on a
// quiet host), `cpu_ms` its CPU time. The floor beside it, in the same run: the rows the layer
// added (read back from the store) written into a copy of the store as it was before, with
// prepared statements in one transaction on the same settings (`floor_ms`); `vs_floor` is
// the ratio.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EffectEditors/EffectSelectionViewModel.h"
#include "Effects/EffectEngine.h"
#include "Playback/PlayedScenes.h"
#include "Plendra_BenchFolder.h"
#include "Scenes/Views/LayerSelectorViewController.h"
#include "Selection/LayerSelectorViewModel.h"
#include "Stage/FixtureViewModel.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFixture.h"
#include "Tarnwick/Tarnwick.h"

using namespace Plendra;

namespace {

constexpr int Matrices = 10;

QApplication& application() {
    static int argc = 1;
    static char name[] = "Plendra_LayerOnMatrices_bench";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static auto* app = new QApplication(argc, argv);
    return *app;
}

using PlendraBench::seconds;
using PlendraBench::threadSeconds;

// The play and write screen with no scene chosen: the scene plays on the design screen.
struct NoPlayWrite : PlayedScenes {
    std::vector<std::shared_ptr<EffectLayerValues>> selectScene(int64_t, int64_t, bool) override {
        return {};
    }
    void deselectScene(int64_t, int64_t) override {}
};

struct Db {
    sqlite3* handle = nullptr;
    explicit Db(const std::string& path) { sqlite3_open(path.c_str(), &handle); }
    ~Db() { sqlite3_close_v2(handle); }
    bool exec(const std::string& sql) const {
        return sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
};

using Row = std::vector<sqlite3_value*>;
struct Rows {
    std::map<std::string, std::vector<Row>> of;
    ~Rows() {
        for (auto& [table, rows] : of)
            for (auto& row : rows)
                for (auto* v : row) sqlite3_value_free(v);
    }
};

std::vector<std::string> tables(const Db& db) {
    std::vector<std::string> names;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db.handle, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &s,
                       nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return names;
}

// The rows of `after` that `before` lacks, table by table.
void addedRows(const std::string& before, const std::string& after, Rows& out) {
    Db db(after);
    db.exec("ATTACH '" + before + "' AS before");
    for (const auto& t : tables(db)) {
        sqlite3_stmt* s = nullptr;
        const std::string q =
            "SELECT * FROM main.\"" + t + "\" EXCEPT SELECT * FROM before.\"" + t + "\"";
        if (sqlite3_prepare_v2(db.handle, q.c_str(), -1, &s, nullptr) != SQLITE_OK) continue;
        while (sqlite3_step(s) == SQLITE_ROW) {
            Row row;
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                row.push_back(sqlite3_value_dup(sqlite3_column_value(s, c)));
            out.of[t].push_back(std::move(row));
        }
        sqlite3_finalize(s);
    }
}

// The plain way: the same rows, prepared inserts, one transaction, on an open file.
bool writeFloor(const Db& db, const Rows& rows) {
    bool ok = db.exec("BEGIN IMMEDIATE");
    for (const auto& [table, list] : rows.of) {
        if (list.empty()) continue;
        std::string q = "INSERT OR REPLACE INTO \"" + table + "\" VALUES (";
        for (size_t c = 0; c < list.front().size(); ++c) q += c ? ",?" : "?";
        q += ")";
        sqlite3_stmt* s = nullptr;
        ok = ok && sqlite3_prepare_v2(db.handle, q.c_str(), -1, &s, nullptr) == SQLITE_OK;
        for (const auto& row : list) {
            for (size_t c = 0; ok && c < row.size(); ++c) sqlite3_bind_value(s, int(c) + 1, row[c]);
            ok = ok && sqlite3_step(s) == SQLITE_DONE;
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
    }
    return db.exec("COMMIT") && ok;
}

// A copy of the store as it stands, with its log folded in.
void copyStore(const std::string& from, const std::string& to) {
    Db db(from);
    db.exec("VACUUM INTO '" + to + "'");
}

// One project with ten matrices on the canvas, all selected in turn.
struct Canvas {
    ProjectManager pm;
    EffectEngine engine{pm};
    NoPlayWrite playWrite;
    std::shared_ptr<LayerSelectorViewModel> model;
    EffectSelectionViewModel chooser{engine, pm, *model};
    QWidget canvas;
    std::unique_ptr<LayerSelectorViewController> list;

    explicit Canvas(const std::string& file)
        : pm(file), model(LayerSelectorViewModel::make(pm, engine, playWrite)) {
        engine.timeViewModel.playMode = PlayMode::PLAYING;
        pm.createProject("Wall");
        for (int i = 0; i < Matrices; ++i) {
            auto* f = pm.context().insert<TessaroFixture>();
            f->setRows(7), f->setColumns(4);
            pm.currentAreas[0]->addFixturesObject(f);
            auto view = TessaroTouchMoveView::make();
            view->tessaroSelectedMode = TessaroSelectedMode::Selected;
            view->timeSelected = double(i + 1);
            engine.fixtureModel.fixturesDictionary.push_back({view, FixtureViewModel::handleOf(f)});
        }
        pm.saveContext();
        // Two layers already listed.
        model->layerTypeCreated = EffectType::RAINBOW;
        model->createLayerForSelectedFixtures();
        model->createLayerForSelectedFixtures();
        list = std::make_unique<LayerSelectorViewController>(LayerSelectorViewController::Links{
            .model = *model,
            .manager = pm,
            .editMode = nullptr,
            .prepareOpenLayer = nullptr,
            .showLayerEditor = nullptr,
            .stopEffects = nullptr,
            .removeRunningEffect = nullptr,
            .hideEffectEditor = nullptr,
            .stopPlayback = nullptr,
            .redrawCanvas = nullptr,
        });
        list->fixtureArrangerViewController = &canvas;
        list->resize(300, 500);
        list->show();
        QApplication::processEvents();
    }
    ~Canvas() { engine.fixtureModel.fixturesDictionary.clear(); }
};

void BM_BasicLayerOnTenMatrices(benchmark::State& state) {
    application();
    Tarnwick::Tarnwick::setDebugSink([](const std::string&) {});
    double main = 0, cpu = 0, floor = 0;
    int runs = 0;
    for (auto _ : state) {
        PlendraBench::Folder folder("plendra-layer-bench");
        const std::string file = (folder.path / "Tessaro.sqlite").string();
        const std::string before = (folder.path / "before.sqlite").string();
        Canvas canvas(file);
        copyStore(file, before);
        const double cpuStart = threadSeconds();
        const auto start = std::chrono::steady_clock::now();
        canvas.chooser.chooseEffect(EffectType::BASIC);
        QApplication::processEvents();
        const double took = seconds(std::chrono::steady_clock::now() - start);
        cpu += threadSeconds() - cpuStart;
        state.SetIterationTime(took);
        main += took;
        if (canvas.model->layerCellViewModels.size() != 3) state.SkipWithError("no third row");
        Rows added;
        addedRows(before, file, added);
        if (added.of["TessaroFixturePosition"].size() < size_t(Matrices * 28))
            state.SkipWithError("the layer's cells are not stored");
        Db plain(before);
        if (!plain.exec("PRAGMA foreign_keys = ON") || !plain.exec("PRAGMA synchronous = FULL") ||
            !plain.exec("PRAGMA journal_mode = WAL") ||
            // The log made and written once, as the app's is by its earlier saves.
            !plain.exec("CREATE TABLE warm(x)") || !plain.exec("DROP TABLE warm"))
            state.SkipWithError("floor file refused");
        const auto floorStart = std::chrono::steady_clock::now();
        if (!writeFloor(plain, added)) state.SkipWithError("floor write failed");
        floor += seconds(std::chrono::steady_clock::now() - floorStart);
        ++runs;
    }
    state.counters["main_ms"] = main / runs * 1000;
    state.counters["main_goal_ms"] = 50;
    state.counters["cpu_ms"] = cpu / runs * 1000;
    state.counters["floor_ms"] = floor / runs * 1000;
    state.counters["vs_floor"] = main / floor;
}
BENCHMARK(BM_BasicLayerOnTenMatrices)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);

}  // namespace

BENCHMARK_MAIN();
