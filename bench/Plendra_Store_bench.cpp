// The project store with a large project: 1,000 fixtures of 3 channels,
// 200 scenes of 5 layers (2 colour steps and 3 cells each, 2 triggers a
// scene), 20 groups of 50; about 15,000 rows. The first save's floor, in the
// same run, is "vs_prepared_inserts" ("prepared_inserts_ms" its own time): the
// saved rows read back and written into a file of their own, opened on the
// store's settings with the same tables made beforehand, untimed, as the store
// has them before its save; timed is one transaction of prepared INSERTs of as
// many rows a statement as the store puts in one. That is the plainest fast
// way SQLite's C API writes these rows. "vs_sqlite3" is the sqlite3 command
// loading the file's .dump into a new file, its process start, the parsing of
// the SQL text and the making of the tables included ("sqlite3_ms").
// Opening walks every relationship and closes, "open_ms" being the opening of
// the file alone. "cpu_ms" is the thread's own time, which a loaded machine
// inflates less than the wall time. Goals: first save under 40 ms, open under
// 60 ms.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Plendra_BenchFolder.h"
#include "Plendra_BenchStoreSettings.h"
#include "Store/ChannelKinds.h"
#include "Store/ObjectContext.h"
#include "Store/StoreEntities.h"

using namespace Plendra;

namespace {

using PlendraBench::seconds;
using PlendraBench::threadSeconds;

struct Folder : PlendraBench::Folder {
    Folder() : PlendraBench::Folder("plendra-store-bench") {}
};

void buildProject(ObjectContext& c) {
    auto* project = c.insert<TessaroProject>();
    project->setName(std::string("Bench"));
    auto* area = c.insert<TessaroArea>();
    project->addAreasObject(area);
    std::vector<TessaroFixture*> fixtures;
    for (int i = 0; i < 1000; ++i) {
        auto* f = c.insert<TessaroFixture>();
        f->setAddress(int16_t((i * 3) % 1024));
        f->setUniverse(int16_t(1 + (i * 3) / 512 % 2));
        f->setRows(1);
        f->setColumns(1);
        f->addChannelObject(RedChannel::make(c, 1));
        f->addChannelObject(GreenChannel::make(c, 2));
        f->addChannelObject(BlueChannel::make(c, 3));
        area->addFixturesObject(f);
        fixtures.push_back(f);
    }
    for (int s = 0; s < 200; ++s) {
        auto* scene = c.insert<TessaroScene>();
        scene->setDateCreated(double(s));
        area->addScenesObject(scene);
        for (int t = 0; t < 2; ++t)
            scene->addCalendarTriggersObject(c.insert<TessaroCalendarTrigger>());
        for (int l = 0; l < 5; ++l) {
            auto* layer = c.insert<TessaroLayer>();
            layer->setPosition(int16_t(l + 1));
            area->addLayersObject(layer);
            scene->addLayersObject(layer);
            for (int m = 0; m < 2; ++m) layer->addColorMixesObject(c.insert<TessaroColorMix>());
            for (int k = 0; k < 3; ++k) {
                auto* fixture = fixtures[size_t((s * 5 + l) * 3 + k) % fixtures.size()];
                layer->addFixtureObject(fixture);
                auto* p = c.insert<TessaroFixturePosition>();
                p->setFixturePosition(int16_t(k + 1));
                layer->addFixturePositionsObject(p);
                fixture->addFixturePositionObject(p);
            }
        }
    }
    for (int g = 0; g < 20; ++g) {
        auto* group = c.insert<TessaroGroup>();
        area->addAreaGroupsObject(group);
        for (int k = 0; k < 50; ++k) {
            auto* p = c.insert<TessaroGroupPosition>();
            p->setPosition(int16_t(k + 1));
            p->setFixture(fixtures[size_t(g * 50 + k)]);
            group->addGroupPositionsObject(p);
        }
    }
}

// A saved file's statements that make its tables and indexes, and its rows,
// table by table in the file's order.
struct SavedFile {
    struct Table {
        std::string name;
        int width = 0;
        std::vector<sqlite3_value*> values;  // row after row
    };
    std::vector<std::string> schema;
    std::vector<Table> tables;
    ~SavedFile() {
        for (auto& t : tables)
            for (auto* v : t.values) sqlite3_value_free(v);
    }
};

bool readSaved(const std::string& path, SavedFile& out) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    sqlite3_stmt* s = nullptr;
    ok = ok && sqlite3_prepare_v2(db,
                                  "SELECT type, name, sql FROM sqlite_master WHERE sql NOT NULL "
                                  "AND name NOT LIKE 'sqlite_%' ORDER BY rowid",
                                  -1, &s, nullptr) == SQLITE_OK;
    while (ok && sqlite3_step(s) == SQLITE_ROW) {
        const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        out.schema.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)));
        if (type == "table")
            out.tables.emplace_back().name =
                reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
    }
    sqlite3_finalize(s);
    for (auto& t : out.tables) {
        s = nullptr;
        const std::string q = "SELECT * FROM \"" + t.name + "\" ORDER BY rowid";
        ok = ok && sqlite3_prepare_v2(db, q.c_str(), -1, &s, nullptr) == SQLITE_OK;
        t.width = ok ? sqlite3_column_count(s) : 0;
        while (ok && sqlite3_step(s) == SQLITE_ROW)
            for (int c = 0; c < t.width; ++c)
                t.values.push_back(sqlite3_value_dup(sqlite3_column_value(s, c)));
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return ok && !out.tables.empty();
}

