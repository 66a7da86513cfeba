// From start to the first window shown, the app started as the program starts it (the real
// library, its enumeration, the shell's window), each start a process of its own: without a
// network (loopback alone) and with one (a veth and a default route), in namespaces of the
// benchmark's own. The time is from the process's start to the window's first paint, as the
// benchmark reads it; the counters are each case's mean (`without_ms`, `with_ms`), their
// ratio in the same run (`with_over_without`, goal `with_over_without_goal`) and the resident
// set when the window is painted. Without root or ip netns the benchmark is skipped.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "Plendra_BenchAppProcess.h"
#include "Shell/Views/QtShell.h"
#include "Shell/Views/ShellApp.h"

namespace {

using PlendraBench::BenchAppProcess;
using PlendraBench::BenchNamespace;

constexpr const char* kChild = "--start-window-child";

// The first paint of the window, told once.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(std::function<void()> painted) : m_painted(std::move(painted)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && m_painted) {
            auto painted = std::move(m_painted);
            m_painted = nullptr;
            // After this paint has reached the screen.
            QTimer::singleShot(0, painted);
        }
        return false;
    }

private:
    std::function<void()> m_painted;
};

// The child: the program's start (Shell/Views/ShellMain.cpp), then "shown <rss kB>" at the
// window's first paint, and the end at once.
int startWindowChild(int argc, char** argv) {
    const QString resources = QStringLiteral(PLENDRA_BENCH_RESOURCES);
    Plendra::QtShell::useAppFonts(resources);
    QApplication application(argc, argv);
    Plendra::ShellApp app(resources, {"bench", "0", {}});
    if (!app.window()) return 1;
    FirstPaint watch([] {
        std::printf("shown %ld\n", PlendraBench::residentKb());
        std::fflush(stdout);
        _exit(0);
    });
    app.window()->installEventFilter(&watch);
    if (!app.start()) {
        std::printf("failed %s\n", app.startError().c_str());
        return 1;
    }
    return application.exec();
}

struct Start {
    double ms = 0;
    long rssKb = 0;
};

bool startOnce(const BenchNamespace& ns, const std::string& folder, Start& start,
               std::string& error) {
    BenchAppProcess app(ns, PlendraBench::benchAppEnvironment(folder),
                        {std::filesystem::read_symlink("/proc/self/exe").string(), kChild});
    std::string rest;
    if (!app.waitFor("shown ", rest, 60000)) {
        error = "the app did not show its window in " + ns.name();
        return false;
    }
    start.ms = app.millisecondsSinceStart();
    start.rssKb = std::strtol(rest.c_str(), nullptr, 10);
    return true;
}

void BM_StartToFirstWindow(benchmark::State& state) {
    BenchNamespace without("sw-lo", BenchNamespace::Kind::LoopbackOnly);
    BenchNamespace with("sw-net", BenchNamespace::Kind::VethWithDefaultRoute);
    for (const BenchNamespace* ns : {&without, &with})
        if (!ns->ready()) return state.SkipWithError(ns->error().c_str());
    const std::string folder = std::filesystem::temp_directory_path() /
                               ("plendra-start-window-" + std::to_string(getpid()));
    std::string error;
    Start start;
    // A first start installs the default fixture types: both cases are later starts.
    if (!startOnce(without, folder, start, error)) return state.SkipWithError(error.c_str());
    Start sum[2];
    for (auto _ : state) {
        int n = 0;
        for (const BenchNamespace* ns : {&without, &with}) {
            if (!startOnce(*ns, folder, start, error)) {
                std::filesystem::remove_all(folder);
                return state.SkipWithError(error.c_str());
            }
            sum[n].ms += start.ms;
            sum[n].rssKb += start.rssKb;
            ++n;
        }
        state.SetIterationTime(start.ms / 1000.0);
    }
    std::filesystem::remove_all(folder);
    const double runs = double(state.iterations());
    state.counters["without_ms"] = sum[0].ms / runs;
    state.counters["with_ms"] = sum[1].ms / runs;
    state.counters["with_over_without"] = sum[1].ms / sum[0].ms;
    state.counters["with_over_without_goal"] = 1.3;
    state.counters["rss_shown_without_MB"] = double(sum[0].rssKb) / runs / 1024.0;
    state.counters["rss_shown_with_MB"] = double(sum[1].rssKb) / runs / 1024.0;
}
// The time reported is the start with a network.
BENCHMARK(BM_StartToFirstWindow)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return PlendraBench::benchMainWithChild(argc, argv, kChild, &startWindowChild);
}
