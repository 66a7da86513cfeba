#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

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
                              "scenes-replayed",
                              "write-all",
                              "written-show-decodes",
                              "written-equals-played",
                              "project-card-opens-project",
                              "reopened-project-holds-all",
                              "quit-cleanly"};

// Steps the program cannot walk yet, with what stops them; reported as skipped.
const std::map<std::string, std::string> kNotYetWalkable = {};

const std::vector<std::string> kFacadeSteps = {"project-list",
                                               "device-listed",
                                               "device-opened",
                                               "project-added",
                                               "project-opened",
                                               "rgbw-fixtures-added",
                                               "rgb-fixtures-added",
                                               "matrices-on-two-universes",
                                               "matrices-in-one-column",
                                               "custom-fixture-added",
                                               "fixtures-inside-after-fit",
                                               "identical-fixtures-one-size",
                                               "wrong-fixture-deleted",
                                               "two-areas",
                                               "areas-renamed",
                                               "group-made",
                                               "front-scene",
                                               "effect-parameters-stored",
                                               "favourite-made",
                                               "roof-scene",
                                               "favourite-used-again",
                                               "second-front-scene",
                                               "write-all-two-areas",
                                               "play-and-write-replays",
                                               "written-equals-played",
                                               "trigger-hour-stored",
                                               "play-and-write-minimap",
                                               "layer-on-many-fixtures-while-playing",
                                               "project-card-shows-preview",
                                               "project-card-opens-project",
                                               "reopened-project-holds-job",
                                               "quit-cleanly"};

// The façade job's steps that fail for a fault being mended, with that fault.
const std::map<std::string, std::string> kFacadeFaults = {};

// Findings of the tour's screen check ("PICTURE: kind: where ...") left for a fault being
// mended, matched by a part of the finding, each with the fault.
const std::vector<std::pair<std::string, std::string>> kScreenFaults = {};

// The screen check's findings the tour printed ("road: screen PICTURE: finding"), less the
// known faults.
std::vector<std::string> screenFindings(const std::string& output) {
    std::vector<std::string> found;
    std::istringstream lines(output);
    const std::string tag = "road: screen ";
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(tag, 0) != 0) continue;
        const std::string finding = line.substr(tag.size());
        bool kept = false;
        for (const auto& [part, why] : kScreenFaults)
            kept = kept || finding.find(part) != std::string::npos;
        if (!kept) found.push_back(finding);
    }
    return found;
}