// As many rows a statement as the store writes into a new file: its link
// tables' two columns take more.
size_t rowsPerStatement(int width) { return width <= 2 ? 128 : 32; }

// The saved rows written into a new file at `path`; the seconds of the
// writing alone, or a negative number when SQLite refused.
double preparedInserts(const std::string& path, const SavedFile& saved) {
    sqlite3* db = nullptr;
    auto exec = [&](const std::string& sql) {
        return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK && PlendraBench::storeSettings(db) &&
              exec("BEGIN IMMEDIATE");
    // The tables as a new store file has them before its first save, the log written once.
    for (const auto& sql : saved.schema) ok = ok && exec(sql);
    ok = ok && exec("COMMIT");

    const auto start = std::chrono::steady_clock::now();
    ok = ok && exec("BEGIN IMMEDIATE");
    for (const auto& t : saved.tables) {
        const size_t rows = t.values.size() / size_t(t.width), most = rowsPerStatement(t.width);
        sqlite3_stmt* full = nullptr;
        for (size_t done = 0; ok && done < rows;) {
            const size_t n = std::min(most, rows - done);
            sqlite3_stmt* s = n == most ? full : nullptr;
            if (!s) {
                std::string q = "INSERT INTO \"" + t.name + "\" VALUES ";
                for (size_t r = 0; r < n; ++r) {
                    q += r ? ",(" : "(";
                    for (int c = 0; c < t.width; ++c) q += c ? ",?" : "?";
                    q += ")";
                }
                ok = sqlite3_prepare_v2(db, q.c_str(), -1, &s, nullptr) == SQLITE_OK;
                if (n == most) full = s;
            }
            for (int k = 0; ok && k < int(n) * t.width; ++k)
                ok = sqlite3_bind_value(s, k + 1, t.values[done * size_t(t.width) + size_t(k)]) ==
                     SQLITE_OK;
            ok = ok && sqlite3_step(s) == SQLITE_DONE && sqlite3_changes(db) == int(n);
            if (s == full)
                sqlite3_reset(s);
            else
                sqlite3_finalize(s);
            done += n;
        }
        sqlite3_finalize(full);
    }
    ok = ok && exec("COMMIT");
    const double took = seconds(std::chrono::steady_clock::now() - start);
    sqlite3_close(db);
    return ok ? took : -1;
}

void BM_FirstSave(benchmark::State& state) {
    Folder folder;
    std::string file = (folder.path / "Tessaro.sqlite").string();
    double saved = 0, inserted = 0, loaded = 0, cpu = 0;
    int runs = 0;
    for (auto _ : state) {
        folder.clear("Tessaro.sqlite");
        auto context = ObjectContext::open(file).context;
        buildProject(*context);
        const double cpuStart = threadSeconds();
        auto start = std::chrono::steady_clock::now();
        bool ok = context->save();
        double took = seconds(std::chrono::steady_clock::now() - start);
        cpu += threadSeconds() - cpuStart;
        state.SetIterationTime(took);
        if (!ok) state.SkipWithError("save failed");
        context.reset();
        SavedFile rows;
        if (!readSaved(file, rows)) {
            state.SkipWithError("the saved file could not be read");
            break;
        }
        folder.clear("floor.sqlite");
        const double floor = preparedInserts((folder.path / "floor.sqlite").string(), rows);
        if (floor < 0) state.SkipWithError("the prepared inserts failed");
        inserted += floor;
        // The sqlite3 command, its process start included.
        folder.clear("copy.sqlite");
        std::string dump = (folder.path / "dump.sql").string();
        std::string copy = (folder.path / "copy.sqlite").string();
        if (std::system(("sqlite3 '" + file + "' .dump > '" + dump + "'").c_str()) != 0)
            state.SkipWithError("sqlite3 .dump failed");
        auto cliStart = std::chrono::steady_clock::now();
        if (std::system(("sqlite3 '" + copy + "' < '" + dump + "'").c_str()) != 0)
            state.SkipWithError("sqlite3 load failed");
        loaded += seconds(std::chrono::steady_clock::now() - cliStart);
        saved += took;
        ++runs;
    }
    state.counters["vs_prepared_inserts"] = saved / inserted;
    state.counters["prepared_inserts_ms"] = inserted / runs * 1000;
    state.counters["vs_sqlite3"] = saved / loaded;
    state.counters["sqlite3_ms"] = loaded / runs * 1000;
    state.counters["cpu_ms"] = cpu / runs * 1000;
}
BENCHMARK(BM_FirstSave)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenEveryRelationship(benchmark::State& state) {
    Folder folder;
    std::string file = (folder.path / "Tessaro.sqlite").string();
    {
        auto context = ObjectContext::open(file).context;
        buildProject(*context);
        context->save();
    }
    size_t touched = 0;
    double opening = 0, cpu = 0;
    int runs = 0;
    for (auto _ : state) {
        const double cpuStart = threadSeconds();
        auto start = std::chrono::steady_clock::now();
        auto context = ObjectContext::open(file).context;
        opening += seconds(std::chrono::steady_clock::now() - start);
        auto projects = context->fetchAll<TessaroProject>();
        for (auto* project : *projects)
            for (auto* area : project->areas()) {
                for (auto* f : area->fixtures()) {
                    touched += f->channel().size() + f->layer().size() +
                               f->fixturePosition().size() + f->groupPositions().size();
                    for (auto* ch : f->channel()) touched += ch->fixture() == f;
                }
                for (auto* scene : area->scenes()) {
                    touched += scene->calendarTriggers().size();
                    for (auto* layer : scene->layers()) {
                        touched += layer->fixture().size() + layer->colorMixes().size() +
                                   layer->fixturePositions().size() + (layer->area() == area);
                        for (auto* p : layer->fixturePositions())
                            touched += p->fixture() != nullptr;
                    }
                }
                for (auto* g : area->areaGroups())
                    for (auto* p : g->groupPositions()) touched += p->fixture() != nullptr;
                touched += area->layers().size();
            }
        benchmark::DoNotOptimize(touched);
        context.reset();
        cpu += threadSeconds() - cpuStart;
        ++runs;
    }
    state.counters["open_ms"] = opening / runs * 1000;
    state.counters["cpu_ms"] = cpu / runs * 1000;
}
BENCHMARK(BM_OpenEveryRelationship)->Unit(benchmark::kMillisecond);

}  // namespace
