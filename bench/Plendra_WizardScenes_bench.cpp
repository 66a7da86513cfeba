// The scene wizard turning 20 picks in each of 10 areas into 200 scenes, beside its floor: the
// same rows (a scene and its layer with two colour steps each) through prepared inserts in one
// transaction, into a file on the store's settings (WAL, synchronous = FULL) whose log was
// written once before, as the store's file is by its earlier saves. That is the plainest fast
// way SQLite writes these rows.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Effects/EffectEngine.h"
#include "Plendra_BenchStoreSettings.h"
#include "Scenes/WizardViewModel.h"
#include "Store/TessaroColorMix.h"
#include "Store/TessaroLayer.h"

using namespace Plendra;

namespace {

constexpr int kAreas = 10, kPicks = 20;

struct Folder {
    std::filesystem::path path;
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "plendra-bench-XXXXXX");
        path = mkdtemp(pattern.data());
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// A project of 10 areas and 20 pre-programmed layers, every layer picked in every area.
struct Wizard {
    Folder folder;
    ProjectManager pm{(folder.path / "Tessaro.sqlite").string()};
    EffectEngine engine{pm};
    WizardViewModel model{pm, engine};
    std::vector<std::unique_ptr<StoreObject>> owned;
    Wizard() {
        pm.createProject("Hall");
        for (int a = 1; a < kAreas; ++a) pm.addArea("Zone " + std::to_string(a), a);
        pm.reloadCurrentAreas();
        pm.loadFavoriteLayers();
        for (int i = 0; i < kPicks; ++i) {
            auto layer = std::make_unique<TessaroLayer>();
            layer->setName("Preset " + std::to_string(i));
            layer->setType(int16_t(i % 15));
            for (double position : {0.0, 1.0}) {
                auto mix = std::make_unique<TessaroColorMix>();
                mix->setPosition(position);
                mix->setRed(position);
                layer->addColorMixesObject(mix.get());
                owned.push_back(std::move(mix));
            }
            pm.tessaroPreProgrammedLayers.push_back(layer.get());
            owned.push_back(std::move(layer));
        }
        pm.saveContext();
        model.reloadWizardData();
        for (int a = 0; a < kAreas; ++a) {
            model.selectArea(a);
            for (int i = 0; i < kPicks; ++i) model.selectLayer(i, false);
        }
    }
};

void BM_GenerateScenes(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto wizard = std::make_unique<Wizard>();
        state.ResumeTiming();
        wizard->model.generateScenes();
        wizard->pm.saveContext();
        state.PauseTiming();
        size_t scenes = 0;
        for (size_t a = 0; a < kAreas; ++a) scenes += wizard->pm.scenesOfArea(a).size();
        state.counters["scenes"] = double(scenes);  // the picks plus each area's first
        wizard.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kAreas * kPicks);
}
BENCHMARK(BM_GenerateScenes)->Unit(benchmark::kMillisecond);

// The floor: the same rows written straight through sqlite3, opened, set up and warmed untimed.
void BM_PlainSqliteInsert(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<Folder>();
        sqlite3* db = nullptr;
        sqlite3_open((folder->path / "plain.sqlite").c_str(), &db);
        sqlite3_exec(db,
                     "CREATE TABLE scene(id INTEGER PRIMARY KEY, area INTEGER, name TEXT, "
                     "date REAL); CREATE TABLE layer(id INTEGER PRIMARY KEY, scene INTEGER, "
                     "name TEXT, type INTEGER, position INTEGER); CREATE TABLE mix(id INTEGER "
                     "PRIMARY KEY, layer INTEGER, position REAL, red REAL);",
                     nullptr, nullptr, nullptr);
        // The store's settings, and a first write that makes the log.
        if (!PlendraBench::storeSettings(db) ||
            sqlite3_exec(db, "CREATE TABLE warm(x); DROP TABLE warm;", nullptr, nullptr, nullptr) !=
                SQLITE_OK)
            state.SkipWithError("floor file refused");
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *scene, *layer, *mix;
        sqlite3_prepare_v2(db, "INSERT INTO scene(area, name, date) VALUES(?, ?, ?)", -1, &scene,
                           nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO layer(scene, name, type, position) VALUES(?,?,?,0)", -1,
                           &layer, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO mix(layer, position, red) VALUES(?, ?, ?)", -1, &mix,
                           nullptr);
        for (int a = 0; a < kAreas; ++a)
            for (int i = 0; i < kPicks; ++i) {
                const std::string name = "Preset " + std::to_string(i);
                sqlite3_bind_int(scene, 1, a);
                sqlite3_bind_text(scene, 2, name.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(scene, 3, double(a * kPicks + i));
                sqlite3_step(scene), sqlite3_reset(scene);
                const sqlite3_int64 sceneId = sqlite3_last_insert_rowid(db);
                sqlite3_bind_int64(layer, 1, sceneId);
                sqlite3_bind_text(layer, 2, name.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(layer, 3, i % 15);
                sqlite3_step(layer), sqlite3_reset(layer);
                const sqlite3_int64 layerId = sqlite3_last_insert_rowid(db);
                for (double position : {0.0, 1.0}) {
                    sqlite3_bind_int64(mix, 1, layerId);
                    sqlite3_bind_double(mix, 2, position);
                    sqlite3_bind_double(mix, 3, position);
                    sqlite3_step(mix), sqlite3_reset(mix);
                }
            }
        sqlite3_finalize(scene), sqlite3_finalize(layer), sqlite3_finalize(mix);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_close(db);
        folder.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kAreas * kPicks);
}
BENCHMARK(BM_PlainSqliteInsert)->Unit(benchmark::kMillisecond);

}  // namespace
