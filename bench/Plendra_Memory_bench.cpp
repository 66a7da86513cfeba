// The app's resident set (VmRSS) after each step a designer takes, in a process of its own
// inside a namespace without a network (loopback alone, made by the benchmark as root): the
// program's libraries linked (`start_MB`), the Qt application made, the first window painted,
// the project list once the fixture libraries are in (`project_list_MB`, goal
// `project_list_goal_MB`), a project opened onto the canvas, the 59 matrices of 10 x 17 RGB
// cells loaded there under four layers (`project_open_MB`) and 10 s of their show played, the
// canvas drawn as the frames ask (`playing_MB`, goal `playing_goal_MB`).
// The counters named *_cost_MB are the differences between steps: what each part costs. The
// program itself is started too and its resident set read once it has settled on the project
// list (`program_project_list_MB`), with the number of Qt modules it maps and whether the web
// engine is among them; and once more with the sign-in web view's library preloaded, as when
// the program linked it (`program_web_engine_linked_MB`, the difference `web_engine_cost_MB`).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "Plendra_BenchAppProcess.h"
#include "Plendra_EffectBenchScene.h"
#include "Presentation/Views/Presenter.h"
#include "Shell/Views/QtShell.h"
#include "Shell/Views/ShellApp.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroFileManager.h"

