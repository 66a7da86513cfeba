#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "support/Qor_FatImage.h"
#include "support/Tour/TourRun.h"

namespace {

// The road's steps in order, as the tour names them.
const char* const kSteps[] = {"project-list",
                              "device-listed",
                              "device-opened",
                              "project-added",
                              "project-opened",
                              "rgb-fixtures-added",
                              "matrix-added",
                              "fixtures-selected",
                              "patched-on-universe-0",
                              "effects-chosen",
                              "layers-hold-fixtures",
                              "playing",
                              "live-dmx",
                              "timeline",
                              "play-and-write-shown",
                              "calendar-trigger",
                              "write-all",
                              "written-show-decodes",
                              "project-card-opens-project",
                              "reopened-project-holds-all",
                              "quit-cleanly"};

// Steps the program cannot walk yet, with what stops them; reported as skipped.
const std::map<std::string, std::string> kNotYetWalkable = {};

// The quit as a step: both starts ended with 0, no sanitizer report in between.
std::string quitOutcome(int status, const std::string& output) {
    for (const char* report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"})
        if (output.find(report) != std::string::npos)
            return std::string("the tour's output holds \"") + report + "\"";
    return status == 0 ? "ok" : "the tour ended with " + std::to_string(status);
}

}  // namespace

// A designer's first day, through the real main window under Xvfb, in a namespace of the
// test's own beside an emulated Varn 1A with an SD card: from empty folders to a written
// show, then the program started again on the same folders. The tour program walks it (the
// same driver scripts/run.sh shows); each step it reports is checked here by name.
TEST(Road, DesignerMakesPlaysWritesAndReopensAShow) {
    const std::string reason = TourRun::unavailableReason();
    if (!reason.empty()) GTEST_SKIP() << reason;
    if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "no dosfstools or mtools";
    if (std::system("command -v sqlite3 >/dev/null") != 0) GTEST_SKIP() << "no sqlite3 tool";
    Qor_ToolRunner::TempDir drives;
    const std::string flash = drives.file("flash.img"), card = drives.file("sd.img");
    ASSERT_TRUE(Qor_FatImage::make(flash, 16, 16, 512));
    ASSERT_TRUE(Qor_FatImage::make(card, 32, 16, 512));
    TourRun tour(41, {flash, card});
    ASSERT_TRUE(tour.isReady()) << tour.errors();
    std::string output;
    const int status = tour.run({"PLENDRA_ROAD_CARD=" + card}, 600, output);

    std::map<std::string, std::string> seen;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const std::string tag = "road: step ";
        if (line.rfind(tag, 0) != 0) continue;
        const size_t colon = line.find(':', tag.size());
        if (colon == std::string::npos) continue;
        seen[line.substr(tag.size(), colon - tag.size())] = line.substr(colon + 2);
    }
    seen["quit-cleanly"] = quitOutcome(status, output);
    std::string skipped;
    for (const char* step : kSteps) {
        SCOPED_TRACE(std::string("road step ") + step);
        const auto it = seen.find(step);
        const auto known = kNotYetWalkable.find(step);
        if (it != seen.end() && it->second == "ok") continue;
        const std::string what = it == seen.end() ? "never reported" : it->second;
        if (known != kNotYetWalkable.end()) {
            skipped += std::string("\n  ") + step + ": " + known->second + " (" + what + ")";
            continue;
        }
        ADD_FAILURE() << "step " << step << ": " << what;
    }
    if (HasFailure()) std::printf("%s\n", output.c_str());
    if (!skipped.empty()) GTEST_SKIP() << "road steps the program cannot walk yet:" << skipped;
}
