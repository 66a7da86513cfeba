#include "Shell/Views/ShellApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "../../Store/StoreTestSupport.h"
#include "../FakeShellLibrary.h"
#include "../OwnProcess.h"
#include "Canvas/Views/FixtureArrangerViewController.h"
#include "Canvas/Views/PlayWriteViewController.h"
#include "Effects/EffectEngine.h"
#include "Effects/Views/QtMatrixPainter.h"
#include "HardwareLink/PlayWriteViewModel.h"
#include "Patch/Views/PatchViewController.h"
#include "Platform/DispatchQueue.h"
#include "Presentation/Views/Presenter.h"
#include "Projects/Views/ProjectCell.h"
#include "Scenes/Views/SceneTableViewController.h"
#include "Store/ProjectManager.h"
#include "Store/StoreEntities.h"
#include "Store/TessaroFileManager.h"
#include "Store/TessaroProject.h"
#include "Tarnwick/DMXTimer.h"
#include "Tarnwick/DMXTimerProtocol.h"
#include "ViewsApp.h"
#include "Wayfernlink/WayfernManager.h"
#include "support/CloudServer/CloudServer.h"
#include "support/FullDisk.h"
#include "support/QtWaitAssert.h"

using namespace Plendra;
namespace fs = std::filesystem;

namespace {

// The program's own assembly over an empty data folder, the generic fixtures of
// the build and a library stand-in; each test runs in a process of its own.
struct App {
    StoreTest::TempFolder data;
    std::shared_ptr<ShellTest::FakeLibrary> library = std::make_shared<ShellTest::FakeLibrary>();
    std::unique_ptr<ShellApp> app;

