#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/Tour/TourRun.h"

namespace {

// The recovery job's steps in order, as the tour names them.
const char* const kRecoverySteps[] = {"project-list",
                                      "device-listed",
                                      "device-opened",
                                      "project-added",
                                      "project-opened",
                                      "rgb-fixtures-added",
                                      "matrix-added",
                                      "fixtures-selected",
                                      "patched-on-universe-0",
                                      "effects-chosen",
                                      "playing",
                                      "live-dmx",
                                      "device-lost-told",
                                      "output-back-after-restart",
                                      "output-back-after-link-cut"};

// What the test's own hands do beside the tour, told through files in `signals`: the device
// killed once the tour plays, started again once the window told the loss, the link cut for
// 8 s once the output is back. Bounded waits; what went wrong in `trouble`.
void handsBesideTheTour(TourRun& tour, const std::string& signals, const std::atomic<bool>& over,
                        std::string& trouble) {
    using namespace std::chrono_literals;
    const auto waitFor = [&](const char* name, int seconds) {
        // The file is looked for before the tour's end is: a tour that ends quickly has told
        // its last step before this wait begins.
        for (int i = 0; i < seconds * 10; ++i) {
            if (std::filesystem::exists(signals + "/" + name)) return true;
            if (over) break;
            std::this_thread::sleep_for(100ms);
        }
        trouble += std::string("no \"") + name + "\" from the tour; ";
        return false;
    };
    const auto tell = [&](const char* name) { std::ofstream(signals + "/" + name) << "1\n"; };
    if (!waitFor("playing", 480)) return;
    tour.device().stop(SIGKILL);
    if (!waitFor("lost-told", 40)) return;
    std::this_thread::sleep_for(2s);
    if (!tour.restartDevice()) trouble += "the device did not start again: " + tour.errors();
    tell("restarted");
    if (!waitFor("back", 90)) return;
    if (!tour.cutLink(true)) trouble += "the link was not cut; ";
    // Nothing crosses the cut once frames on their way have landed: a second in which the
    // device took none (a loaded host may be longer bringing them to its log; bounded).
    size_t inCut = tour.device().records("dmx").size();
    for (int second = 0; second < 20; ++second) {
        std::this_thread::sleep_for(1s);
        const size_t now = tour.device().records("dmx").size();
        if (now == inCut) break;
        inCut = now;
    }
    std::this_thread::sleep_for(7s);
    if (tour.device().records("dmx").size() != inCut)
        trouble += "frames reached the device through the cut; ";
    if (!tour.cutLink(false)) trouble += "the link did not come back; ";
    tell("link-up");
    waitFor("done", 90);
}

// Runs the recovery job in a namespace beside the emulated Varn 1A at one screen size and
// checks every step by name, the device's record witnessing the output after both recoveries.
void walkRecovery(unsigned seed, bool phone) {
    const std::string reason = TourRun::unavailableReason();
    if (!reason.empty()) GTEST_SKIP() << reason;
    if (std::system("command -v sqlite3 >/dev/null") != 0) GTEST_SKIP() << "no sqlite3 tool";
    Qor_ToolRunner::TempDir signals;
    TourRun tour(seed);
    ASSERT_TRUE(tour.isReady()) << tour.errors();
    std::atomic<bool> over{false};
    std::string trouble;
    std::thread hands([&] { handsBesideTheTour(tour, signals.path(), over, trouble); });
    std::vector<std::string> settings = {"PLENDRA_ROAD_JOB=recovery",
                                         "PLENDRA_ROAD_SIGNALS=" + signals.path(),
                                         "PLENDRA_ROAD_UNTIL=output-back-after-link-cut"};
    if (phone) settings.push_back("PLENDRA_IDIOM=phone");
    std::string output;
    const int status = tour.run(settings, 600, output, phone ? "390x844" : "1280x800");
    over = true;
    hands.join();

    const auto seen = TourRun::steps(output);
    for (const char* step : kRecoverySteps) {
        const auto it = seen.find(step);
        EXPECT_TRUE(it != seen.end() && it->second == "ok")
            << "step " << step << ": " << (it == seen.end() ? "never reported" : it->second);
    }
    EXPECT_EQ(trouble, "");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(output.find("ERROR: AddressSanitizer"), std::string::npos);
    EXPECT_EQ(output.find("runtime error:"), std::string::npos);
    // The device started again took lit frames while the program ran on.
    bool lit = false;
    for (const auto& frame : tour.device().records("dmx"))
        if (frame.get("universe") == "0" &&
            frame.get("data").find_first_not_of('0') != std::string::npos)
            lit = true;
    EXPECT_TRUE(lit);
    if (::testing::Test::HasFailure()) std::printf("%s\n", output.c_str());
}

}  // namespace

// The whole output recovery through the real window: playing live, the device killed (the
// window says it is gone) and started again, then its link cut for 8 s; the output comes back
// both times without a restart of the program.
TEST(Road, TheOutputComesBackAfterADeviceKillAndALinkCut) { walkRecovery(53, false); }

TEST(Road, TheOutputComesBackAfterADeviceKillAndALinkCutOnThePhone) { walkRecovery(59, true); }
