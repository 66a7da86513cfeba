/*
 * Shows the shell's widgets on a running Qt application and checks what a user would meet:
 * geometry, pixels, icons, alerts and the outside program that gets started. The menu tests put a
 * MenuViewController on a MenuViewModel whose library, services and views are fakes and whose work
 * runs inline, so a call's effect can be checked on the next line. The firmware tests go through
 * the event loop instead: they install the main executor, press an alert's button or call
 * openCompanionApp, then poll for an alert, for the loading overlay to go, or for the file a stub
 * script wrote.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTranslator>

#include "../FakeMenuServices.h"
#include "../FakeMenuViews.h"
#include "../FakeShellLibrary.h"
#include "../LoopbackHttp.h"
#include "../RunCommand.h"
#include "Ground/LocalizedTexts.h"
#include "Platform/DispatchQueue.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Presentation/Views/Presenter.h"
#include "Shell/Views/FirmwareUpdateHelper.h"
#include "Shell/Views/MainWindow.h"
#include "Shell/Views/MenuNavigationCell.h"
#include "Shell/Views/MenuViewController.h"
#include "Shell/Views/QtShell.h"
#include "Shell/Views/ShellScreens.h"
#include "Shell/Views/SlideContainerController.h"
#include "ViewsApp.h"
#include "support/ProcessResources.h"
#include "support/QtWaitAssert.h"
#include "support/TestAppModels.h"

using namespace Plendra;

// Fontconfig keeps its caches until exit; only those are not reported.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {
struct Views : ::testing::Test {
    // Qt aborts when a QWidget is made without a QApplication, so the application is asked for
    // before each test body.
    void SetUp() override { ShellViewsTest::application(); }
};

// The side menu over a fake library listing `listed`, its work run at once.
struct MenuOnFakes {
    explicit MenuOnFakes(std::vector<std::shared_ptr<ShellDevice>> listed)
        : library(listing(std::move(listed))) {}
    // Static because it runs in the initializer list, before the other members exist. The list is
    // filled here so that the model and the view are built over a library that already has its
    // devices.
    static std::shared_ptr<ShellTest::FakeLibrary> listing(
        std::vector<std::shared_ptr<ShellDevice>> listed) {
        auto library = std::make_shared<ShellTest::FakeLibrary>();
        library->listed = std::move(listed);
        return library;
    }
    std::shared_ptr<ShellTest::FakeLibrary> library;
    ShellTest::FakeMenuServices services;
    ShellTest::FakeMenuViews views;
    // Both executors call the work on the spot, so no event loop turn is needed between an action
    // on the model and its result. The member order matters: library and services come before the
    // model that is given them, and the view comes last so that it is destroyed first.
    MenuViewModel model{library, services, [](std::function<void()> w) { w(); },
                        [](std::function<void()> w) { w(); }};
    // Kept as a member so the registration lasts as long as the fixture. Declared after the views
    // and the model, it is destroyed before either of them.
    const ListenerSlot<MenuViews>::Registration viewsLink{model.attach(views)};
    Presenter presenter{nullptr, nullptr};
    MenuViewController view{model, presenter, Idiom::Tablet, {}};
};
}  // namespace

// The menu is laid over the content: opening it moves the menu only, and the content keeps its
// full 1024 by 700.
TEST_F(Views, SideMenuSlidesOverTheContentWithoutShrinkingIt) {
    SlideContainerController container;
    container.resize(1024, 700);
    auto* content = new QWidget;
    auto* menu = new QWidget;
    container.setMainContent(content);
    container.setLeftMenu(menu, 320);
    container.show();
    // Closed, the 320 wide menu lies wholly to the left of the container; one pixel of slack is
    // allowed.
    EXPECT_LE(menu->x(), -320 + 1);
    container.openMenu();
    // The slide takes time, so the end position is waited for rather than read at once.
    WAIT_ASSERT_EQ_WITH_TIMEOUT(menu->x(), 0, 10000);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(content->geometry(), QRect(0, 0, 1024, 700));
    container.closeMenu();
    // Closing must end with the menu hidden, not merely moved out of view.
    WAIT_ASSERT_WITH_TIMEOUT(!menu->isVisible(), 10000);
}

// The window installs no screen; the shell's one list installs every screen on the window's
// presenter, the phone's own lists on the phone only.
TEST_F(Views, TheShellsListInstallsEveryScreenOnTheWindowsPresenter) {
    StoreTest::TempFolder dir;
    setenv("XDG_DATA_HOME", dir.path.c_str(), 1);  // before the shared store is first made
    auto library = std::make_shared<ShellTest::FakeLibrary>();
    auto inline_ = [](std::function<void()> w) { w(); };
    ShellTest::FakeMenuServices services;
    MenuViewModel menu(library, services, inline_, inline_);
    const char* const every[] = {"FixtureArrangerSegue",
                                 "AdvancedColorSegue",
                                 "AddFixtureSegue",
                                 "SelectFixtureModeSegue",
                                 "EditFixtureSegue",
                                 "FixturePropertyViewSegue",
                                 "MatrixArrangementPropertySegue",
                                 "MultipleChannelTypePopUpSegue",
                                 "PatchSelectionSegue",
                                 "UniverseSelectionSegue",
                                 "SceneSettingSegue",
                                 "SceneSelectionSegue",
                                 "SceneSelectionPhone",
                                 "SceneAreaSegue",
                                 "AreaSelectionPhone",
                                 "EditScenePopoverSegue",
                                 "CalendarTriggeringSegue",
                                 "EditCalendarTriggerSegue",
                                 "SelectYearCalendarSegue",
                                 "SelectColorSegue",
                                 "SingleChannelSliderSegue",
                                 "EffectSelectionSegue",
                                 "PatchSegue",
                                 "InfoDeviceSegue",
                                 "WritingProgressionSegue",
                                 "PlayWriteSelectAreaSegue"};
    const char* const phoneOnly[] = {"AreaSelectorSegue", "LayerSelectorSegue"};
    for (const Idiom idiom : {Idiom::Tablet, Idiom::Phone}) {
        SCOPED_TRACE(idiom == Idiom::Phone ? "phone" : "tablet");
        ShellSettings settings;
        settings.idiom = idiom;
        MainWindow window(menu, settings, {},
                          [](Presenter&, std::function<void()>) { return new QLabel("projects"); });
        Presenter& presenter = *window.presenter();
        // Checked before the screens exist. If the window had installed a name itself, the same
        // check after the screens are made would pass without proving anything about them.
        for (const char* name : every)
            EXPECT_FALSE(presenter.hasSegue(QString::fromLatin1(name))) << name;
        const ShellScreens screens(window, menu, PlendraTest::appModels(), idiom);
        for (const char* name : every)
            EXPECT_TRUE(presenter.hasSegue(QString::fromLatin1(name))) << name;
        // Comparing with the idiom covers both directions: the names must be there on the phone
        // and must be absent on the tablet.
        for (const char* name : phoneOnly)
            EXPECT_EQ(presenter.hasSegue(QString::fromLatin1(name)), idiom == Idiom::Phone) << name;
        EXPECT_EQ(screens.canvas(), nullptr) << "no project open";
    }
}

// Rendered pixels are compared rather than properties, so a style that is set but not painted
// fails too.
TEST_F(Views, OpenDeviceRowIsGreyWithAGreenDot) {
    auto device = std::make_shared<ShellTest::FakeDevice>("Parvo");
    device->opened = true;
    MenuOnFakes menu({device, std::make_shared<ShellTest::FakeDevice>("Other")});
    MenuViewController& view = menu.view;
    view.resize(320, 700);
    view.show();
    // Six rows stand without any device, as the search test shows once its list is emptied, so two
    // devices make 8.
    ASSERT_EQ(view.menuTableView->rowCount(), 8);
    EXPECT_EQ(view.menuTableView->rowHeight(6), 60);
    MenuNavigationCell* open = view.cell(1, 2);
    ASSERT_NE(open, nullptr);
    // Lets the event loop deliver the show and layout events before the row is grabbed.
    QTest::qWait(20);
    const QImage image = open->grab().toImage();
    // A point near the corner shows the row's background, clear of its text and icons. The
    // coordinates are used directly as image pixels, which holds at a device pixel ratio of 1.
    EXPECT_EQ(QColor(image.pixel(3, 3)), QColor(51, 51, 51));
    const QPoint dot = open->deviceConnected->geometry().center();
    EXPECT_EQ(QColor(image.pixel(dot)), QColor(65, 191, 27));
    // The second device was not marked opened, so its row must stay white; this rules out a grey
    // painted on every device row.
    EXPECT_EQ(QColor(view.cell(1, 3)->grab().toImage().pixel(3, 3)), QColor(Qt::white));
}

// A search's redraw shows its emptied list and keeps the Refresh row spinning.
TEST_F(Views, ARedrawDuringASearchKeepsTheRefreshSpinner) {
    MenuOnFakes menu({std::make_shared<ShellTest::FakeDevice>("Parvo")});
    MenuViewController& view = menu.view;
    ASSERT_EQ(view.menuTableView->rowCount(), 7);
    // The table's own signal is emitted in place of a mouse click, which works without showing the
    // view. tableRow turns section 1, row 1, the Refresh row, into the table's single row number.
    emit view.menuTableView->cellClicked(view.tableRow(1, 1), 0);
    view.reload();  // as the window does for the model's reload
    // The search has emptied the list, so the one device row is gone: 7 rows become 6.
    EXPECT_EQ(view.menuTableView->rowCount(), 6);
    // isHidden is asked because the view is never shown: isVisible would be false for every child
    // here, whereas isHidden tells whether the spinner itself was hidden.
    EXPECT_FALSE(view.cell(1, 1)->connectionActivityIndicator->isHidden());
    // The end of the search is reported by hand, so the state during the search can be checked for
    // as long as needed before it.
    menu.model.onEndEnumerate();
    view.reload();
    EXPECT_TRUE(view.cell(1, 1)->connectionActivityIndicator->isHidden());
}

TEST_F(Views, MenuRowsAndTheTipsSwitchShowTheirPictures) {
    MenuOnFakes menu({std::make_shared<ShellTest::FakeDevice>("Parvo")});
    MenuViewController& view = menu.view;
    for (int row = 0; row < 4; ++row)
        EXPECT_FALSE(view.cell(0, row)->titleIcon->pixmap().isNull()) << row;
    EXPECT_FALSE(view.cell(1, 1)->titleIcon->pixmap().isNull());  // Refresh
    EXPECT_TRUE(view.cell(1, 2)->titleIcon->pixmap().isNull());   // a device: no image
    // Two rows with the same picture would pass the null checks above, so the images are also
    // compared with each other.
    EXPECT_NE(view.cell(0, 0)->titleIcon->pixmap().toImage(),
              view.cell(0, 1)->titleIcon->pixmap().toImage());
    const QImage before = view.showTipsButton->icon().pixmap(24, 24).toImage();
    EXPECT_FALSE(before.isNull());
    EXPECT_FALSE(view.showTipsButton->text().isEmpty());
    // One click must change the picture and a second must bring back exactly the first, which also
    // leaves the setting as the test found it.
    view.showTipsButton->click();
    EXPECT_NE(view.showTipsButton->icon().pixmap(24, 24).toImage(), before);
    view.showTipsButton->click();
    EXPECT_EQ(view.showTipsButton->icon().pixmap(24, 24).toImage(), before);
}

// The lookup has to respect case: a translation for "Ok" alone must not be taken for "OK", which
// then comes back as its own source text.
TEST_F(Views, AnOkOnlyTranslationLeavesTheUpperCaseOK) {
    // The process id keeps test processes that run side by side out of each other's folder.
    const QString dir = QDir::tempPath() + "/plendra-ts-" + QString::number(getpid());
    QDir().mkpath(dir);
    QFile ts(dir + "/ok.ts");
    ASSERT_TRUE(ts.open(QIODevice::WriteOnly));
    ts.write(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><!DOCTYPE TS><TS version=\"2.1\" "
        "language=\"de\"><context><name>Plendra</name><message><source>Ok</source>"
        "<translation>Gut</translation></message></context></TS>");
    // Closing flushes the buffered text; lrelease, a separate process, would otherwise read an
    // incomplete file.
    ts.close();
    const std::string lrelease =
        QFile::exists("/usr/lib/qt6/bin/lrelease") ? "/usr/lib/qt6/bin/lrelease" : "lrelease";
    // The command's output is not looked at. If lrelease is missing or fails there is no ok.qm,
    // and the load below stops the test.
    ShellTest::runCommand(lrelease + " -silent " + (dir + "/ok.ts").toStdString() + " -qm " +
                          (dir + "/ok.qm").toStdString());
    QTranslator translator;
    ASSERT_TRUE(translator.load(dir + "/ok.qm"));
    QCoreApplication::installTranslator(&translator);
    QtShell::installTranslator();
    EXPECT_EQ(lookUpText("Ok"), "Gut");
    EXPECT_EQ(lookUpText("OK"), "OK");
    // The translator and the text hook are global to the process, so both are taken away before
    // the next test looks up a text.
    QCoreApplication::removeTranslator(&translator);
    setTextTranslator(nullptr);
    QDir(dir).removeRecursively();
}

namespace {

// A folder of stand-in desktop programs, put first on the path for the test's life.
struct DesktopStubs {
    QString dir = QDir::tempPath() + "/plendra-desktop-" + QString::number(getpid());
    // Member initializers run before the constructor's body, so this holds the PATH as it was
    // before the stub folder was put in front. The destructor puts it back.
    QByteArray path = qgetenv("PATH");
    DesktopStubs() {
        QDir().mkpath(dir);
        // The old path stays behind the stub folder, so programs without a stub are still found.
        qputenv("PATH", (dir + ":" + path).toUtf8());
        qputenv("BROWSER", (dir + "/browser").toUtf8());
        add("browser", "echo \"$1\" > " + dir + "/browsed");
        // Whichever opener the platform picks, a web page lands in the same record.
        add("xdg-open", "case \"$1\" in http*) echo \"$1\" > " + dir +
                            "/browsed;; *) echo \"$1\" > " + dir + "/launched;; esac");
    }
    ~DesktopStubs() {
        qputenv("PATH", path);
        qunsetenv("BROWSER");
        QDir(dir).removeRecursively();
    }
    // A void function, as ASSERT_TRUE needs, so the constructor can use it indirectly. A failed
    // assertion leaves only this function, not the calling test. Adding a name again overwrites
    // the script.
    void add(const QString& name, const QString& body) const {
        QFile stub(dir + "/" + name);
        ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
        stub.write(("#!/bin/sh\n" + body + "\n").toUtf8());
        stub.close();
        // The execute bit is what lets the path search pick the stub; without it the search would
        // go on to a real program of that name.
        stub.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner);
    }
    // What a stub wrote to its file, waiting for it up to 5 s.
    QString written(const QString& name, int waitMs = 5000) const {
        QFile file(dir + "/" + name);
        // Polls every 50 ms, so 5000 means up to 100 rounds and 0 means a single look without
        // waiting. qWait keeps the event loop turning, which the code under test needs to get as
        // far as starting the program.
        for (int i = 0; i < waitMs / 50 && !file.exists(); ++i) QTest::qWait(50);
        // No file means the stub was never run. The null string returned compares equal to "",
        // which is how the tests state that nothing was opened.
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll().trimmed());
    }
};

// A message box with a parent is still a window of its own, so the top-level widgets include it.
// Boxes that are closed but not yet deleted are passed over by the visibility check.
QMessageBox* visibleAlert() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
    return nullptr;
}

// Returns as soon as a box is visible, or null when the time runs out, so callers can use it both
// to wait for an alert and to show that none came.
QMessageBox* waitForAlert(int waitMs = 4000) {
    for (int i = 0; i < waitMs / 50 && !visibleAlert(); ++i) QTest::qWait(50);
    return visibleAlert();
}

// Null when no button has exactly this text; callers assert on it before clicking.
QPushButton* alertButton(QMessageBox* box, const QString& text) {
    for (auto* b : box->buttons())
        if (b->text() == text) return qobject_cast<QPushButton*>(b);
    return nullptr;
}

}  // namespace

// Through the side menu's window at both sizes: "No" leaves the device and shows nothing
// more; "Yes" with the companion app's scheme known to the desktop launches it, closes the
// device the library holds and takes the busy view down, with no page and no alert.
TEST_F(Views, FirmwareTooOldAlertOnTheMenusWindowLaunchesTheCompanionApp) {
    QtShell::installMainExecutor();
    const DesktopStubs stubs;
    // The third argument is the scheme type being asked about. For this one the stub prints a
    // desktop file's name, meaning a handler exists; for anything else it prints nothing and exits
    // with 1.
    stubs.add("xdg-mime",
              "[ \"$3\" = x-scheme-handler/fettleworksios ] && echo fettleworks.desktop");
    const struct {
        Idiom idiom;
        QSize size;
    } sizes[] = {{Idiom::Tablet, {1280, 800}}, {Idiom::Phone, {390, 844}}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.size.width());
        // Without this the second size would find the first size's record and pass without a
        // launch.
        QFile::remove(stubs.dir + "/launched");
        auto library = std::make_shared<ShellTest::FakeLibrary>();
        auto device = std::make_shared<ShellTest::FakeDevice>("Parvo");
        device->opened = true;
        library->listed = {device};
        library->current = device;
        auto inline_ = [](std::function<void()> w) { w(); };
        ShellTest::FakeMenuServices services;
        ShellTest::FakeMenuViews views;
        MenuViewModel model(library, services, inline_, inline_);
        const auto viewsLink = model.attach(views);
        Presenter presenter(nullptr, nullptr);
        QWidget window;
        window.resize(s.size);
        // The window owns the menu. Being declared after the model and the presenter, the window
        // is destroyed first and takes the menu with it while both still exist.
        auto* menu = new MenuViewController(model, presenter, s.idiom,
                                            QStringLiteral("https://192.0.2.7/app"), &window);
        window.show();

        menu->showFirmwareTooOld(device);
        QMessageBox* box = waitForAlert();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->parentWidget(), &window);
        EXPECT_EQ(box->text(), "Firmware Too Old");
        EXPECT_TRUE(box->informativeText().contains("launch / download Fettleworks now?"));
        ASSERT_TRUE(alertButton(box, "No") && alertButton(box, "Yes"));
        alertButton(box, "No")->click();
        // Gives queued work a chance to run, so an alert that came slightly late would be caught.
        QTest::qWait(50);
        EXPECT_FALSE(visibleAlert()) << "nothing more";
        EXPECT_EQ(device->closes, 0);

        menu->showFirmwareTooOld(device);
        box = waitForAlert();
        ASSERT_TRUE(box);
        alertButton(box, "Yes")->click();
        // Checked with no event loop turn after the click, so the overlay has to be up by the time
        // the click returns.
        EXPECT_TRUE(FirmwareUpdateHelper::loadingOverlay(&window)) << "busy while launching";
        EXPECT_EQ(stubs.written("launched"), "FettleworksiOS://");
        WAIT_ASSERT_WITH_TIMEOUT(!FirmwareUpdateHelper::loadingOverlay(&window), 10000);
        EXPECT_EQ(device->closes, 1);
        EXPECT_FALSE(device->opened);
        QTest::qWait(200);
        EXPECT_FALSE(visibleAlert());
        // A wait of 0 is enough here: the launch has been recorded and the loop has run on since,
        // so a page would have left its record by now.
        EXPECT_EQ(stubs.written("browsed", 0), "") << "no page when the app opened";
    }
}

// Without the companion app: the page only with internet and a page set, else the
// "Network Connection" alert; the device is closed in every case. The desktop's opener
// answers "not opened" for a scheme it has no handler for, or without xdg-mime.
TEST_F(Views, WithoutTheCompanionAppYesOpensItsPageOnlyWithInternet) {
    QtShell::installMainExecutor();
    const DesktopStubs stubs;
    ShellTest::AnsweringServer server;
    ASSERT_TRUE(server.waitUntilAnswering());
    ShellTest::LoopbackPort silent(true);
    const InternetProbe unanswered("127.0.0.1", std::to_string(silent.port));
    // Each row changes one reason for the outcome. Only the last has both a reachable probe and an
    // http page, so only it expects a page. The third is reachable and has a page text, but one
    // with an app's scheme, so it must end in the alert like the others.
    const struct {
        const char* name;
        const char* xdgMime;  // nullptr: none on the path
        bool reachable;
        QString page;
        bool browsed;
    } cases[] = {
        {"no internet", nullptr, false, "http://192.0.2.7/companion", false},
        {"no page set", "exit 0", true, "", false},
        {"not a web page", "exit 1", true, "FettleworksiOS://", false},
        {"the page", nullptr, true, "http://192.0.2.7/companion", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(stubs.dir + "/browsed");
        // The stub of the previous case must not answer for this one; a null xdgMime means that
        // none is added back.
        QFile::remove(stubs.dir + "/xdg-mime");
        if (c.xdgMime) stubs.add("xdg-mime", c.xdgMime);
        QWidget root;
        root.resize(390, 844);
        root.show();
        int closed = 0;
        const auto start = std::chrono::steady_clock::now();
        FirmwareUpdateHelper::openCompanionApp(
            &root, {.closeCurrentDevice = [&] { ++closed; },
                    .storePage = c.page,
                    .probe = c.reachable ? server.probe() : unanswered});
        // Well under the probe's bound: the launch and the probe run beside the screen.
        EXPECT_LT(std::chrono::steady_clock::now() - start, InternetProbe::kBound / 2)
            << "the screen never waits";
        // Where the page is expected, the 1.5 s are spent showing that no alert comes. In the
        // other cases 5 s is only the upper limit, since the wait ends with the alert.
        QMessageBox* alert = waitForAlert(c.browsed ? 1500 : 5000);
        // Exactly one close, whichever way the case ended.
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(FirmwareUpdateHelper::loadingOverlay(&root));
        EXPECT_EQ(stubs.written("browsed", c.browsed ? 5000 : 0),
                  c.browsed ? "http://192.0.2.7/companion" : "");
        ASSERT_EQ(alert != nullptr, !c.browsed);
        if (alert) {
            EXPECT_EQ(alert->text(), "Network Connection");
            EXPECT_EQ(alert->informativeText(),
                      "Please connect to the internet to download Fettleworks");
            // A box left open would be found by the next case's waitForAlert and taken for its
            // own.
            alert->close();
        }
    }
    EXPECT_EQ(FirmwareUpdateHelper::showFirmwareTooOldAlert(nullptr, {.closeCurrentDevice = [] {}}),
              nullptr)
        << "no window: nothing shown";
}

// The firmware alert's Yes, again and again with the companion app and its page both away,
// leaves no process, descriptor, thread or widget behind once a first round has made what
// is kept.
TEST_F(Views, TheFirmwareAlertsYesAgainAndAgainLeavesNothingBehind) {
    // With no handler for the scheme and no page set, each round takes the longest way, through
    // launch, probe and alert, so whatever any of these leaves behind adds up.
    QtShell::installMainExecutor();
    const DesktopStubs stubs;
    stubs.add("xdg-mime", "exit 1");
    ShellTest::AnsweringServer server;
    ASSERT_TRUE(server.waitUntilAnswering());
    QWidget root;
    root.resize(390, 844);
    root.show();
    ProcessResources level;
    qsizetype widgets = 0;
    for (int round = 0; round < 8; ++round) {
        FirmwareUpdateHelper::openCompanionApp(
            &root, {.closeCurrentDevice = [] {}, .storePage = {}, .probe = server.probe()});
        QMessageBox* alert = waitForAlert(5000);
        ASSERT_TRUE(alert) << round;
        alert->close();
        QTest::qWait(20);
        // Objects given to deleteLater are destroyed now, so widgets merely awaiting deletion are
        // not counted as left behind.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Rounds 0 and 1 may create things that are kept for good, such as worker threads. The
        // level is taken at the end of round 1, and rounds 2 to 7 are measured against it.
        if (round == 1) {
            level = ProcessResources::now();
            widgets = QApplication::allWidgets().size();
        }
        if (round <= 1) continue;
        // The callback is the pause used while settling, so threads and processes on their way out
        // have time to end; an empty text means nothing grew.
        EXPECT_EQ(ProcessResources::grownAfterSettling(level, [] { QTest::qWait(50); }), "")
            << round;
        EXPECT_LE(QApplication::allWidgets().size(), widgets) << round;
    }
}

// The window gone before the launch answers: the device is closed all the same, and nothing
// is shown over a window that is no more.
TEST_F(Views, AWindowGoneBeforeTheLaunchAnswersShowsNothing) {
    QtShell::installMainExecutor();
    std::function<void(bool)> answer;
    int closed = 0;
    auto root = std::make_unique<QWidget>();
    // The replaced opener keeps the completion callback without calling it, which holds the launch
    // open until the test decides to answer.
    FirmwareUpdateHelper::openCompanionApp(
        root.get(),
        {.closeCurrentDevice = [&] { ++closed; },
         .storePage = QStringLiteral("http://192.0.2.7/companion"),
         .probe = InternetProbe("", ""),
         .openApplicationUrl = [&](const QString&,
                                   std::function<void(bool)> done) { answer = std::move(done); }});
    EXPECT_TRUE(FirmwareUpdateHelper::loadingOverlay(root.get()));
    // Destroys the window, and the overlay on it, while the launch is still pending.
    root.reset();
    // Calling an empty std::function throws, so the test stops here if the opener was never asked.
    ASSERT_TRUE(answer);
    // False is the answer that would otherwise lead on to the page or the alert, so it is the one
    // that could touch the destroyed window.
    answer(false);
    WAIT_ASSERT_EQ_WITH_TIMEOUT(closed, 1, 10000);
    EXPECT_FALSE(visibleAlert());
}

TEST_F(Views, MainQueueRunsOnTheEventLoop) {
    QtShell::installMainExecutor();
    bool ran = false;
    // The inner block is queued from a background thread and runs only when the main thread's
    // event loop turns, which the wait below keeps doing.
    Platform::DispatchQueue::globalBackground()->async(
        [&] { Platform::DispatchQueue::main()->async([&] { ran = true; }); });
    WAIT_ASSERT_WITH_TIMEOUT(ran, 10000);
}

TEST_F(Views, InfoPopoverAnchorFollowsTheRowWhenTheTableIsScrolled) {
    auto library = std::make_shared<ShellTest::FakeLibrary>();
    // Twelve device rows of 60 pixels make 720, more than the 500 of the view, so the table has
    // something to scroll.
    for (int i = 0; i < 12; ++i)
        library->listed.push_back(
            std::make_shared<ShellTest::FakeDevice>(std::string("D").append(std::to_string(i))));
    auto inline_ = [](std::function<void()> w) { w(); };
    ShellTest::FakeMenuServices services;
    ShellTest::FakeMenuViews views;
    MenuViewModel model(library, services, inline_, inline_);
    const auto viewsLink = model.attach(views);
    Presenter presenter(nullptr, nullptr);
    MenuViewController view(model, presenter, Idiom::Tablet, {});
    view.resize(320, 500);
    view.show();
    // The layout must be done before scrolling: a scroll bar without a range yet would clamp the
    // 300 to its old maximum.
    QTest::qWait(20);
    view.menuTableView->verticalScrollBar()->setValue(300);
    QTest::qWait(20);
    // Device rows start at row 2 of section 1, after the Refresh row, so 2 + 4 is the device at
    // index 4, the value expected in indexDeviceInfo.
    MenuNavigationCell* row = view.cell(1, 2 + 4);
    ASSERT_NE(row, nullptr);
    // A device row's info button asks the menu; the navigation rows have none to ask.
    EXPECT_EQ(view.cell(0, 0)->delegate, nullptr);
    row->infoButton->click();
    // Mapped through the scrolled table, this is where the row stands on screen now. An anchor
    // worked out from the unscrolled position would be off by the distance scrolled.
    const QPoint rowCentre = row->mapTo(&view, row->rect().center());
    EXPECT_EQ(view.indexDeviceInfo, 4);
    EXPECT_NEAR(view.popoverAnchor->y(), rowCentre.y(), 1);
    // QRect::right() is the last pixel inside, one less than x plus width, hence the + 1. For a
    // table at x 0 and 320 wide it gives 319, so the anchor stands at 310, ten pixels in from the
    // edge.
    EXPECT_EQ(view.popoverAnchor->x(), view.menuTableView->geometry().right() + 1 - 10);
}