    // `home`: the data folder, when not the test's own.
    explicit App(bool lan = true, const std::string& home = {}) {
        setenv("XDG_DATA_HOME", home.empty() ? data.file("data").c_str() : home.c_str(), 1);
        ShellViewsTest::application();
        library->lan = lan;
        app = std::make_unique<ShellApp>(QStringLiteral(QOR_BUILD_DIR "/Plendra/Resources"),
                                         MainWindow::Versions{"1.0", "1", {}},
                                         [this](AppModels&) { return library; });
    }
    std::vector<QMessageBox*> shownAlerts() const {
        std::vector<QMessageBox*> shown;
        for (auto* box : app->window()->findChildren<QMessageBox*>())
            if (box->isVisible()) shown.push_back(box);
        return shown;
    }
};

// A DMX clock listener that reads something on every tick.
class TickReader : public Tarnwick::DMXTimerProtocol {
public:
    explicit TickReader(std::function<void()> read) : m_read(std::move(read)) {}
    void onTimerStart() override {}
    void onDataChange(int64_t, int64_t, uint8_t) override {}
    void onTimerTick(double) override {
        m_read();
        ++ticks;
    }
    void onTimerStop() override {}
    std::atomic<int> ticks{0};

private:
    std::function<void()> m_read;
};

// Ticks that read the window, left running alone as after a write: the app stops them
// before the window goes, whether it quits (its termination) or is destroyed (the
// sanitizers see a tick that reads a gone window).
OWN_PROCESS_TEST(ShellApp, EndingTheAppStopsTheDMXClockBeforeTheWindowGoes) {
    for (const bool quit : {true, false}) {
        SCOPED_TRACE(quit);
        App a;
        ASSERT_TRUE(a.app->start()) << a.app->startError();
        a.app->assembly().files()->waitUntilLoaded(std::chrono::seconds(20));
        MainWindow* window = a.app->window();
        auto reader = std::make_shared<TickReader>([window] { (void)window->width(); });
        Tarnwick::DMXTimer::addDelegate(reader);
        Tarnwick::DMXTimer::startTickTimer();
        for (int i = 0; i < 500 && reader->ticks == 0; ++i) QTest::qWait(10);
        ASSERT_GT(reader->ticks, 0);
        if (quit) a.app->terminate();
        if (!quit) a.app.reset();
        const int ticks = reader->ticks;
        QTest::qWait(150);
        EXPECT_EQ(reader->ticks, ticks);
        Tarnwick::DMXTimer::removeDelegate(reader);
    }
}

// The application object goes after the shell, while the library's workers may still post
// to the main queue: once the shell is gone they post nothing to it, and a new shell's main
// queue runs on the event loop again.
OWN_PROCESS_TEST(ShellApp, OnceTheShellIsGoneWorkersPostNothingToTheApplication) {
    auto a = std::make_unique<App>();
    std::atomic<int> ran{0};
    Platform::DispatchQueue::main()->async([&] { ++ran; });
    for (int i = 0; i < 1000 && ran == 0; ++i) QTest::qWait(10);
    ASSERT_EQ(ran, 1);
    a.reset();
    std::thread([&] { Platform::DispatchQueue::main()->async([&] { ++ran; }); }).join();
    QTest::qWait(50);
    EXPECT_EQ(ran, 1);
    App again;
    Platform::DispatchQueue::main()->async([&] { ran += 10; });
    for (int i = 0; i < 1000 && ran < 10; ++i) QTest::qWait(10);
    EXPECT_GE(ran, 10);
}

// The start shows the window over the launched library; the shared engine is the
// assembly's, its matrix layers painted with Qt.
OWN_PROCESS_TEST(ShellApp, TheStartShowsTheWindowAndMatrixLayersPaintWithQt) {
    App a;
    EXPECT_FALSE(a.app->window()->isVisible());
    ASSERT_TRUE(a.app->start()) << a.app->startError();
    EXPECT_TRUE(a.app->window()->isVisible());
    EXPECT_EQ(a.library->enumerations, 1);
    EffectEngine& engine = a.app->assembly().engine();
    EXPECT_EQ(&EffectEngine::shared(), &engine);
    EXPECT_TRUE(dynamic_cast<QtMatrixPainter*>(engine.makeMatrixPainter(4, 4).get()));
    a.app->assembly().files()->waitUntilLoaded(std::chrono::seconds(20));
}

// A store file the app refuses ends the start with the cause in a window, before
// any screen: no crash, the file as it was.
OWN_PROCESS_TEST(ShellApp, ADamagedStoreIsShownInAWindowAndTheAppEnds) {
    StoreTest::TempFolder data;
    setenv("XDG_DATA_HOME", data.file("data").c_str(), 1);
    const std::string path = data.file("data") + "/Plendra/Tessaro.sqlite";
    fs::create_directories(fs::path(path).parent_path());
    {
        auto context = StoreTest::openStore(path);
        context->insert<TessaroFixture>();
        ASSERT_TRUE(context->save());
    }
    StoreTest::sql(path, "PRAGMA foreign_keys = OFF; UPDATE TessaroFixture SET area = 12345");
    const std::string sum = StoreTest::sha256(path);
    ShellViewsTest::application();
    auto library = std::make_shared<ShellTest::FakeLibrary>();
    ShellApp app(QStringLiteral(QOR_BUILD_DIR "/Plendra/Resources"),
                 MainWindow::Versions{"1.0", "1", {}}, [&](AppModels&) { return library; });
    QString text, details;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->text();
            details = box->informativeText();
            box->accept();
        }
    });
    closer.start(20);
    EXPECT_FALSE(app.start());
    EXPECT_EQ(app.window(), nullptr);
    EXPECT_EQ(text, "The store file is damaged.");
    EXPECT_TRUE(
        details.contains("broken reference: TessaroFixture 1 (area) names TessaroArea "
                         "12345, which is not in the file"))
        << details.toStdString();
    EXPECT_TRUE(details.contains(QString::fromStdString(path)));
    EXPECT_EQ(app.startError().rfind("Unresolved error The store file is damaged., {path = ", 0),
              0u)
        << app.startError();
    EXPECT_EQ(StoreTest::sha256(path), sum);
    EXPECT_EQ(library->enumerations, 0);  // nothing was launched
}

OWN_PROCESS_TEST(ShellApp, AFailedSaveIsToldOnceWhileItsAlertIsOpen) {
    App a;
    ASSERT_TRUE(a.app->start()) << a.app->startError();
    ProjectManager& pm = a.app->assembly().store();
    SaveFailures* failures = pm.saveFailures();
    ASSERT_TRUE(failures);
    failures->saveFailed("disk full");
    failures->saveFailed("disk full");
    EXPECT_EQ(a.shownAlerts().size(), 1u);
    a.app->assembly().files()->waitUntilLoaded(std::chrono::seconds(20));
}

