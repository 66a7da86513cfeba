/*
 * Runs AppDelegate's launch, geometry change, termination and return to the foreground against
 * fakes, and checks which calls come out and in what order. The recorded steps land in one list
 * that is compared whole, so a missing, extra or misplaced call fails the test. The foreground
 * test looks at the fake library's counters instead, first with the work done in place and then
 * through a queue run by hand.
 */
#include "Shell/AppDelegate.h"

#include <gtest/gtest.h>

#include "FakeShellLibrary.h"

using namespace Plendra;

namespace {

// Steps that note each call by name.
struct NotedSteps final : AppDelegate::Steps {
    std::vector<std::string> order;
    // The answer canvasHoldsFixtures gives. That query and windowBounds add nothing to the order,
    // so only steps that act appear in it.
    bool holds = false;

    void setSoftware() override { order.push_back("software"); }
    // Notes the path too, so the launch test can check its slashes.
    void setResourcesPath(const std::string& path) override {
        order.push_back("resources " + path);
    }
    void startEnumeration() override { order.push_back("enumerate"); }
    void createLibraryFolder() override { order.push_back("library folder"); }
    void loadDefaultLibraries() override { order.push_back("default libraries"); }
    void showLoadingOverlay() override { order.push_back("overlay"); }
    void loadUserLibraries() override { order.push_back("user libraries"); }
    SceneRect windowBounds() const override { return {0, 0, 1280, 800}; }
    void updateFixturesImage() override { order.push_back("paint"); }
    bool canvasHoldsFixtures() const override { return holds; }
    void resetZoom() override { order.push_back("reset"); }
    void fitFixturesInView() override { order.push_back("fit"); }
    void storeFixturePositions() override { order.push_back("store"); }
    void saveContext() override { order.push_back("save"); }
};

}  // namespace

TEST(AppDelegate, LaunchRunsItsStepsInOrderWithTheResourceFolderEndingInASlash) {
    NotedSteps steps;
    AppDelegate app(nullptr, steps, nullptr);
    EXPECT_TRUE(app.didFinishLaunching("/opt/plendra/share/"));
    // The folder given ends in a slash and the result must not double it; the check after this one
    // gives "res" without a slash, and one is put in.
    EXPECT_EQ(steps.order,
              (std::vector<std::string>{"software", "resources /opt/plendra/share/QorResources/",
                                        "enumerate", "library folder", "default libraries",
                                        "overlay", "user libraries", "paint"}));
    EXPECT_EQ(AppDelegate::qorResourcesPath("res"), "res/QorResources/");
}

TEST(AppDelegate, SceneGeometryInsetsTheVisibleCanvas) {
    NotedSteps steps;
    AppDelegate app(nullptr, steps, nullptr);
    app.updateSceneGeometry({0, 0, 1280, 800});
    EXPECT_EQ(steps.order, std::vector<std::string>{"paint"});
    // For 1280 by 800 the origin moves to 40, 75, and the last two values shrink by 140 and 230.
    EXPECT_EQ(AppDelegate::visibleCanvasRect({0, 0, 1280, 800}), (SceneRect{40, 75, 1140, 570}));
}

TEST(AppDelegate, TerminationFitsAndStoresOnlyWithFixturesThenStoresAndSaves) {
    for (const bool holds : {true, false}) {
        SCOPED_TRACE(holds);
        NotedSteps steps;
        steps.holds = holds;
        AppDelegate app(nullptr, steps, nullptr);
        app.willTerminate();
        // With fixtures the positions are stored twice, once after the fit and once in the step
        // both cases share. Saving comes last, so it follows every store.
        const std::vector<std::string> expected =
            holds ? std::vector<std::string>{"reset", "fit", "store", "store", "save"}
                  : std::vector<std::string>{"store", "save"};
        EXPECT_EQ(steps.order, expected);
    }
}

// On the return to the foreground the link comes off every device of the library, and the
// devices the menu lists take it again before the networks are read: a device the refresh drops
// (its network gone meanwhile) or one lost later is told, not only after the next enumeration.
TEST(AppDelegate, ForegroundRefreshesNetworksWithTheListedDevicesStillHeard) {
    NotedSteps steps;
    auto library = std::make_shared<ShellTest::FakeLibrary>();
    library->found = {std::make_shared<ShellTest::FakeDevice>("A"),
                      std::make_shared<ShellTest::FakeDevice>("B")};
    // Only A is listed, while both A and B are found; the counts below tell the two groups apart.
    library->listed = {library->found[0]};
    // No count can be -1, so this value left over would show that the refresh never ran.
    int heardAtRefresh = -1;
    // Takes the count at the moment of the refresh. Read afterwards, it could not tell whether the
    // device was registered before or after it.
    library->onRefresh = [&] { heardAtRefresh = library->registrations; };
    // Without a queue the work is finished when the call returns, so the counters can be read at
    // once.
    AppDelegate inPlace(library, steps, nullptr);
    inPlace.willEnterForeground();
    // One for A and one for B: the unlisted device is let go as well.
    EXPECT_EQ(library->unregistrations, 2);
    EXPECT_EQ(library->refreshes, 1);
    EXPECT_EQ(heardAtRefresh, 1) << "the listed device listens again before the refresh";
    EXPECT_EQ(library->listed.size(), 1u) << "B, not listed, is not listed by it";
    // The program's: on its worker, the main thread not waiting.
    ShellTest::ManualQueue worker;
    // Uses the same library, so the counters go on from the first round: 2 more unregistrations
    // make 4, and 1 more registration makes 2.
    AppDelegate app(library, steps, worker.queue());
    app.willEnterForeground();
    // Still the first round's count, which shows that the call has only queued its work.
    EXPECT_EQ(library->refreshes, 1);
    ASSERT_TRUE(worker.runOne());
    EXPECT_EQ(library->unregistrations, 4);
    EXPECT_EQ(library->refreshes, 2);
    EXPECT_EQ(heardAtRefresh, 2);
}
