/*
 * Fills the hooks of AppLifecycle with lambdas that log or count, so its entry points run without
 * the real shell behind them. Where order matters, the hooks append to one shared vector, and
 * comparing it whole catches a missing, repeated or misplaced step. The foreground test uses a
 * fake library instead and goes through both ways of running the work: at once, and through a
 * queue.
 */
#include "Shell/AppLifecycle.h"

#include <gtest/gtest.h>

#include "FakeShellLibrary.h"

using namespace Plendra;

TEST(AppLifecycle, LaunchRunsItsStepsInOrderWithTheResourceFolderEndingInASlash) {
    AppLifecycle app;
    std::vector<std::string> order;
    // The returned lambda outlives this call, so it copies the name pointer, which is a string
    // literal's, and refers only to the log.
    auto step = [&](const char* name) { return [&order, name] { order.push_back(name); }; };
    auto& l = app.launch;
    l.setSoftware = step("software");
    l.setResourcesPath = [&](const std::string& path) { order.push_back("resources " + path); };
    l.startEnumeration = step("enumerate");
    l.createLibraryFolder = step("library folder");
    l.loadDefaultLibraries = step("default libraries");
    l.showLoadingOverlay = step("overlay");
    l.loadUserLibraries = step("user libraries");
    l.configureWindowScenes = step("scenes");
    EXPECT_TRUE(app.didFinishLaunching("/opt/plendra/share/"));
    EXPECT_EQ(order,
              (std::vector<std::string>{"software", "resources /opt/plendra/share/QorResources/",
                                        "enumerate", "library folder", "default libraries",
                                        "overlay", "user libraries", "scenes"}));
    // The slash is added when the input lacks one, while the path above, which already ends in
    // one, gains no second.
    EXPECT_EQ(AppLifecycle::qorResourcesPath("res"), "res/QorResources/");
}

TEST(AppLifecycle, SceneGeometryInsetsTheVisibleCanvas) {
    AppLifecycle app;
    int paints = 0;
    app.scene.updateFixturesImage = [&] { ++paints; };
    app.updateSceneGeometry({0, 0, 1280, 800});
    EXPECT_EQ(paints, 1);
    // The margins differ by side: 1280 - 40 - 1140 leaves 100 at the right, and 800 - 75 - 570
    // leaves 155 at the bottom.
    EXPECT_EQ(AppLifecycle::visibleCanvasRect({0, 0, 1280, 800}), (SceneRect{40, 75, 1140, 570}));
}

TEST(AppLifecycle, TerminationFitsAndStoresOnlyWithFixturesThenStoresAndSaves) {
    for (const bool holds : {true, false}) {
        SCOPED_TRACE(holds);
        AppLifecycle app;
        std::vector<std::string> order;
        auto& t = app.termination;
        t.canvasHoldsFixtures = [holds] { return holds; };
        t.resetZoom = [&] { order.push_back("reset"); };
        t.fitFixturesInView = [&] { order.push_back("fit"); };
        t.storeFixturePositions = [&] { order.push_back("store"); };
        t.saveContext = [&] { order.push_back("save"); };
        app.willTerminate();
        // With fixtures, positions are stored once after the fit and again by the unconditional
        // store before the save.
        const std::vector<std::string> expected =
            holds ? std::vector<std::string>{"reset", "fit", "store", "store", "save"}
                  : std::vector<std::string>{"store", "save"};
        EXPECT_EQ(order, expected);
    }
}

TEST(AppLifecycle, ForegroundTakesTheLinkOffEveryDeviceAndRefreshesNetworks) {
    AppLifecycle app;
    auto library = std::make_shared<ShellTest::FakeLibrary>();
    library->found = {std::make_shared<ShellTest::FakeDevice>("A"),
                      std::make_shared<ShellTest::FakeDevice>("B")};
    app.library = library;
    app.willEnterForeground();
    EXPECT_EQ(library->unregistrations, 2);
    EXPECT_EQ(library->refreshes, 1);
    // The program's: on its worker, the main thread not waiting.
    ShellTest::ManualQueue worker;
    app.background = worker.queue();
    app.willEnterForeground();
    // Still the count from the first call, since the queued job has not run.
    EXPECT_EQ(library->refreshes, 1);
    ASSERT_TRUE(worker.runOne());
    // The fake's counters add up over both calls: two devices twice make 4.
    EXPECT_EQ(library->unregistrations, 4);
    EXPECT_EQ(library->refreshes, 2);
}