// The quit's own save refused on a full disk: no later change would save what the designer did,
// so before the window goes an alert says so; Try Again saves again (asked again while the disk
// stays full), and once there is room the changes are in the store.
OWN_PROCESS_TEST(ShellApp, ASaveRefusedAtQuitIsToldBeforeTheWindowGoesAndTriedAgain) {
    FullDisk disk(64 << 20);
    if (!disk.mounted()) GTEST_SKIP() << disk.reason();
    App a(true, disk.path() + "/data");
    ASSERT_TRUE(a.app->start()) << a.app->startError();
    ASSERT_TRUE(a.app->assembly().files()->waitUntilLoaded(std::chrono::seconds(20)));
    ProjectManager& pm = a.app->assembly().store();
    pm.createProject("Hall");
    ASSERT_FALSE(pm.projectsInOrder().empty());
    disk.fill();
    pm.projectsInOrder().front()->setDate(12345);
    ASSERT_TRUE(pm.context().hasChanges());

    std::vector<std::string> asked;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box->objectName() != QStringLiteral("UnsavedAtQuitAlert")) return;
        asked.push_back(box->informativeText().toStdString());
        // The first answer finds the disk still full; room is made before the second.
        if (asked.size() == 2) disk.release();
        const QString choice =
            asked.size() > 2 ? QStringLiteral("Quit Without Saving") : QStringLiteral("Try Again");
        for (auto* button : box->buttons())
            if (button->text() == choice) button->click();
    });
    answer.start(20);
    // Quit as the program does: the termination runs once the event loop has ended.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, a.app.get(), &ShellApp::terminate);
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QApplication::exec();
    answer.stop();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NE(asked[0].find("The changes since the last save are lost if Plendra quits now."),
              std::string::npos)
        << asked[0];
    EXPECT_NE(asked[0].find(pm.storePath()), std::string::npos) << asked[0];
    EXPECT_FALSE(pm.context().hasChanges());
    EXPECT_TRUE(a.shownAlerts().empty());
}

// The session ending the program (SIGTERM, as at a logout), a hang-up or an interrupt quits as
// closing the window does: the termination steps run and save what was not saved yet (the
// fixtures' places on the canvas are stored by them alone), and the process is not cut short.
OWN_PROCESS_TEST(ShellApp, ASignalToEndQuitsThroughTheTerminationSteps) {
    App a;
    ASSERT_TRUE(a.app->start()) << a.app->startError();
    ASSERT_TRUE(a.app->assembly().files()->waitUntilLoaded(std::chrono::seconds(20)));
    ProjectManager& pm = a.app->assembly().store();
    pm.createProject("Hall");
    int quits = 0;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, a.app.get(), [&] {
        ++quits;
        a.app->terminate();
    });
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        pm.projectsInOrder().front()->setDate(12345 + signal);
        ASSERT_TRUE(pm.context().hasChanges());
        const int before = quits;
        bool timedOut = false;
        QTimer bound;
        bound.setSingleShot(true);
        QObject::connect(&bound, &QTimer::timeout, [&] {
            timedOut = true;
            QCoreApplication::quit();
        });
        bound.start(5000);
        QTimer::singleShot(0, [signal] { std::raise(signal); });
        QApplication::exec();
        EXPECT_FALSE(timedOut);
        EXPECT_EQ(quits, before + 1);
        EXPECT_FALSE(pm.context().hasChanges());
    }
}

// A fixture library file an import could not write is told in the window with the store's text.
OWN_PROCESS_TEST(ShellApp, AFileNotStoredIsToldInTheWindowWithItsText) {
    App a;
    ASSERT_TRUE(a.app->start()) << a.app->startError();
    SaveFailures* failures = a.app->assembly().store().saveFailures();
    ASSERT_TRUE(failures);
    const std::string text =
        "The fixture type RGBW could not be stored: cannot write "
        "/docs/FYXLibrary/RGBW.fyx2: No space left on device";
    failures->fileNotStored(text);
    const auto shown = a.shownAlerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->objectName(), QStringLiteral("FileNotStoredAlert"));
    EXPECT_EQ(shown[0]->informativeText().toStdString(), text);
    a.app->assembly().files()->waitUntilLoaded(std::chrono::seconds(20));
}

