// A whole tick of the app as a user runs it, without a window: the assembled program's models
// play 59 matrices of 10 x 17 RGB cells (one universe each) under four stacked layers, all
// four showing (the top three at half weight; `layers_computed`), and
// every 40 ms the hardware link's tick sends the universe bytes the previous tick computed,
// one batch per device, to four device emulators on loopback, then computes the effects' next
// frame; the canvas image (1920 x 1080) the tick asks for is drawn on a main thread of its own,
// as the window's event loop draws it beside the DMX clock's thread. The link sends every
// universe a device has to that device, so each of the four carries the 59 universes.
// Counters: CPU per tick of the clock's thread, the link's send workers and the draw
// (`tick_cpu_us`, goal `tick_cpu_goal_us`; the sends', the effects' and the canvas's apart),
// the lateness of the sends after the tick's mark (p50 to p99) and after the tick's actual
// start (what the machine's load leaves out). The baselines, in the same run, each at a mark of
// its own between ticks: the bare sends of 236 datagrams like the tick's with sendmmsg from the
// benchmark's one thread to the same emulators, their CPU (`tick_over_bare_sends`) and their
// lateness after that mark (`send_late_over_bare_p99`, goal `send_late_over_bare_goal`); and
// the sends' floor, the same datagrams cut by the kernel (UDP_SEGMENT, as the program sends
// them) on as many threads as the program sends on (`gso_threads`), their lateness
// (`gso_send_late_us_p99`) beside the sends' (`send_p99_over_gso`, goal 1.3): the plainest
// fast way to hand the kernel the same datagrams, as the program may use every thread it
// sends on, each thread first making its datagrams afresh as the program makes its frames (the
// values copied in, a random word, AES-128-CBC over the enciphered part with OpenSSL; its CPU
// `gso_making_cpu_us`). The tick's CPU over the sum of its floors (`tick_over_floors`, goal 2):
// the GSO sends' CPU on all their threads, the frame's bytes written with one lock a universe and
// only the cells' pixels written into a kept image, each floor's time beside it. A second run
// without devices shows what the effects and the canvas cost alone.
#include <benchmark/benchmark.h>
#include <sys/prctl.h>
#include <sys/random.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "HardwareLink/QorManager.h"
#include "Platform/DispatchQueue.h"
#include "Plendra/Shell/FakeShellLibrary.h"
#include "Plendra_BenchOneLockFloor.h"
#include "Plendra_EffectBenchScene.h"
#include "Qor_BenchFloor.h"
#include "Qor_BenchGsoFloor.h"
#include "Qor_BenchOrbNetRack.h"
#include "Qor_BenchTicks.h"
#include "Shell/AppAssembly.h"
#include "Store/TessaroFileManager.h"
#include "Store/TessaroWayfernProjectManager.h"
#include "support/Qor_ToolRunner.h"

// Qt after the library: its `emit` keyword would take the library's parameter of that name.
#include <QGuiApplication>

#include "Canvas/Views/FixtureImageRenderer.h"
#include "Effects/Views/QtMatrixPainterFactory.h"
#include "Plendra_BenchCellsFloor.h"

namespace {

using namespace Plendra;

constexpr int Devices = 4;
constexpr int Matrices = 59;
constexpr int Cells = Matrices * PlendraBench::kCellsPerFixture;

QGuiApplication& application() {
    static int argc = 1;
    static char name[] = "Plendra_AppTick_bench";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static auto* app = new QGuiApplication(argc, argv);
    return *app;
}

// The window's thread: it installs the main queue's executor and runs its work (the canvas
// draw) in order, as the app's event loop does while the DMX clock ticks on its own thread,
// here the benchmark's. Never destroyed: the queue outlives every benchmark.
class MainThread {
public:
    using Clock = std::chrono::steady_clock;
    // The draws' CPU time and each one's wall time since the last call.
    struct Spent {
        double cpu = 0;
        std::vector<double> wall;
    };

    static MainThread& get() {
        static auto* main = new MainThread();
        return *main;
    }
    // Waits until every queued work has run.
    void drain() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_idle.wait(lock, [this] { return m_work.empty() && !m_busy; });
    }
    Spent take() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_spent, {});
    }

