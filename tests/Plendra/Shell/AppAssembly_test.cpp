#include "Shell/AppAssembly.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

#include "../Store/StoreTestSupport.h"
#include "EffectEditors/EffectEditorModels.h"
#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Effects/MatrixPainterFactory.h"
#include "FakeMenuViews.h"
#include "FakeShellLibrary.h"
#include "HardwareLink/CalendarViewModel.h"
#include "HardwareLink/CustomSoftwareProfile.h"
#include "HardwareLink/PlayWriteViewModel.h"
#include "HardwareLink/QorManager.h"
#include "OwnProcess.h"
#include "Platform/DispatchQueue.h"
#include "Plendra/HardwareLink/QuietPlayWriteScreen.h"
#include "Qorvane/Qor.h"
#include "Selection/LayerSelectorViewModel.h"
#include "Selection/SceneSelectionViewModel.h"
#include "Shell/SharedFixtureProperties.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFileManager.h"
#include "Store/TessaroFixture.h"
#include "Store/TessaroLayer.h"
#include "Store/TessaroProject.h"
#include "Store/TessaroWayfernProjectManager.h"
#include "support/TestAppModels.h"

using namespace Plendra;
namespace fs = std::filesystem;

namespace {

// Matrix painters that draw nothing and are counted; lives for the process, as the shared
// engine that keeps them.
struct CountedPainters : MatrixPainterFactory {
    std::unique_ptr<MatrixPainter> make(int64_t w, int64_t h) const override {
        ++made;
        return MatrixPainterFactory::make(w, h);
    }
    static CountedPainters& shared() {
        static CountedPainters painters;
        return painters;
    }
    mutable std::atomic<int> made{0};
};

// Each test runs in a process of its own (OWN_PROCESS_TEST), so the shared models are made
// here for the first time, over a data folder of the test's own.
struct Assembled {
    StoreTest::TempFolder data;
    std::string resources = data.file("resources");
    std::shared_ptr<ShellTest::FakeLibrary> library = std::make_shared<ShellTest::FakeLibrary>();
    // The cloud's stored access token: signed in while not empty.
    std::string accessToken;
    std::unique_ptr<AppAssembly> app;
    // The window's views with the canvas on top, attached to the menu until reset, before the
    // assembly goes.
    ShellTest::FakeMenuViews views;
    std::unique_ptr<ListenerSlot<MenuViews>::Registration> viewsLink;