namespace {

using PlendraBench::BenchAppProcess;
using PlendraBench::BenchNamespace;

constexpr const char* kChild = "--memory-child";
constexpr int kCells = 59 * PlendraBench::kCellsPerFixture;

void tell(const char* step) {
    std::printf("rss %s %ld\n", step, PlendraBench::residentKb());
    std::fflush(stdout);
}

// Events handled for a while, so that what a step queued has run before it is measured.
void settle(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The canvas shows one matrix view a fixture, its cells the views the effects colour, eight
// matrices a row.
void showMatricesOnTheCanvas(Plendra::EffectEngine& engine, PlendraBench::Scene& scene) {
    const int cells = PlendraBench::kCellsPerFixture;
    for (int f = 0; f < kCells / cells; ++f) {
        auto matrix = Plendra::TessaroTouchMoveView::make(
            Plendra::TessaroTouchMoveShape::Matrix,
            {double((f % 8) * 240), double((f / 8) * 135), 238, 130});
        matrix->setCells({scene.views.begin() + f * cells, scene.views.begin() + (f + 1) * cells});
        engine.fixtureModel.fixturesDictionary.push_back({matrix, nullptr});
    }
}

// The child: the program's start, then each step and its resident set, then its end at once.
int memoryChild(int argc, char** argv) {
    tell("start");
    const QString resources = QStringLiteral(PLENDRA_BENCH_RESOURCES);
    Plendra::QtShell::useAppFonts(resources);
    QApplication application(argc, argv);
    tell("application");
    Plendra::ShellApp app(resources, {"bench", "0", {}});
    if (!app.window() || !app.start()) return 1;
    settle(300);
    tell("window");
    if (!app.assembly().files()->waitUntilLoaded(std::chrono::seconds(60))) return 1;
    settle(1000);
    tell("project-list");
    // A project opened onto the canvas, as a tap on its card opens it. The DMX clock it starts
    // is stopped: the frames are played here, on the window's thread, one at a time.
    Plendra::ProjectManager& store = app.assembly().store();
    store.createProject("Matrices");
    store.projectPosition = 0;
    if (!app.window()->presenter()->perform(QStringLiteral("FixtureArrangerSegue"), nullptr))
        return 1;
    Tarnwick::DMXTimer::stopTickTimer();
    if (Tarnwick::DMXTimer::isStart()) Tarnwick::DMXTimer::stopThread();
    settle(500);
    tell("canvas-open");
    Plendra::EffectEngine& engine = app.assembly().engine();
    {
        PlendraBench::Scene scene(&engine, kCells, false);
        showMatricesOnTheCanvas(engine, scene);
        scene.engine.runFrame();
        settle(500);
        tell("project-open");
        // 10 s of show at the clock's 25 frames a second, on the program's own clock, the
        // canvas drawn as the frames ask.
        const auto started = std::chrono::steady_clock::now();
        for (int frame = 0; frame < 250; ++frame) {
            std::this_thread::sleep_until(started + std::chrono::milliseconds(40 * (frame + 1)));
            scene.engine.runFrame();
            QApplication::processEvents();
        }
        settle(500);
        tell("playing");
        engine.fixtureModel.fixturesDictionary.clear();
    }
    std::fflush(stdout);
    _exit(0);
}

// The Qt modules the process maps, by file name.
std::set<std::string> mappedQtModules(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> modules;
    std::string line;
    while (std::getline(maps, line)) {
        const size_t at = line.find("libQt6");
        if (at == std::string::npos) continue;
        modules.insert(line.substr(at, line.find(".so", at) - at));
    }
    return modules;
}

// The program on the project list: its resident set once it has grown by less than 1 MB in
// 2 s (at most 30 s after its start).
bool programOnProjectList(const BenchNamespace& ns, const std::string& folder, long& rssKb,
                          std::set<std::string>& modules, const std::string& preload = {}) {
    auto environment = PlendraBench::benchAppEnvironment(folder);
    if (!preload.empty()) environment.push_back("LD_PRELOAD=" + preload);
    BenchAppProcess program(ns, environment, {PLENDRA_BENCH_PROGRAM});
    const std::string pid = std::to_string(program.pid());
    long last = 0;
    for (int tick = 0; tick < 150; ++tick) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const long now = PlendraBench::residentKb(pid);
        if (now == 0) return false;
        if (tick % 10 == 9) {
            if (last != 0 && now - last < 1024) break;
            last = now;
        }
        rssKb = now;
    }
    modules = mappedQtModules(program.pid());
    return rssKb > 0;
}

void BM_ResidentSetPerStep(benchmark::State& state) {
    BenchNamespace ns("mem-lo", BenchNamespace::Kind::LoopbackOnly);
    if (!ns.ready()) return state.SkipWithError(ns.error().c_str());
    const std::string folder =
        std::filesystem::temp_directory_path() / ("plendra-memory-" + std::to_string(getpid()));
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::map<std::string, double> mb;
    long programKb = 0, webLinkedKb = 0;
    std::set<std::string> modules;
    size_t webLinkedModules = 0;
    for (auto _ : state) {
        BenchAppProcess child(ns, PlendraBench::benchAppEnvironment(folder), {self, kChild});
        std::string line;
        while (child.readLine(line, 120000)) {
            char step[64];
            long kb = 0;
            if (std::sscanf(line.c_str(), "rss %63s %ld", step, &kb) == 2)
                mb[step] = double(kb) / 1024.0;
        }
        if (!mb.count("playing")) {
            std::filesystem::remove_all(folder);
            return state.SkipWithError("the app did not reach every step");
        }
        if (!programOnProjectList(ns, folder, programKb, modules)) {
            std::filesystem::remove_all(folder);
            return state.SkipWithError("the program did not start");
        }
#ifdef PLENDRA_BENCH_WEB_VIEWS
        // As when the program linked the sign-in web view: the web engine and what it needs
        // (Qml, Quick, …) mapped and started with it.
        std::set<std::string> linked;
        if (!programOnProjectList(ns, folder, webLinkedKb, linked, PLENDRA_BENCH_WEB_VIEWS)) {
            std::filesystem::remove_all(folder);
            return state.SkipWithError("the program with the web engine did not start");
        }
        webLinkedModules = linked.size();
#endif
    }
    std::filesystem::remove_all(folder);
    auto& c = state.counters;
    c["start_MB"] = mb["start"];
    c["project_list_MB"] = mb["project-list"];
    c["project_list_goal_MB"] = 110;
    c["project_open_MB"] = mb["project-open"];
    c["playing_MB"] = mb["playing"];
    c["playing_goal_MB"] = 134;
    c["qt_application_cost_MB"] = mb["application"] - mb["start"];
    c["window_cost_MB"] = mb["window"] - mb["application"];
    c["fixture_libraries_cost_MB"] = mb["project-list"] - mb["window"];
    c["canvas_open_cost_MB"] = mb["canvas-open"] - mb["project-list"];
    c["project_open_cost_MB"] = mb["project-open"] - mb["canvas-open"];
    c["playing_cost_MB"] = mb["playing"] - mb["project-open"];
    c["program_project_list_MB"] = double(programKb) / 1024.0;
    c["program_qt_modules"] = double(modules.size());
    c["program_maps_web_engine"] = modules.count("libQt6WebEngineCore") ? 1 : 0;
    if (webLinkedKb) {
        c["program_web_engine_linked_MB"] = double(webLinkedKb) / 1024.0;
        c["program_web_engine_linked_qt_modules"] = double(webLinkedModules);
        c["web_engine_cost_MB"] = double(webLinkedKb - programKb) / 1024.0;
    }
    std::string names;
    for (const std::string& module : modules) names += " " + module;
    state.SetLabel("program maps" + names);
}
BENCHMARK(BM_ResidentSetPerStep)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return PlendraBench::benchMainWithChild(argc, argv, kChild, &memoryChild);
}