// The overlay the launch shows goes once the fixture libraries are in.
OWN_PROCESS_TEST(ShellApp, TheLoadingOverlayGoesOnceTheFixtureLibrariesAreIn) {
    App a;
    ASSERT_TRUE(a.app->start()) << a.app->startError();
    auto* overlay = a.app->window()->findChild<QWidget*>(QStringLiteral("LoadingOverlay"));
    ASSERT_TRUE(overlay);
    EXPECT_FALSE(overlay->isHidden());
    ASSERT_TRUE(a.app->assembly().files()->waitUntilLoaded(std::chrono::seconds(20)));
    WAIT_ASSERT_WITH_TIMEOUT(overlay->isHidden(), 10000);
}

// The network refresh runs off the main thread, held here as a slow network holds it: the
// window is up before it ends, and the local network alert comes after it, only without one.
OWN_PROCESS_TEST(ShellApp,
                 TheWindowShowsBeforeTheNetworkRefreshEndsAndTheAlertOnlyWithoutANetwork) {
    // One data folder for both starts: the library folder the process's file manager reads
    // stays there.
    StoreTest::TempFolder home;
    for (const bool lan : {true, false}) {
        SCOPED_TRACE(lan);
        App a(lan, home.file("data"));
        std::atomic<bool> entered{false}, release{false};
        a.library->onRefresh = [&] {
            entered = true;
            for (int i = 0; i < 4000 && !release; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        };
        EXPECT_TRUE(a.shownAlerts().empty());  // not while the window is being made
        ASSERT_TRUE(a.app->start()) << a.app->startError();
        EXPECT_TRUE(a.app->window()->isVisible());
        EXPECT_TRUE(QTest::qWaitFor([&] { return entered.load(); }, 5000));
        QApplication::processEvents();
        EXPECT_EQ(a.library->refreshes, 0);
        EXPECT_TRUE(a.shownAlerts().empty());
        release = true;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return a.library->refreshes == 1 && a.shownAlerts().size() == (lan ? 0u : 1u); },
            5000));
        QTest::qWait(50);
        EXPECT_EQ(a.shownAlerts().size(), lan ? 0u : 1u);
        for (auto* box : a.shownAlerts()) box->close();
        QApplication::processEvents();
        a.app->assembly().files()->waitUntilLoaded(std::chrono::seconds(20));
    }
}