private:
    MainThread() : m_thread([this] { run(); }) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_idle.wait(lock, [this] { return m_installed; });
    }
    void run() {
        Platform::DispatchQueue::setMainExecutor([this](Platform::DispatchQueue::Work w) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_work.push_back(std::move(w));
            }
            m_ready.notify_one();
        });
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_installed = true;
        }
        m_idle.notify_all();
        for (;;) {
            Platform::DispatchQueue::Work next;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_ready.wait(lock, [this] { return !m_work.empty(); });
                next = std::move(m_work.front());
                m_work.pop_front();
                m_busy = true;
            }
            const double cpu = benchThreadCpuMicroseconds();
            const auto start = Clock::now();
            next();
            const double wall =
                std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_busy = false;
                m_spent.cpu += benchThreadCpuMicroseconds() - cpu;
                m_spent.wall.push_back(wall);
            }
            m_idle.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_ready, m_idle;
    std::deque<Platform::DispatchQueue::Work> m_work;
    bool m_busy = false;
    bool m_installed = false;
    Spent m_spent;
    std::thread m_thread;
};

// Nothing reaches the process's link from other threads.
struct NoThreads final : ModelThreads {
    void listenToLibrary() override {}
    void listenToClock() override {}
    void stopClock() override {}
    void stopLibraryListeners() override {}
    void stopSends() override {}
};

// The program's models as the start assembles them, over a data folder of this run, with the
// scene loaded into the shared engine and the canvas drawn by the views' renderer.
struct App final : PaintedCanvas {
    App()
        : assembly(
              prepared(data.path()),
              [](AppModels&) { return std::make_shared<ShellTest::FakeLibrary>(); },
              // A cloud that sends nothing.
              AppModels::Given{.painters = QtMatrixPainterFactory::shared()},
              // The process's link stays out of it: the benchmark ticks a link of its own.
              std::make_unique<NoThreads>()),
          scene(&assembly.engine(), Cells, false, MatrixPainterFactory::blank(),
                PlendraBench::Layers::AllShowing),
          renderer(assembly.engine().fixtureModel, nullptr, nullptr,
                   [this](const QImage& image) { images += !image.isNull(); }) {
        EffectEngine& engine = assembly.engine();
        engine.logSink = [](const std::string&) {};
        // The canvas holds one matrix view a fixture, its cells the views the effects colour,
        // in eight columns so the canvas fits the window.
        const auto cells = PlendraBench::kCellsPerFixture;
        for (int f = 0; f < Matrices; ++f) {
            auto matrix = TessaroTouchMoveView::make(
                TessaroTouchMoveShape::Matrix,
                {double((f % 8) * 240), double((f / 8) * 135), 238, 130});
            matrix->setCells(
                {scene.views.begin() + f * cells, scene.views.begin() + (f + 1) * cells});
            // Each cell inside its matrix, 17 columns of 14 x 13 points, as the canvas shows
            // them (the scene's own frames lie side by side far past the window).
            for (int k = 0; k < cells; ++k)
                scene.views[size_t(f * cells + k)]->setFrame(
                    {matrix->frame().x + (k % 17) * 14, matrix->frame().y + (k / 17) * 13, 14, 13});
            engine.fixtureModel.fixturesDictionary.push_back({matrix, nullptr});
        }
        renderer.setSize({1920, 1080});
        renderer.fixtureFrameHeight = 1080;
        link = std::make_unique<QorManager>(engine, notices);
        link->logSink = [](const std::string&) {};
    }
    ~App() {
        link.reset();
        MainThread::get().drain();
        EffectEngine& engine = assembly.engine();
        engine.fixtureModel.fixturesDictionary.clear();
    }
    static std::string prepared(const std::string& folder) {
        application();
        MainThread::get();
        setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
        const std::string resources = folder + "/resources";
        std::filesystem::create_directories(resources + "/FYXLibrary/Generic");
        for (const auto& name : TessaroFileManager::defaultLibraryFileNames())
            std::ofstream(resources + "/FYXLibrary/Generic/" + name + ".fyx2") << name;
        return resources;
    }
    // The canvas's draw: the renderer's image.
    void render() override { renderer.updateFixturesImage(); }
    // One tick of the DMX clock, and the main queue's draw it asks for.
    void tick() {
        link->onTimerTick();
        MainThread::get().drain();
    }

    Qor_ToolRunner::TempDir data;
    AppAssembly assembly;
    PlendraBench::Scene scene;
    FixtureImageRenderer renderer;
    OutputNoticeSlot notices;
    std::unique_ptr<QorManager> link;
    int64_t images = 0;
    // Drawn by the engine's painter while the bench lives.
    ListenerSlot<PaintedCanvas>::Registration paintLink{
        assembly.engine().fixturePainter.attach(*this)};
};

double processCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// CPU time of this process's threads of one name, from /proc (the link's send workers).
double namedThreadsCpuMicroseconds(const std::string& name) {
    double total = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::string comm;
        std::getline(std::ifstream(task.path() / "comm"), comm);
        if (comm != name) continue;
        double onCpuNs = 0;
        std::ifstream(task.path() / "schedstat") >> onCpuNs;
        total += onCpuNs / 1e3;
    }
    return total;
}

double percentile(std::vector<double> values, int p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[(values.size() * size_t(p)) / 100];
}

// The one-thread sendmmsg floor: datagrams like the tick's (576 bytes of enciphered DMX, one per
// universe and device, to each device's port) handed to the kernel with sendmmsg, to the same
// emulators, which decipher each as they do the tick's (its check fails: these carry no key's
// work).
struct BareSends {
    explicit BareSends(const BenchOrbNetRack& rack) {
        for (size_t d = 0; d < rack.devices.size(); ++d)
            for (int u = 0; u < Matrices; ++u) {
                std::vector<uint8_t> datagram(576, uint8_t(u + d));
                std::memcpy(datagram.data(), rack.devices[d]->getKemID(), 8);
                datagram[8] = 25;  // enciphered DMX output
                datagram[9] = 0;
                datagram[18] = uint8_t(u);
                datagram[19] = 0;
                datagram[20] = 0;  // 512 channels
                datagram[21] = 2;
                floor.add(rack.addresses[d], rack.devices[d]->getUdpPort(), std::move(datagram));
            }
    }
    BenchSendmmsgFloor floor;
};

// Paced ticks: each starts at its 40 ms mark; the sends are late by how long after the mark
// the tick's last batch has gone. The draw runs on the main thread meanwhile. `after(mark)`
// runs once a tick, given the tick's mark, outside the measured CPU, and returns its CPU time,
// or a negative one on failure.
template <typename After>
void pacedAppTicks(benchmark::State& state, App& app, After after) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> startLate, sendLate, sendAfterStart;
    double linkCpu = 0, sendCpu = 0, afterCpu = 0;
    MainThread::get().drain();
    MainThread::get().take();
    const double process = processCpuMicroseconds();
    const double workers = namedThreadsCpuMicroseconds("plendra-send");
    // Wakes as the DMX clock's threads do: with 1 µs of timer slack, not the default 50.
    prctl(PR_SET_TIMERSLACK, 1000UL, 0, 0, 0);
    auto due = Clock::now() + std::chrono::milliseconds(40);
    for (auto _ : state) {
        std::this_thread::sleep_until(due);
        const auto started = Clock::now();
        const double cpu = benchThreadCpuMicroseconds();
        app.scene.now += 40;
        // The link's tick as the clock runs it: the previous frame sent, then the next computed.
        app.link->sendFrames();
        const auto sent = Clock::now();
        sendCpu += benchThreadCpuMicroseconds() - cpu;
        app.link->computeFrame();
        linkCpu += benchThreadCpuMicroseconds() - cpu;
        const double spent = after(due);
        if (spent < 0) return state.SkipWithError("the bare sends failed");
        afterCpu += spent;
        startLate.push_back(std::chrono::duration<double, std::micro>(started - due).count());
        sendLate.push_back(std::chrono::duration<double, std::micro>(sent - due).count());
        sendAfterStart.push_back(std::chrono::duration<double, std::micro>(sent - started).count());
        due += std::chrono::milliseconds(40);
    }
    MainThread::get().drain();
    const double workersCpu = namedThreadsCpuMicroseconds("plendra-send") - workers;
    linkCpu += workersCpu;
    sendCpu += workersCpu;
    const double processCpu = processCpuMicroseconds() - process - afterCpu;
    const MainThread::Spent draws = MainThread::get().take();
    const auto ticks = double(state.iterations());
    state.counters["tick_cpu_us"] = (linkCpu + draws.cpu) / ticks;
    state.counters["link_tick_cpu_us"] = linkCpu / ticks;
    state.counters["canvas_cpu_us"] = draws.cpu / ticks;
    state.counters["sends_cpu_us"] = sendCpu / ticks;
    state.counters["effects_cpu_us"] = (linkCpu - sendCpu) / ticks;
    state.counters["canvas_wall_us_p99"] = percentile(draws.wall, 99);
    state.counters["process_cpu_us_per_tick"] = processCpu / ticks;
    state.counters["start_late_us_p99"] = percentile(startLate, 99);
    state.counters["send_late_us_p50"] = percentile(sendLate, 50);
    state.counters["send_late_us_p90"] = percentile(sendLate, 90);
    state.counters["send_late_us_p99"] = percentile(sendLate, 99);
    state.counters["send_after_start_us_p99"] = percentile(sendAfterStart, 99);
    state.counters["send_jitter_us_p99"] = percentile(sendLate, 99) - percentile(sendLate, 50);
    state.counters["canvas_images"] = double(app.images);
}