    // With `modelsMadeFirst`, a test's models are made before the assembly, with blank painters.
    explicit Assembled(bool modelsMadeFirst = false,
                       std::unique_ptr<ModelThreads> threads = nullptr) {
        setenv("XDG_DATA_HOME", data.file("data").c_str(), 1);
        fs::create_directories(resources + "/FYXLibrary/Generic");
        for (const auto& name : TessaroFileManager::defaultLibraryFileNames())
            std::ofstream(resources + "/FYXLibrary/Generic/" + name + ".fyx2") << name;
        if (modelsMadeFirst) PlendraTest::appModels();
        app = std::make_unique<AppAssembly>(
            resources, [this](AppModels&) { return library; },
            AppModels::Given{.painters = CountedPainters::shared(),
                             .cloud =
                                 [this](ProjectManager& store) {
                                     auto requests = TessaroWayfernProjectManager::noRequests();
                                     requests.accessToken = [this] { return accessToken; };
                                     return std::make_unique<TessaroWayfernProjectManager>(
                                         store, std::move(requests), "", "");
                                 }},
            std::move(threads));
        viewsLink = ShellTest::attached(app->menu(), views);
    }
    // The project "Hall" made and open, as the project list leaves it.
    ProjectManager& openHall() {
        ProjectManager& pm = app->store();
        pm.createProject("Hall");
        pm.projectPosition = 0;
        pm.openSelectedProject();
        return pm;
    }
};

OWN_PROCESS_TEST(AppAssembly, TheSharedEngineIsTheAssemblysAndPaintsWithThePaintersItWasGiven) {
    Assembled a;
    EXPECT_EQ(&EffectEngine::shared(), &a.app->engine());
    EXPECT_EQ(&a.app->engine().painters(), &CountedPainters::shared());
    a.app->engine().makeMatrixPainter(4, 4);
    EXPECT_EQ(CountedPainters::shared().made, 1);
    // Asked for again with the same painters they are the same models; with others it fails.
    EXPECT_EQ(&AppModels::ofProcess({.painters = CountedPainters::shared()}), &a.app->models());
    EXPECT_THROW(AppModels::ofProcess({.painters = MatrixPainterFactory::blank()}),
                 std::logic_error);
}

// Made before the assembly with blank painters, the models fail it rather than leave the
// program's matrices dark.
OWN_PROCESS_TEST(AppAssembly, ModelsMadeWithOtherPaintersFailIt) {
    EXPECT_THROW(Assembled(true), std::logic_error);
}

// Each model is made after what it is handed, and every shared() gives the assembly's.
OWN_PROCESS_TEST(AppAssembly, TheModelsAreMadeOnceEachAfterTheirCollaborators) {
    Assembled a;
    const auto& order = a.app->models().madeInOrder;
    const auto at = [&](const std::string& name) {
        const auto found = std::find(order.begin(), order.end(), name);
        EXPECT_NE(found, order.end()) << name;
        return found - order.begin();
    };
    EXPECT_EQ(std::set<std::string>(order.begin(), order.end()).size(), order.size());
    EXPECT_EQ(order.front(), "ProjectManager");
    const std::vector<std::pair<std::string, std::string>> madeBefore = {
        {"TessaroFileManager", "AddFixtureViewModel"},
        {"EffectEngine", "QorManager"},
        {"QorManager", "QorStandAloneManager"},
        {"QorStandAloneManager", "NSADataCreator"},
        {"NSADataCreator", "PlayWriteViewModel"},
        {"PlayWriteViewModel", "CalendarViewModel"},
        {"PlayWriteViewModel", "LayerSelectorViewModel"},
        {"LayerSelectorViewModel", "SceneSelectionViewModel"},
        {"SceneSelectionViewModel", "AreaSelectorViewModel"},
        {"CalendarViewModel", "SceneSettingViewModel"},
        {"SceneSettingViewModel", "CalendarTriggeringViewModel"},
        {"AreaSelectorViewModel", "FixturePropertyViewModel"},
        {"LightUpFixtureModel", "FixturePropertyViewModel"},
        {"LayerSelectorViewModel", "EffectEditorModels"}};
    for (const auto& [first, then] : madeBefore) EXPECT_LT(at(first), at(then)) << first;
    AppModels& m = a.app->models();
    EXPECT_EQ(&ProjectManager::shared(), &m.store);
    EXPECT_EQ(TessaroFileManager::shared(), m.files);
    EXPECT_EQ(&QorManager::shared(), &m.link);
    EXPECT_EQ(&PlayWriteViewModel::shared(), &m.playWrite);
    EXPECT_EQ(&EffectEditorModels::shared(), &m.editors);
    EXPECT_EQ(&sharedFixtureProperties(), &m.fixtureProperties);
}

// Asked for before the assembly made it, a model is a fault of the program, not made quietly.
TEST(AppAssemblyDeathTest, AModelAskedForBeforeTheAssemblyEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(ProjectManager::shared(), "ProjectManager was asked for before the assembly");
    EXPECT_DEATH(LayerSelectorViewModel::shared(), "LayerSelectorViewModel was asked for");
}

// The threads that reach the models are let in once the assembly is made and stopped in the
// reverse order, once, when it goes (the program also stops them at its termination).
OWN_PROCESS_TEST(AppAssembly, ItLetsTheThreadsInLastAndStopsThemInReverseOnce) {
    struct Threads : ModelThreads {
        explicit Threads(std::vector<std::string>& log) : log(log) {}
        void listenToLibrary() override { log.push_back("library"); }
        void listenToClock() override { log.push_back("clock"); }
        void stopClock() override { log.push_back("stop clock"); }
        void stopLibraryListeners() override { log.push_back("stop library"); }
        void stopSends() override { log.push_back("stop sends"); }
        std::vector<std::string>& log;
    };
    std::vector<std::string> log;
    Assembled a(false, std::make_unique<Threads>(log));
    EXPECT_EQ(log, (std::vector<std::string>{"library", "clock"}));
    a.app->stopThreads();
    a.viewsLink.reset();
    a.app.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"library", "clock", "stop clock", "stop library",
                                             "stop sends"}));
}

