// The project store with a large project: 1,000 fixtures of 3 channels,
// 200 scenes of 5 layers (2 colour steps and 3 cells each, 2 triggers a
// scene), 20 groups of 50; about 15,000 rows. The first save is reported
// beside the sqlite3 command loading the same rows (its .dump into a new
// file) in the same run, as the counter "vs_sqlite3"; opening walks every
// relationship and closes, "open_ms" being the opening of the file alone.
// "cpu_ms" is the thread's own time, which a loaded machine inflates less
// than the wall time. Goals: first save under 40 ms, open under 60 ms.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Plendra_BenchFolder.h"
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

void BM_FirstSave(benchmark::State& state) {
    Folder folder;
    std::string file = (folder.path / "Tessaro.sqlite").string();
    double saved = 0, loaded = 0, cpu = 0;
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
        // The same rows through the sqlite3 command.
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