// The first start, as the program runs it: default fixture types installed, a
// project opened onto the canvas with live output running, the patch screen and the
// calendar reached from their buttons, then back to the project list.
OWN_PROCESS_TEST(ShellApp, AFirstStartOpensAProjectWithLiveOutputAndReachesPatchAndCalendar) {
    App a;
    ASSERT_TRUE(a.app->start()) << a.app->startError();
    auto files = a.app->assembly().files();
    ASSERT_TRUE(files->waitUntilLoaded(std::chrono::seconds(20)));
    for (const auto& name : TessaroFileManager::defaultLibraryFileNames())
        EXPECT_TRUE(fs::is_regular_file(files->libraryFilePath(name))) << name;
    EXPECT_EQ(files->fyxLibraries().size(), TessaroFileManager::defaultLibraryFileNames().size());

    ProjectManager& pm = a.app->assembly().store();
    pm.createProject("Hall");
    pm.projectPosition = 0;
    Presenter* presenter = a.app->window()->presenter();
    EXPECT_FALSE(Tarnwick::DMXTimer::isStart());
    auto* canvas = dynamic_cast<FixtureArrangerViewController*>(
        presenter->perform(QStringLiteral("FixtureArrangerSegue"), nullptr));
    ASSERT_TRUE(canvas);
    // Live output is set before the project opens, so the DMX clock runs with the canvas.
    EXPECT_TRUE(Tarnwick::DMXTimer::isStart());
    EXPECT_EQ(canvas->areaTitleLabel->text(), QStringLiteral("Hall"));

    // The patch button waits for a selection, then opens the patch screen.
    EXPECT_FALSE(canvas->patchButton->isEnabled());
    canvas->canvas->touch.selectionChanged(true);
    ASSERT_TRUE(canvas->patchButton->isEnabled());
    canvas->patchButton->click();
    EXPECT_TRUE(qobject_cast<PatchViewController*>(a.app->window()->navigation()->top()));
    presenter->unwind();
    EXPECT_EQ(a.app->window()->navigation()->top(), canvas);

    // The design screen's scene button lists the area's scenes; choosing one closes it.
    MenuViewModel& menu = a.app->menu();
    menu.select(0, 2);
    ASSERT_TRUE(canvas->sceneSelector->isVisibleTo(canvas));
    canvas->sceneSelector->click();
    ASSERT_TRUE(presenter->presented());
    auto* scenes = presenter->presented()->findChild<SceneTableViewController*>();
    ASSERT_TRUE(scenes);
    ASSERT_GE(scenes->count(), 1);
    scenes->chooseRow(0);
    QApplication::processEvents();
    EXPECT_FALSE(presenter->presented());

    // Play and write from the menu, then the calendar from its button.
    menu.select(0, 3);
    auto* playWrite = canvas->playAndWriteContainer->findChild<PlayWriteViewController*>();
    ASSERT_TRUE(playWrite);
    ASSERT_TRUE(canvas->calendarButton->isVisibleTo(canvas));
    EXPECT_FALSE(playWrite->calendarContainerView->isVisibleTo(playWrite));
    canvas->calendarButton->click();
    EXPECT_TRUE(playWrite->calendarContainerView->isVisibleTo(playWrite));
    canvas->calendarButton->click();
    EXPECT_FALSE(playWrite->calendarContainerView->isVisibleTo(playWrite));

    // "My Projects" leaves the canvas and dates the project.
    pm.currentProject->setDate(10);
    menu.select(0, 0);
    QApplication::processEvents();
    EXPECT_EQ(a.app->window()->navigation()->count(), 1);
    ASSERT_FALSE(pm.projectsInOrder().empty());
    EXPECT_GT(pm.projectsInOrder().front()->date().value_or(0), 10);

    // Its card, tapped, opens it again.
    ProjectCell* card = nullptr;
    for (auto* c : a.app->window()->projectList()->findChildren<ProjectCell*>())
        if (c->isVisibleTo(a.app->window()) && c->accessibleName() == QStringLiteral("Hall"))
            card = c;
    ASSERT_TRUE(card);
    EXPECT_EQ(card->objectName(), QStringLiteral("projectCard"));
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(100, 150));
    auto* reopened =
        dynamic_cast<FixtureArrangerViewController*>(a.app->window()->navigation()->top());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->areaTitleLabel->text(), QStringLiteral("Hall"));
    // Quitting stops the DMX clock with the rest of the termination steps.
    a.app->terminate();
    EXPECT_FALSE(Tarnwick::DMXTimer::isStart());
}

// A device whose open is seen, and held while asked.
struct HeldDevice : ShellTest::FakeDevice {
    using FakeDevice::FakeDevice;
    bool open() override {
        opening = true;
        // Bounded: a test that never lets it go fails on its own checks, it does not hang.
        for (int i = 0; hold && i < 2000; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return FakeDevice::open();
    }
    std::atomic<bool> opening{false}, hold{false};
};

// The cloud server sends headers then silence, or a byte a second: each request it took holds
// a worker for seconds. While the cloud's requests hold every worker they have, a tapped
// device opens at once, Refresh searches at once, and the quit does not wait for a device
// still opening.
OWN_PROCESS_TEST(ShellApp, DevicesOpenAndRefreshWhileTheCloudsRequestsStall) {
    CloudTest::TestCertificates certificates;
    CloudTest::CloudServer server{certificates.cert, certificates.key};
    setenv("WAYFERNLINK_ACCOUNT_SERVER", server.base().c_str(), 1);
    setenv("WAYFERNLINK_API_SERVER", server.base().c_str(), 1);
    setenv("WAYFERNLINK_CA_FILE", certificates.ca.c_str(), 1);
    App a;
    ASSERT_TRUE(a.app->start()) << a.app->startError();
    a.app->assembly().files()->waitUntilLoaded(std::chrono::seconds(20));
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.library->refreshes == 1; }, 5000));
    auto hall = std::make_shared<HeldDevice>("Hall");
    auto stage = std::make_shared<HeldDevice>("Stage");
    a.library->found = {hall, stage};
    a.library->listed = {hall, stage};
    auto cloud = Wayfernlink::WayfernManager::instance();
    const size_t workers = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
    for (const char* mode : {"stall-body", "trickle"}) {
        server.setMode(mode);
        const size_t before = server.requests().size();
        for (size_t i = 0; i < workers / 2 + 1; ++i)
            cloud->getListOfFiles("token", "fyx", [](auto&&...) {});
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() > before; }, 5000))
            << mode;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() >= workers; }, 5000));

    constexpr int kBoundMs = 1500;
    MenuViewModel& menu = a.app->assembly().menu();
    menu.select(1, 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return hall->isOpen(); }, kBoundMs));
    const int refreshes = a.library->refreshes, enumerations = a.library->enumerations;
    EXPECT_TRUE(menu.select(1, 1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return a.library->enumerations > enumerations; }, kBoundMs));
    EXPECT_GT(a.library->refreshes, refreshes);

    // The quit while Stage opens.
    a.library->listed = {hall, stage};
    stage->hold = true;
    menu.select(1, 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stage->opening.load(); }, kBoundMs));
    const auto quit = std::chrono::steady_clock::now();
    a.app->terminate();
    a.app.reset();
    // Stage holds its open 10 s: an end that waited for it takes that long.
    EXPECT_LT(std::chrono::steady_clock::now() - quit, std::chrono::seconds(5));
    stage->hold = false;
}

}  // namespace