OWN_PROCESS_TEST(AppAssembly, AFirstStartInstallsTheDefaultFixtureTypesAndRegistersTheAppsProfile) {
    Assembled a;
    EXPECT_TRUE(a.app->launch());
    for (const auto& name : TessaroFileManager::defaultLibraryFileNames())
        EXPECT_TRUE(fs::is_regular_file(a.app->files()->libraryFilePath(name))) << name;
    EXPECT_EQ(a.library->enumerations, 1);
    // The one profile of the app: devices in use listed, none closed for it, network bus only.
    auto profile =
        std::dynamic_pointer_cast<CustomSoftwareProfile>(Qorvane::Qor::libQRV().softwareProfile());
    ASSERT_TRUE(profile);
    EXPECT_TRUE(profile->enumerateUsedDevice());
    EXPECT_FALSE(profile->enumerateCloseAllDevices());
    EXPECT_TRUE(profile->updateDeviceListOnManualChange(Qorvane::Qor_BusType::OrbNet));
    a.app->files()->waitUntilLoaded(std::chrono::seconds(20));
}

OWN_PROCESS_TEST(AppAssembly, ANewLayerHoldsTheFixturesSelectedOnTheCanvas) {
    Assembled a;
    ProjectManager& pm = a.openHall();
    ASSERT_FALSE(pm.currentAreas.empty());
    FixtureModel& canvas = a.app->engine().fixtureModel;
    std::vector<TessaroFixture*> stored;
    for (int i = 0; i < 3; ++i) {
        auto* f = pm.context().insert<TessaroFixture>();
        f->setRows(1), f->setColumns(1);
        pm.currentAreas.front()->addFixturesObject(f);
        auto view = TessaroTouchMoveView::make();
        // The first and the third are selected.
        if (i != 1) view->setTessaroSelectedMode(TessaroSelectedMode::Selected);
        canvas.fixturesDictionary.push_back({view, FixtureViewModel::handleOf(f)});
        stored.push_back(f);
    }
    pm.saveContext();
    auto& layers = LayerSelectorViewModel::shared();
    layers.layerTypeCreated = EffectType::RAINBOW;
    layers.createLayerForSelectedFixtures();
    ASSERT_EQ(pm.currentLayers.size(), 1u);
    const auto held = pm.currentLayers.front()->fixture();
    EXPECT_EQ(held.size(), 2u);
    for (TessaroFixture* f : {stored[0], stored[2]})
        EXPECT_NE(std::find(held.begin(), held.end(), f), held.end());
    canvas.fixturesDictionary.clear();
}

OWN_PROCESS_TEST(AppAssembly, TheClockAndTimelineReadTheStoreAndAScenesLoadStopsPlayback) {
    Assembled a;
    ProjectManager& pm = a.openHall();
    EffectEngine& engine = a.app->engine();
    pm.createLayer(1);
    ASSERT_EQ(pm.currentLayers.size(), 1u);
    pm.currentLayers.front()->setEndTime(1234);
    // The clock's length and the timeline's rows come from the current layers.
    EXPECT_EQ(engine.timeViewModel.latestEndTime(), 1234);
    engine.timelineViewModel.reloadTimeline();
    EXPECT_EQ(engine.timelineViewModel.timelineCellVMs.size(), 1u);
    // Loading a scene stops the clock at zero and leaves only its own layer's effect in the
    // engine, ready to play.
    engine.timeViewModel.playMode = PlayMode::PLAYING;
    engine.timeViewModel.timeElapsed = 500;
    auto& scenes = SceneSelectionViewModel::shared();
    scenes.sceneIndex = 0;
    ASSERT_TRUE(scenes.loadSelectedScene());
    EXPECT_EQ(engine.timeViewModel.timeElapsed, 0);
    EXPECT_EQ(engine.timeViewModel.playMode, PlayMode::STOPPED);
    const auto running = engine.manager().runningLayers();
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(running.front()->storedLayer, pm.currentLayers.front());
    EXPECT_EQ(engine.registeredCount(), 1u);
    ASSERT_TRUE(engine.manager().currentEffect);
    // The menu's rewind puts the clock back at zero and tells the timeline.
    struct Head : TimeViewModel::PlayHead {
        int moves = 0;
        void updateHeadTimeView() override { ++moves; }
    } head;
    {
        auto link = engine.timeViewModel.attach(head);
        engine.timeViewModel.timeElapsed = 700;
        a.app->menuServices().rewindClock();
        EXPECT_EQ(engine.timeViewModel.timeElapsed, 0);
        EXPECT_EQ(head.moves, 1);
    }
    engine.timeViewModel.invalidateTimer();
}