// The quit as a step: both starts ended, no sanitizer report in between, no signal; with 0
// unless some steps are known to fail.
std::string quitOutcome(int status, const std::string& output,
                        const std::map<std::string, std::string>& known) {
    for (const char* report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"})
        if (const size_t at = output.find(report); at != std::string::npos) {
            // The report's first lines name the fault and where it happened.
            size_t end = at;
            for (int line = 0; line < 24 && end != std::string::npos; ++line)
                end = output.find('\n', end + 1);
            return std::string("the tour's output holds \"") + report + "\":\n" +
                   output.substr(at, end == std::string::npos ? std::string::npos : end - at);
        }
    if (output.find("ended by signal") != std::string::npos) return "a start ended by a signal";
    // With steps that may fail, the tour's own 1 says only that one did.
    const bool stepsFailed =
        status == 1 && !known.empty() && output.find("road: first start ") != std::string::npos;
    return status == 0 || stepsFailed ? "ok" : "the tour ended with " + std::to_string(status);
}

// Runs the tour of `job` in a namespace of the test's own beside an emulated Varn 1A with an SD
// card and checks every step it reports by name; steps in `known` may fail for the fault named.
// `phone` walks the phone layout on a phone's display.
void walkRoad(const std::string& job, const std::vector<std::string>& steps,
              const std::map<std::string, std::string>& known, unsigned seed, unsigned seconds,
              bool phone = false) {
    const std::string reason = TourRun::unavailableReason();
    if (!reason.empty()) GTEST_SKIP() << reason;
    if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "no dosfstools or mtools";
    if (std::system("command -v sqlite3 >/dev/null") != 0) GTEST_SKIP() << "no sqlite3 tool";
    Qor_ToolRunner::TempDir drives;
    const std::string flash = drives.file("flash.img"), card = drives.file("sd.img");
    ASSERT_TRUE(Qor_FatImage::make(flash, 16, 16, 512));
    ASSERT_TRUE(Qor_FatImage::make(card, 32, 16, 512));
    TourRun tour(seed, {flash, card});
    ASSERT_TRUE(tour.isReady()) << tour.errors();
    std::string output;
    std::vector<std::string> settings = {"PLENDRA_ROAD_CARD=" + card, "PLENDRA_ROAD_JOB=" + job};
    if (phone) settings.push_back("PLENDRA_IDIOM=phone");
    const int status = tour.run(settings, seconds, output, phone ? "390x844" : "1280x800");

    std::map<std::string, std::string> seen;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const std::string tag = "road: step ";
        if (line.rfind(tag, 0) != 0) continue;
        const size_t colon = line.find(':', tag.size());
        if (colon == std::string::npos) continue;
        seen[line.substr(tag.size(), colon - tag.size())] = line.substr(colon + 2);
    }
    seen["quit-cleanly"] = quitOutcome(status, output, known);
    // A known fault that ends the run (a sanitizer's report) leaves the later steps unwalked.
    const bool endedByKnown = seen["quit-cleanly"] != "ok" && known.count("quit-cleanly");
    std::string skipped;
    for (const std::string& step : steps) {
        SCOPED_TRACE("road step " + step);
        const auto it = seen.find(step);
        const auto fault = known.find(step);
        if (it != seen.end() && it->second == "ok") continue;
        const std::string what = it == seen.end() ? "never reported" : it->second;
        if (fault != known.end()) {
            skipped += "\n  " + step + ": " + fault->second + " (" + what + ")";
            continue;
        }
        if (it == seen.end() && endedByKnown) {
            skipped += "\n  " + step + ": not reached, the run ended at the fault of quit-cleanly";
            continue;
        }
        ADD_FAILURE() << "step " << step << ": " << what;
    }
    if (::testing::Test::HasFailure()) std::printf("%s\n", output.c_str());
    // Each screen the road shows reads well and is tidy at this size.
    for (const std::string& finding : screenFindings(output)) ADD_FAILURE() << "screen " << finding;
    if (!skipped.empty()) GTEST_SKIP() << "road steps the program cannot walk yet:" << skipped;
}

}  // namespace

// A designer's first day, through the real main window under Xvfb: from empty folders to a
// written show, then the program started again on the same folders. The tour program walks it
// (the same driver scripts/run.sh shows).
TEST(Road, DesignerMakesPlaysWritesAndReopensAShow) {
    walkRoad("first", {std::begin(kSteps), std::end(kSteps)}, kNotYetWalkable, 41, 600);
}

// The same first day in the phone layout at a phone's size (scripts/run.sh --phone), where the
// phone has no calendar: the trigger is added from the scene's settings alone.
TEST(Road, DesignerMakesPlaysWritesAndReopensAShowOnThePhone) {
    walkRoad("first", {std::begin(kSteps), std::end(kSteps)}, kNotYetWalkable, 53, 600, true);
}

// The façade job (scripts/run.sh --job facade): colour fixtures and matrices on two universes,
// a custom fixture, two renamed areas with scenes, a group, a favourite used again, edited
// effect parameters and a trigger hour checked in the store, a wrong fixture deleted, the show
// written and decoded, every scene replayed on the device and written again, each card scene
// compared step for step with what the device received while it played; then the reopen.
TEST(Road, FacadeJobIsStoredPlayedAndWrittenAsShown) {
    walkRoad("facade", kFacadeSteps, kFacadeFaults, 43, 900);
}

// The same job in the phone layout at a phone's size (scripts/run.sh --phone --job facade): the
// fixtures boxed on the narrow canvas, the area lists and pickers of the phone, each area's
// scenes replayed from its own list.
TEST(Road, FacadeJobOnThePhoneIsStoredPlayedAndWrittenAsShown) {
    walkRoad("facade", kFacadeSteps, kFacadeFaults, 47, 900, true);
}
