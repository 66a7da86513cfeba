// The DMX clock: how late its 40 ms ticks start while all cores but one are
// busy, beside cyclictest on the same grid and policy in the same run; and the
// cost of a two-universe refresh through updateDatas to one listener, beside a
// plain loop writing the same bytes under one mutex.
//
// TARNWICK_BENCH_TICKS (default 1500) and TARNWICK_BENCH_STRESS (workers,
// default all cores but one; 0 for none) shorten or lighten the clock run.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/DispatchQueue.h"
#include "Platform/DispatchTimer.h"
#include "Tarnwick/DMXTimer.h"

using namespace Tarnwick;
using namespace std::chrono_literals;

namespace {

long setting(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t at =
        std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
    return values[at];
}

// A child process given as an argument list; stopped with SIGTERM.
pid_t spawn(std::vector<std::string> args, int outFd = -1) {
    pid_t pid = ::fork();
    if (pid != 0) return pid;
    if (outFd >= 0) {
        ::dup2(outFd, STDOUT_FILENO);
    } else {
        std::freopen("/dev/null", "w", stdout);
    }
    std::freopen("/dev/null", "w", stderr);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
}

// cyclictest's histogram (µs buckets) read back into its 99th percentile.
double cyclictestP99(const std::string& output) {
    std::vector<std::pair<long, long>> buckets;
    long total = 0, overflows = 0;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        std::string line = output.substr(start, end - start);
        start = end + 1;
        long bucket = 0, count = 0;
        if (line.rfind("# Histogram Overflows:", 0) == 0) {
            overflows = std::strtol(line.c_str() + 22, nullptr, 10);
        } else if (!line.empty() && line[0] != '#' &&
                   std::sscanf(line.c_str(), "%ld %ld", &bucket, &count) == 2) {
            buckets.emplace_back(bucket, count);
            total += count;
        }
    }
    total += overflows;
    long seen = 0;
    for (const auto& [bucket, count] : buckets) {
        seen += count;
        if (static_cast<double>(seen) >= 0.99 * static_cast<double>(total))
            return static_cast<double>(bucket);
    }
    return -1;  // beyond the histogram
}

void BM_ClockLatenessUnderLoad(benchmark::State& state) {
    const long ticks = setting("TARNWICK_BENCH_TICKS", 1500);
    const long cores = static_cast<long>(std::thread::hardware_concurrency());
    const long stressWorkers = setting("TARNWICK_BENCH_STRESS", std::max(1L, cores - 1));
    for (auto _ : state) {
        pid_t stress = -1;
        if (stressWorkers > 0)
            stress = spawn({"stress-ng", "--cpu", std::to_string(stressWorkers), "--timeout",
                            std::to_string(ticks / 25 + 30) + "s"});
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) {
            state.SkipWithError("pipe");
            return;
        }
        pid_t cyclic =
            spawn({"cyclictest", "-i", "40000", "-l", std::to_string(ticks), "-q", "-h", "20000"},
                  pipeFds[1]);
        ::close(pipeFds[1]);
        std::string cyclicOutput;
        std::thread reader([&] {
            char buffer[4096];
            ssize_t n;
            while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
                cyclicOutput.append(buffer, static_cast<size_t>(n));
        });

        // The clock's own timer, made as startTickTimer makes it.
        std::mutex mutex;
        std::vector<double> lateness;
        std::atomic<long> count{0};
        auto queue = Platform::DispatchQueue::makeSerial("com.hemburyworks.tickTimer");
        Platform::DispatchTimer timer(queue, [&](Platform::DispatchTimer::TimePoint deadline) {
            auto late = std::chrono::steady_clock::now() - deadline;
            std::lock_guard<std::mutex> lock(mutex);
            lateness.push_back(std::chrono::duration<double, std::micro>(late).count());
            ++count;
        });
        timer.scheduleRepeating(std::chrono::steady_clock::now() + 100ms, DMXTimer::PERIOD,
                                DMXTimer::LEEWAY);
        while (count.load() < ticks) std::this_thread::sleep_for(50ms);
        timer.cancel();
        int status = 0;
        ::waitpid(cyclic, &status, 0);
        reader.join();
        ::close(pipeFds[0]);
        if (stress > 0) {
            ::kill(stress, SIGTERM);
            ::waitpid(stress, &status, 0);
        }
        std::lock_guard<std::mutex> lock(mutex);
        double p99 = percentile(lateness, 0.99);
        double cyclicP99 = cyclictestP99(cyclicOutput);
        state.counters["clock_p99_us"] = p99;
        state.counters["clock_max_us"] = percentile(lateness, 1.0);
        state.counters["cyclictest_p99_us"] = cyclicP99;
        state.counters["ratio_to_cyclictest"] = cyclicP99 > 0 ? p99 / cyclicP99 : 0;
        state.counters["skipped_beats"] = static_cast<double>(timer.skippedBeats());
        state.counters["goal_met"] = p99 < 1000 && (cyclicP99 <= 0 || p99 <= 2 * cyclicP99);
    }
}
BENCHMARK(BM_ClockLatenessUnderLoad)->Iterations(1)->Unit(benchmark::kSecond);