// The live output's device gone while the designer works (told on a library thread): the
// window shows the side menu's notice.
OWN_PROCESS_TEST(ShellApp, TheOutputsDeviceGoneIsShownInTheWindow) {
    App a;
    ASSERT_TRUE(a.app->start()) << a.app->startError();
    std::thread library([&] { a.library->notices.outputDeviceLost("Hall"); });
    library.join();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !a.shownAlerts().empty(); }, 2000));
    const auto shown = a.shownAlerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->text().toStdString(), "Device No Longer Available");
    EXPECT_EQ(shown[0]->informativeText().toStdString(),
              "Please tap 'Refresh' to see device availability");
    shown[0]->close();
    QApplication::processEvents();
    a.app->assembly().files()->waitUntilLoaded(std::chrono::seconds(20));
}

// The return to the front: out of Hidden or Suspended, straight to Active or through Inactive
// (an unhidden app passes it), or the window shown again after it was minimized, the networks
// are read again once; a window that only took the focus back, out of Inactive, has not been
// away.
OWN_PROCESS_TEST(ShellApp, TheReturnToTheFrontRefreshesTheNetworksOnceWhicheverWayItComes) {
    App a;
    ASSERT_TRUE(a.app->start()) << a.app->startError();
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.library->refreshes == 1; }, 5000));
    using S = Qt::ApplicationState;
    const struct {
        std::vector<S> states;
        int returns;
    } cases[] = {
        {{S::ApplicationInactive, S::ApplicationActive}, 0},
        {{S::ApplicationInactive, S::ApplicationHidden, S::ApplicationInactive,
          S::ApplicationActive},
         1},
        {{S::ApplicationSuspended, S::ApplicationActive}, 1},
        {{S::ApplicationInactive, S::ApplicationSuspended, S::ApplicationInactive,
          S::ApplicationActive, S::ApplicationInactive, S::ApplicationActive},
         1},
    };
    int expected = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.returns);
        for (const S state : c.states) Q_EMIT qApp->applicationStateChanged(state);
        expected += c.returns;
        EXPECT_TRUE(QTest::qWaitFor([&] { return a.library->refreshes >= expected; }, 3000));
        EXPECT_EQ(a.library->refreshes, expected);
    }
    // The desktop tells none of those states: its window minimized is away, shown again back.
    a.app->window()->showMinimized();
    Q_EMIT qApp->applicationStateChanged(S::ApplicationInactive);
    QApplication::processEvents();
    EXPECT_EQ(a.library->refreshes, expected);
    a.app->window()->showNormal();
    Q_EMIT qApp->applicationStateChanged(S::ApplicationActive);
    ++expected;
    EXPECT_TRUE(QTest::qWaitFor([&] { return a.library->refreshes >= expected; }, 3000));
    EXPECT_EQ(a.library->refreshes, expected);
    a.app->assembly().files()->waitUntilLoaded(std::chrono::seconds(20));
}