void BM_AppTickToFourDevices(benchmark::State& state) {
    BenchOrbNetRack rack(Devices, Matrices, "127.0.84.");
    if (!rack.ready) return state.SkipWithError(rack.error.c_str());
    App app;
    for (const auto& device : rack.wrappers) {
        app.link->addDevice(device);
        app.link->deviceBecameOpen(app.link->findDevice(device.get()));
    }
    for (const auto& device : app.link->devices())
        if (!device->isOpen() || device->universeCount() != Matrices)
            return state.SkipWithError("a device is not open with a universe a matrix");
    BareSends bare(rack);
    if (bare.floor.size() != size_t(Devices * Matrices))
        return state.SkipWithError("no datagram for the bare sends");
    // Ticks before the measured ones: layouts made, buffers grown, sockets warm.
    for (int i = 0; i < 10; ++i) {
        app.scene.now += 40;
        app.tick();
    }
    // The program sends on the clock's thread and its send workers, started by now.
    size_t sendThreads = 1;
    {
        std::error_code error;
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
            std::string comm;
            std::getline(std::ifstream(task.path() / "comm"), comm);
            if (comm == "plendra-send") ++sendThreads;
        }
    }
    BenchGsoFloor gso(std::min(sendThreads, size_t(Devices)));
    // Each tick's frames are made and enciphered as the program's are (AES-128, the devices'
    // agreed cipher): a key of the floor's own, which the emulators' check refuses as they
    // refuse the bare sends'.
    BenchGsoFloor::Making making;
    making.cipher = EVP_aes_128_cbc();
    making.key.assign(16, 0);
    making.iv.assign(16, 0);
    if (getrandom(making.key.data(), 16, 0) != 16 || getrandom(making.iv.data(), 16, 0) != 16)
        return state.SkipWithError("no key for the GSO floor");
    making.cipherAt = 32;
    making.cipherLength = 544;
    making.randomAt = 24;
    making.randomCopyAt = 40;
    making.valuesAt = 64;
    making.valuesLength = 512;
    gso.makeEachWith(std::move(making));
    for (size_t d = 0; d < bare.floor.size(); ++d)
        if (!gso.add(rack.addresses[d / size_t(Matrices)],
                     rack.devices[d / size_t(Matrices)]->getUdpPort(), bare.floor.datagrams()[d]))
            return state.SkipWithError("no datagram for the GSO floor");
    // The effects' and the canvas's floors, in buffers and an image of their own.
    DmxBufferList floorBuffers;
    floorBuffers.resize(size_t(Matrices));
    PlendraBench::OneLockFloor effectsFloor{PlendraBench::kCellsPerFixture};
    PlendraBench::CellsFloor canvasFloor(app.scene.views);
    double bareCpu = 0, effectsFloorCpu = 0, canvasFloorCpu = 0;
    uint8_t level = 0;
    std::vector<double> bareWall, bareLate, gsoLate, gsoWall;
    // The bare sends of as many datagrams 10 ms after the tick, at a mark of their own as the
    // tick's sends are, once the draw is done as it is at the tick's mark: both lateness
    // figures see the same cores, emulators and wake-up. The GSO floor goes 10 ms after them,
    // and the same bare sends again (not counted) 10 ms before the next tick: the tick and its
    // floor each follow one thread's sends to the emulators by as long, so each finds them
    // where those left them (the floor's own sends, on all the threads, left them elsewhere).
    pacedAppTicks(state, app, [&](std::chrono::steady_clock::time_point due) {
        using Clock = std::chrono::steady_clock;
        MainThread::get().drain();
        const auto mark = due + std::chrono::milliseconds(10);
        std::this_thread::sleep_until(mark);
        const double start = benchThreadCpuMicroseconds();
        const auto started = Clock::now();
        const bool ok = bare.floor.send();
        const auto sent = Clock::now();
        bareWall.push_back(std::chrono::duration<double, std::micro>(sent - started).count());
        bareLate.push_back(std::chrono::duration<double, std::micro>(sent - mark).count());
        const double spent = benchThreadCpuMicroseconds() - start;
        bareCpu += spent;
        const auto gsoMark = due + std::chrono::milliseconds(20);
        std::this_thread::sleep_until(gsoMark);
        const auto gsoStarted = Clock::now();
        const bool gsoOk = gso.send();
        gsoWall.push_back(
            std::chrono::duration<double, std::micro>(Clock::now() - gsoStarted).count());
        gsoLate.push_back(
            std::chrono::duration<double, std::micro>(Clock::now() - gsoMark).count());
        double floorStart = benchThreadCpuMicroseconds();
        effectsFloor.write(floorBuffers, Cells, ++level);
        benchmark::ClobberMemory();
        const double effectsSpent = benchThreadCpuMicroseconds() - floorStart;
        floorStart = benchThreadCpuMicroseconds();
        canvasFloor.draw(app.scene.views);
        benchmark::DoNotOptimize(canvasFloor.image.constBits());
        const double canvasSpent = benchThreadCpuMicroseconds() - floorStart;
        effectsFloorCpu += effectsSpent;
        canvasFloorCpu += canvasSpent;
        std::this_thread::sleep_until(due + std::chrono::milliseconds(30));
        floorStart = benchThreadCpuMicroseconds();
        const bool againOk = bare.floor.send();
        const double againSpent = benchThreadCpuMicroseconds() - floorStart;
        return ok && gsoOk && againOk ? spent + effectsSpent + canvasSpent + againSpent : -1.0;
    });
    const auto ticks = double(state.iterations());
    const double tick = state.counters["tick_cpu_us"];
    state.counters["bare_sends_cpu_us"] = bareCpu / ticks;
    state.counters["tick_cpu_goal_us"] = 5000;
    // How long the kernel keeps the bare sends, beside `send_after_start_us_p99`.
    state.counters["bare_sends_wall_us_p99"] = percentile(bareWall, 99);
    state.counters["tick_over_bare_sends"] = bareCpu > 0 ? tick / (bareCpu / ticks) : 0;
    const double bareLateP99 = percentile(bareLate, 99);
    state.counters["bare_send_late_us_p99"] = bareLateP99;
    state.counters["send_late_over_bare_p99"] =
        bareLateP99 > 0 ? state.counters["send_late_us_p99"] / bareLateP99 : 0;
    state.counters["send_late_over_bare_goal"] = 1.3;
    const double gsoLateP99 = percentile(gsoLate, 99);
    state.counters["gso_threads"] = double(gso.threads());
    state.counters["gso_send_late_us_p99"] = gsoLateP99;
    state.counters["gso_sends_wall_us_p99"] = percentile(gsoWall, 99);
    state.counters["send_p99_over_gso"] =
        gsoLateP99 > 0 ? state.counters["send_late_us_p99"] / gsoLateP99 : 0;
    state.counters["send_p99_over_gso_goal"] = 1.3;
    // The tick's floors: the GSO sends' CPU on all their threads, the frame's bytes with one
    // lock a universe, and the cells' pixels only.
    state.counters["gso_sends_cpu_us"] = gso.cpuMicroseconds() / ticks;
    state.counters["gso_making_cpu_us"] = gso.makingCpuMicroseconds() / ticks;
    state.counters["effects_floor_cpu_us"] = effectsFloorCpu / ticks;
    state.counters["canvas_floor_cpu_us"] = canvasFloorCpu / ticks;
    const double floors = (gso.cpuMicroseconds() + effectsFloorCpu + canvasFloorCpu) / ticks;
    state.counters["floors_cpu_us"] = floors;
    state.counters["tick_over_floors"] = floors > 0 ? tick / floors : 0;
    state.counters["tick_over_floors_goal"] = 2;
    state.counters["layers_computed"] = double(app.scene.layersShowing());
    state.counters["universes_sent"] = double(Devices * Matrices);
}
// 500 ticks (20 s): the p99 is the fifth latest, steadier on a shared host than the third.
BENCHMARK(BM_AppTickToFourDevices)->Unit(benchmark::kMillisecond)->Iterations(500);

// The same tick with no device: the effects, the universe bytes and the canvas alone.
void BM_AppTickWithoutDevices(benchmark::State& state) {
    App app;
    for (int i = 0; i < 10; ++i) {
        app.scene.now += 40;
        app.tick();
    }
    pacedAppTicks(state, app, [](std::chrono::steady_clock::time_point) { return 0.0; });
}
BENCHMARK(BM_AppTickWithoutDevices)->Unit(benchmark::kMillisecond)->Iterations(125);

}  // namespace