// The hardware link's kind of listener: its own copy of the universes.
class CopyListener : public DMXTimerProtocol {
public:
    void onTimerStart() override {}
    void onDataChange(int64_t universe, int64_t address, uint8_t value) override {
        std::lock_guard<std::mutex> lock(mutex);
        buffers[static_cast<size_t>(universe) & 1][static_cast<size_t>(address)] = value;
    }
    void onTimerTick(double) override {}
    void onTimerStop() override {}
    std::mutex mutex;
    std::array<std::array<uint8_t, 512>, 2> buffers{};
};

std::vector<DMXTripletRef> refresh(int64_t round) {
    std::vector<DMXTripletRef> list;
    for (int64_t u = 0; u < 2; ++u)
        for (int64_t s = 0; s < 512; ++s)
            list.push_back(std::make_shared<DMXTriplet>(u, s, (s + round) & 255));
    return list;
}

double plainLoopNanoseconds() {
    std::mutex mutex;
    std::array<std::array<uint8_t, 512>, 2> buffers{};
    const int reps = 2000;
    auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < reps; ++r) {
        std::lock_guard<std::mutex> lock(mutex);
        for (size_t u = 0; u < 2; ++u)
            for (size_t s = 0; s < 512; ++s)
                buffers[u][s] = static_cast<uint8_t>(s + static_cast<size_t>(r));
        benchmark::DoNotOptimize(buffers);
    }
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
               .count() /
           reps;
}

void BM_UpdateDatasTwoUniverses(benchmark::State& state) {
    DMXTimer::reset();
    DMXTimer::addUnivers();
    DMXTimer::addUnivers();
    auto listener = std::make_shared<CopyListener>();
    DMXTimer::addDelegate(listener);
    auto list = refresh(1);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) DMXTimer::updateDatas(list);
    double refresh =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(state.iterations());
    double baseline = plainLoopNanoseconds();
    state.counters["refresh_us"] = refresh / 1000;
    state.counters["plain_loop_us"] = baseline / 1000;
    state.counters["ratio_to_plain_loop"] = baseline > 0 ? refresh / baseline : 0;
    state.counters["goal_met"] = refresh < 1e6;
    DMXTimer::reset();
}
BENCHMARK(BM_UpdateDatasTwoUniverses)->Unit(benchmark::kMicrosecond);

void BM_PlainLoopUnderOneMutex(benchmark::State& state) {
    std::mutex mutex;
    std::array<std::array<uint8_t, 512>, 2> buffers{};
    uint8_t round = 0;
    for (auto _ : state) {
        std::lock_guard<std::mutex> lock(mutex);
        for (size_t u = 0; u < 2; ++u)
            for (size_t s = 0; s < 512; ++s) buffers[u][s] = static_cast<uint8_t>(s + round);
        benchmark::DoNotOptimize(buffers);
        ++round;
    }
}
BENCHMARK(BM_PlainLoopUnderOneMutex)->Unit(benchmark::kMicrosecond);

}  // namespace
