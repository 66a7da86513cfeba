// The project document of a large project (2,000 fixtures, 100 scenes, 1,000
// layers): written from the store and read back into it, against pugixml
// alone parsing and printing the same text, in the same run. Each benchmark
// also reports how much one pass raises the peak resident size (peak_MiB).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "Store/ProjectManager.h"
#include "Store/StoreEntities.h"
#include "Tarnwick/XMLManager.h"
#include "Writers/ProjectImport.h"
#include "Writers/ProjectXMLGenerator.h"
#include "Writers/XMLGenerator.h"

using namespace Plendra;

namespace {

// Reads the second field of statm, the resident pages, and turns it into bytes with the system's
// page size. The result is 0 when the file can't be opened or parsed.
int64_t residentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = fopen("/proc/self/statm", "r")) {
        if (fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        fclose(f);
    }
    return int64_t(resident) * sysconf(_SC_PAGESIZE);
}

// How far the resident size rises above the start while the body runs once,
// measured in a child of this process so earlier passes leave no trace.
template <class F>
double peakMiB(F&& body) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    // The child gets a copy of the whole process, the built project included, so whatever the body
    // changes in memory is gone when the child ends.
    pid_t child = fork();
    if (child == 0) {
        int64_t start = residentBytes();
        body();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        // Linux gives ru_maxrss in kilobytes while start is in bytes, hence the factor 1024. With
        // a start of 104,857,600 bytes and a maximum of 153,600 KB, the result is (157,286,400 -
        // 104,857,600) / 1,048,576 = 50 MiB.
        double peak = double(int64_t(usage.ru_maxrss) * 1024 - start) / (1024.0 * 1024.0);
        if (write(pipeEnds[1], &peak, sizeof peak) != sizeof peak) _exit(1);
        // _exit skips the exit handlers and the flushing of stdio buffers copied from the parent,
        // which would otherwise print pending benchmark output twice.
        _exit(0);
    }
    // The parent must drop its own write end before reading: if the child dies without writing,
    // the read then meets the end of the pipe and the result is -1, instead of blocking for good.
    close(pipeEnds[1]);
    double peak = -1;
    if (child > 0 && read(pipeEnds[0], &peak, sizeof peak) != sizeof peak) peak = -1;
    close(pipeEnds[0]);
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    return peak;
}

struct BigProject {
    std::string folder;
    std::unique_ptr<ProjectManager> pm;
    TessaroProject* project = nullptr;
    std::string text;

