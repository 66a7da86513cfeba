// "Basic" chosen in the effect chooser with ten 7 x 4 matrices selected while the scene plays on
// the design screen (its clock playing, nothing chosen on Play & Write): the
// layer list model's creation (its saves: the new layer, then one a fixture), the chooser's
// starting values and save, and the layer list's rows brought up to date on the next turn of
// the event loop.
// The store is a file of its own each run, synchronous and in WAL mode as the app keeps it.
// Counter `main_ms` is the main thread's time for the whole (goal `main_goal_ms`, 50 on a
// quiet host), `cpu_ms` its CPU time. The floor beside it, in the same run (`floor_ms`,
// `vs_floor` the ratio): a copy of the store as it was before, on the same settings, brought to
// what the store holds after (the rows read back from both files) with a prepared INSERT for each
// new row, an UPDATE for each changed one and a DELETE for each gone one, in one transaction:
// the plainest fast way to write the same rows, each written once as the program writes it, by
// its key, with no conflict to resolve.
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
#include "Plendra_BenchStoreSettings.h"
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
// How one table differs between two files: whole rows new or changed, and the keys of rows gone
// (the id, or a link table's whole row).
struct TableChanges {
    std::vector<std::string> columns;
    int id = -1;  // the id's column, none in a link table
    std::vector<Row> inserted, updated, removed;
};
struct Changes {
    std::map<std::string, TableChanges> of;
    ~Changes() {
        for (auto& [table, t] : of)
            for (auto* rows : {&t.inserted, &t.updated, &t.removed})
                for (auto& row : *rows)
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

void collect(const Db& db, const std::string& q, std::vector<Row>& out) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db.handle, q.c_str(), -1, &s, nullptr) != SQLITE_OK) return;
    while (sqlite3_step(s) == SQLITE_ROW) {
        Row row;
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            row.push_back(sqlite3_value_dup(sqlite3_column_value(s, c)));
        out.push_back(std::move(row));
    }
    sqlite3_finalize(s);
}

// What turns `before` into `after`, table by table: the rows the program wrote, told apart the
// way it knows them, new objects from changed ones.
void changes(const std::string& before, const std::string& after, Changes& out) {
    Db db(after);
    db.exec("ATTACH '" + before + "' AS before");
    for (const auto& name : tables(db)) {
        const std::string t = "\"" + name + "\"", now = "main." + t, was = "before." + t;
        TableChanges c;
        sqlite3_stmt* s = nullptr;
        const std::string info = "SELECT name, pk FROM pragma_table_info('" + name + "')";
        sqlite3_prepare_v2(db.handle, info.c_str(), -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW) {
            const std::string column = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            if (column == "id" && sqlite3_column_int(s, 1) == 1) c.id = int(c.columns.size());
            c.columns.push_back(column);
        }
        sqlite3_finalize(s);
        if (c.id >= 0) {
            collect(db, "SELECT * FROM " + now + " WHERE id NOT IN (SELECT id FROM " + was + ")",
                    c.inserted);
            collect(db,
                    "SELECT * FROM " + now + " WHERE id IN (SELECT id FROM " + was +
                        ") EXCEPT SELECT * FROM " + was,
                    c.updated);
            collect(db, "SELECT id FROM " + was + " WHERE id NOT IN (SELECT id FROM " + now + ")",
                    c.removed);
        } else {
            collect(db, "SELECT * FROM " + now + " EXCEPT SELECT * FROM " + was, c.inserted);
            collect(db, "SELECT * FROM " + was + " EXCEPT SELECT * FROM " + now, c.removed);
        }
        if (!c.inserted.empty() || !c.updated.empty() || !c.removed.empty())
            out.of.emplace(name, std::move(c));
    }
}

// The plain way: each changed row UPDATEd, each new one INSERTed and each gone one DELETEd by its
// key, with statements prepared once per table, in one transaction.
bool writeFloor(const Db& db, const Changes& changes) {
    bool ok = db.exec("BEGIN IMMEDIATE");
    auto run = [&](const std::string& q, const std::vector<Row>& rows) {
        if (rows.empty()) return;
        sqlite3_stmt* s = nullptr;
        ok = ok && sqlite3_prepare_v2(db.handle, q.c_str(), -1, &s, nullptr) == SQLITE_OK;
        for (const auto& row : rows) {
            for (size_t c = 0; ok && c < row.size(); ++c) sqlite3_bind_value(s, int(c) + 1, row[c]);
            ok = ok && sqlite3_step(s) == SQLITE_DONE;
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
    };
    for (const auto& [name, c] : changes.of) {
        const std::string t = "\"" + name + "\"";
        std::string marks, sets, key;
        for (size_t i = 0; i < c.columns.size(); ++i) {
            const std::string column = "\"" + c.columns[i] + "\"";
            std::string mark = "?";
            mark += std::to_string(i + 1);
            if (i) marks += ",", key += " AND ";
            marks += mark;
            key += column + " = " + mark;
            if (int(i) == c.id) continue;
            if (!sets.empty()) sets += ", ";
            sets += column + " = " + mark;
        }
        run("INSERT INTO " + t + " VALUES (" + marks + ")", c.inserted);
        run("UPDATE " + t + " SET " + sets + " WHERE id = ?" + std::to_string(c.id + 1), c.updated);
        run("DELETE FROM " + t + " WHERE " + (c.id >= 0 ? "id = ?1" : key), c.removed);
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
            .layerRenamed = nullptr,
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
        Changes added;
        changes(before, file, added);
        if (added.of["TessaroFixturePosition"].inserted.size() < size_t(Matrices * 28))
            state.SkipWithError("the layer's cells are not stored");
        Db plain(before);
        if (!PlendraBench::storeSettings(plain.handle) ||
            // The log made and written once, as the app's is by its earlier saves.
            !plain.exec("CREATE TABLE warm(x)") || !plain.exec("DROP TABLE warm"))
            state.SkipWithError("floor file refused");
        const auto floorStart = std::chrono::steady_clock::now();
        if (!writeFloor(plain, added)) state.SkipWithError("floor write failed");
        floor += seconds(std::chrono::steady_clock::now() - floorStart);
        Changes left;
        changes(file, before, left);
        if (!left.of.empty()) state.SkipWithError("the floor's rows differ from the store's");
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
