// RDM discovery of 64 responders with random UIDs on the test support's line. Each
// iteration discovers them all anew; it fails when one is missed, when any reply wait runs to
// its 1000 ms end, or when the discovery takes longer than 1.5 times its frames' measured
// round trips (an answered frame's and an unanswered one's, measured on the same line first).
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <set>

#include "Rdm/Qor_RdmFixture.h"
#include "support/Rdm/RdmTestLine.h"

namespace {
using Clock = std::chrono::steady_clock;
using C = Qor_RdmConstant;

double microsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Mean time of one exchange: a GET that is answered, a mute nobody answers.
void measureRoundTrips(TestRdmController& controller, uint64_t uid, double& answered,
                       double& unanswered) {
    constexpr int Rounds = 50;
    C::RdmCommandClass cc;
    C::RdmPid pid;
    auto start = Clock::now();
    for (int i = 0; i < Rounds; ++i) {
        std::vector<uint8_t> reply;
        controller.rdmSendAndReceive(uid, C::GET_COMMAND, C::DEVICE_INFO, {}, cc, pid, reply);
    }
    answered = microsSince(start) / Rounds;
    start = Clock::now();
    for (int i = 0; i < Rounds; ++i) {
        Qor_Rdm::responseType status = Qor_Rdm::Rdm_Nothing;
        controller.rdmSendDiscUniqueBranch(1, 1, status);
    }
    unanswered = microsSince(start) / (Rounds * 3);  // three tries per empty branch
}

void BM_RdmDiscovery64(benchmark::State& state) {
    RdmTestLine line;
    TestRdmController controller(line, 1);
    std::mt19937_64 random(64);
    std::set<uint64_t> uids;
    while (uids.size() < 64) uids.insert(random() & 0xFFFFFFFFFFFEull);
    for (uint64_t uid : uids) line.add(uid);
    double answered = 0, unanswered = 0;
    measureRoundTrips(controller, *uids.begin(), answered, unanswered);
    double frames = 0, ratio = 0;
    for (auto _ : state) {
        const size_t logStart = line.log().size();
        const uint64_t expired = controller.getExpiredWaitCount();
        const auto start = Clock::now();
        const bool ok = controller.rdmDiscovery();
        const double elapsed = microsSince(start);
        const auto log = line.log();
        // A controller frame followed by the line's data was answered.
        double withAnswer = 0, without = 0;
        for (size_t i = logStart; i < log.size(); ++i) {
            if (!log[i].fromController) continue;
            const bool next = i + 1 < log.size() && !log[i + 1].fromController;
            (next ? withAnswer : without) += 1;
        }
        frames = withAnswer + without;
        ratio = elapsed / (withAnswer * answered + without * unanswered);
        if (!ok || controller.getFixtureCount() != 64) {
            state.SkipWithError("not every responder was found");
            break;
        }
        if (controller.getExpiredWaitCount() != expired) {
            state.SkipWithError("a 1000 ms reply wait expired");
            break;
        }
        if (ratio > 1.5) {
            state.SkipWithError("slower than 1.5 x frames x round trip");
            break;
        }
    }
    state.counters["frames"] = frames;
    state.counters["answered_rtt_us"] = answered;
    state.counters["unanswered_rtt_us"] = unanswered;
    state.counters["time_per_round_trips"] = ratio;
}
}  // namespace

BENCHMARK(BM_RdmDiscovery64)->Unit(benchmark::kMillisecond)->Iterations(3);