    BigProject() {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/plendra-projectxml-bench-XXXXXX";
        folder = mkdtemp(pattern);
        pm = std::make_unique<ProjectManager>(folder + "/Tessaro.sqlite");
        auto& c = pm->context();
        project = c.insert<TessaroProject>();
        project->setName(std::string("Big"));
        const char* types[] = {"RGB", "RGBW", "RGBD", "RGBCwWw", "RGBA"};
        std::vector<TessaroArea*> areas;
        // fixtures[a] mirrors what areas[a] receives, 200 each, so that a layer can pick from its
        // own area by index.
        std::vector<std::vector<TessaroFixture*>> fixtures(10);
        for (int a = 0; a < 10; ++a) {
            auto* area = c.insert<TessaroArea>();
            area->setName("Area " + std::to_string(a));
            area->setDateCreated(a);
            area->setColor(a);
            project->addAreasObject(area);
            areas.push_back(area);
        }
        for (int i = 0; i < 2000; ++i) {
            auto* f = c.insert<TessaroFixture>();
            f->setName("Fixture " + std::to_string(i));
            f->setType(std::string(types[i % 5]));
            f->setShape(int16_t(i % 3 == 0 ? 3 : 1));
            f->setRows(int16_t(i % 3 == 0 ? 2 : 1));
            f->setColumns(int16_t(i % 3 == 0 ? 2 : 1));
            f->setXPosition(float(i) * 1.25f);
            f->setYPosition(float(i % 97) / 3);
            f->setArrangement(1);
            f->setUniverse(1);
            areas[i % 10]->addFixturesObject(f);
            fixtures[i % 10].push_back(f);
        }
        for (int s = 0; s < 100; ++s) {
            auto* area = areas[s % 10];
            auto* scene = c.insert<TessaroScene>();
            scene->setName("Scene " + std::to_string(s));
            scene->setDateCreated(100 + s);
            area->addScenesObject(scene);
            for (int l = 0; l < 10; ++l) {
                auto* layer = c.insert<TessaroLayer>();
                layer->setType(int16_t(l % 15));
                layer->setPosition(int16_t(l));
                layer->setDuration(5000);
                area->addLayersObject(layer);
                scene->addLayersObject(layer);
                // Runs on across all fixtures of the layer, so positions start at 0 and never
                // repeat within it: a 2 x 2 fixture takes four numbers, a single-cell one takes
                // one.
                int16_t cell = 0;
                for (int k = 0; k < 20; ++k) {
                    // A window of 20 neighbours that shifts with scene and layer: scene 13, layer
                    // 2 takes entries 15 to 34 of area 3. With fewer than 20 fixtures in an area
                    // the modulo would come round to one already taken, which the check below
                    // skips before its cells are numbered again.
                    auto* f = fixtures[s % 10][size_t((s + l + k) % fixtures[s % 10].size())];
                    if (std::find(layer->fixture().begin(), layer->fixture().end(), f) !=
                        layer->fixture().end())
                        continue;
                    for (int n = 0; n < f->rows() * f->columns(); ++n) {
                        auto* p = c.insert<TessaroFixturePosition>();
                        p->setFixturePosition(cell++);
                        f->addFixturePositionObject(p);
                        layer->addFixturePositionsObject(p);
                    }
                    layer->addFixtureObject(f);
                }
                for (int k = 0; k < 4; ++k) {
                    auto* m = c.insert<TessaroColorMix>();
                    m->setPosition(k);
                    m->setRed(k * 60);
                    layer->addColorMixesObject(m);
                }
            }
        }
        pm->saveContext();
        text = ProjectXMLGenerator::generateProjectText(*project, *pm);
    }
    ~BigProject() {
        // The store's file lies in the folder, so the store is closed before the folder is
        // removed. The error code overload keeps the destructor from throwing.
        pm.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

// Built on first use and shared by the four benchmarks. Each asks for it before its timing loop,
// so the building isn't timed.
BigProject& big() {
    static BigProject* project = new BigProject();
    return *project;
}

void BM_ProjectXmlWrite(benchmark::State& state) {
    auto& b = big();
    for (auto _ : state)
        benchmark::DoNotOptimize(ProjectXMLGenerator::generateProjectText(*b.project, *b.pm));
    // Measured after the loop, so the fork and the extra pass don't count towards the time.
    state.counters["peak_MiB"] =
        peakMiB([&] { ProjectXMLGenerator::generateProjectText(*b.project, *b.pm); });
    state.counters["bytes"] = double(b.text.size());
}

void BM_ProjectXmlRead(benchmark::State& state) {
    auto& b = big();
    auto readOnce = [&] {
        auto document = Tarnwick::XMLParserExecutor::parse(b.text);
        auto imported = readProjectDocument(document->document_element());
        benchmark::DoNotOptimize(buildProject(*imported, *b.pm, "copy", 0, std::nullopt));
        // Drops the objects this pass inserted, so that copies don't pile up and each pass meets
        // the same store. The big project was saved beforehand and isn't among them.
        b.pm->context().rollback();
    };
    for (auto _ : state) readOnce();
    state.counters["peak_MiB"] = peakMiB(readOnce);
}

void BM_PugixmlParse(benchmark::State& state) {
    auto& b = big();
    // The document lives inside the lambda, so freeing its tree is part of each pass. load_buffer
    // works on a copy and leaves the shared text intact.
    auto parseOnce = [&] {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_buffer(b.text.data(), b.text.size()));
    };
    for (auto _ : state) parseOnce();
    state.counters["peak_MiB"] = peakMiB(parseOnce);
}

void BM_PugixmlPrint(benchmark::State& state) {
    auto& b = big();
    pugi::xml_document document;
    // Parsed once outside the loop, so only the printing is timed.
    document.load_buffer(b.text.data(), b.text.size());
    auto printOnce = [&] {
        std::ostringstream out;
        document.save(out, "", pugi::format_raw);
        benchmark::DoNotOptimize(out.str());
    };
    for (auto _ : state) printOnce();
    state.counters["peak_MiB"] = peakMiB(printOnce);
}

}  // namespace

BENCHMARK(BM_ProjectXmlWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlPrint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectXmlRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlParse)->Unit(benchmark::kMillisecond);