OWN_PROCESS_TEST(AppAssembly,
                 LeavingTheCanvasDatesTheProjectClearsItsPreviewAndSyncsOnlyWhenSignedIn) {
    Assembled a;
    ProjectManager& pm = a.openHall();
    TessaroProject& project = *pm.currentProject;
    project.setProjectImage(std::vector<uint8_t>{1, 2, 3});
    project.setDate(10);
    pm.saveContext();
    MenuViewModel& menu = a.app->menu();
    menu.select(0, 0);
    EXPECT_FALSE(project.projectImage());
    EXPECT_GT(project.date().value_or(0), 10);
    EXPECT_FALSE(pm.context().hasChanges());
    // Signed in only with a token; a project without a cloud id is uploaded, not updated.
    MenuServices& services = a.app->menuServices();
    EXPECT_FALSE(services.isSignedIn());
    a.accessToken = "t";
    EXPECT_TRUE(services.isSignedIn());
    EXPECT_EQ(services.currentProjectCloudId(), "");
}

// A project last dated by the cloud, whose clock is ahead of this computer's (or this one set
// back since): leaving the canvas dates it after that date, so the next listing pushes this copy
// rather than taking the cloud's older one over the designer's changes.
OWN_PROCESS_TEST(AppAssembly, LeavingTheCanvasDatesTheProjectAfterItsCloudDateWhateverTheClock) {
    Assembled a;
    ProjectManager& pm = a.openHall();
    TessaroProject& project = *pm.currentProject;
    const double cloudDate = pm.now() + 3600;
    project.setDate(cloudDate);
    pm.saveContext();
    a.app->menu().select(0, 0);
    EXPECT_GT(project.date().value_or(0), cloudDate);
    EXPECT_LT(project.date().value_or(0), cloudDate + 1);
}

OWN_PROCESS_TEST(AppAssembly, TheCalendarPlaysAndStopsThePlayWriteScenes) {
    Assembled a;
    auto& calendar = CalendarViewModel::shared();
    calendar.triggerSource = [] {
        CalendarTriggerRule tenOClock;
        tenOClock.triggerTime = 10 * 3'600'000;
        return std::vector<CalendarViewModel::SceneTriggers>{{{1, 0}, {tenOClock}}};
    };
    calendar.sunTimes = [](auto...) { return std::pair<int64_t, int64_t>{0, 0}; };
    auto& model = PlayWriteViewModel::shared();
    std::vector<int64_t> reloaded;
    struct Reloads : PlendraTest::QuietPlayWriteScreen {
        explicit Reloads(std::vector<int64_t>& reloaded) : reloaded(reloaded) {}
        void reloadArea(int64_t area) override { reloaded.push_back(area); }
        std::vector<int64_t>& reloaded;
    } screen{reloaded};
    const auto attached = model.attach(screen);
    model.areaCellViewModels.resize(2);
    for (int64_t i = 0; i < 2; ++i) model.areaCellViewModels[size_t(i)].index = i;
    model.lastPrioritylayer = 3;
    // No scene playing: nothing to stop.
    calendar.refreshForSelectedScenes(2026, 3, 4);
    EXPECT_TRUE(reloaded.empty());
    model.selectedScenes.push_back(std::make_shared<SelectedScene>());
    calendar.refreshForSelectedScenes(2026, 3, 4);
    EXPECT_EQ(reloaded, (std::vector<int64_t>{0, 1}));
    EXPECT_TRUE(model.selectedScenes.empty());
    EXPECT_EQ(model.lastPrioritylayer, 0);
    reloaded.clear();
    // A tap on the trigger's time starts its scene.
    ASSERT_EQ(calendar.timeTriggerArray.size(), 1u);
    calendar.setTime(10 * 3'600'000, false);
    EXPECT_EQ(reloaded, (std::vector<int64_t>{1}));
    model.areaCellViewModels.clear();
    calendar.triggerSource = nullptr;
}

// The live output's device gone while open reaches the side menu as its notice, and its
// return redraws the menu's rows; once the assembly is gone, nobody is told.
OWN_PROCESS_TEST(AppAssembly, TheOutputsDeviceGoneReachesTheMenuAsItsNotice) {
    Platform::DispatchQueue::setMainExecutor([](Platform::DispatchQueue::Work w) { w(); });
    Assembled a;
    std::vector<std::string> shown;
    a.views.log = &shown;
    a.library->notices.outputDeviceLost("Hall");
    a.library->notices.outputDeviceBack();
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "reload",
                         "alert Device No Longer Available / Please tap 'Refresh' to see device "
                         "availability",
                         "reload"}));
    // Told after the assembly and its menu are gone (a library thread at quit): nothing hears.
    shown.clear();
    a.viewsLink.reset();
    a.app.reset();
    a.library->notices.outputDeviceLost("Hall");
    EXPECT_TRUE(shown.empty());
}

}  // namespace
