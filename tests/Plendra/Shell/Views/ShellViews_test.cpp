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
#include "Shell/Views/FirmwarePrompt.h"
#include "Shell/Views/MainWindow.h"
#include "Shell/Views/MenuNavigationCell.h"
#include "Shell/Views/MenuViewController.h"
#include "Shell/Views/QtShell.h"
#include "Shell/Views/ShellScreens.h"
#include "Shell/Views/SlideContainerController.h"
#include "ViewsApp.h"
#include "support/TestAppModels.h"

using namespace Plendra;

// Fontconfig keeps its caches until exit; only those are not reported.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {
struct Views : ::testing::Test {
    void SetUp() override { ShellViewsTest::application(); }
};
}  // namespace

TEST_F(Views, SideMenuSlidesOverTheContentWithoutShrinkingIt) {
    SlideContainerController container;
    container.resize(1024, 700);
    auto* content = new QWidget;
    auto* menu = new QWidget;
    container.setMainContent(content);
    container.setLeftMenu(menu, 320);
    container.show();
    EXPECT_LE(menu->x(), -320 + 1);
    container.openMenu();
    QTest::qWait(SlideContainerController::kAnimationMs + 150);
    EXPECT_EQ(menu->x(), 0);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(content->geometry(), QRect(0, 0, 1024, 700));
    container.closeMenu();
    QTest::qWait(SlideContainerController::kAnimationMs + 150);
    EXPECT_FALSE(menu->isVisible());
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
        for (const char* name : every)
            EXPECT_FALSE(presenter.hasSegue(QString::fromLatin1(name))) << name;
        const ShellScreens screens(window, menu, PlendraTest::appModels(), idiom);
        for (const char* name : every)
            EXPECT_TRUE(presenter.hasSegue(QString::fromLatin1(name))) << name;
        for (const char* name : phoneOnly)
            EXPECT_EQ(presenter.hasSegue(QString::fromLatin1(name)), idiom == Idiom::Phone) << name;
        EXPECT_EQ(screens.canvas(), nullptr) << "no project open";
    }
}

TEST_F(Views, OpenDeviceRowIsGreyWithAGreenDot) {
    auto library = std::make_shared<ShellTest::FakeLibrary>();
    auto device = std::make_shared<ShellTest::FakeDevice>("Parvo");
    device->opened = true;
    library->listed = {device, std::make_shared<ShellTest::FakeDevice>("Other")};
    auto inline_ = [](std::function<void()> w) { w(); };
    ShellTest::FakeMenuServices services;
    ShellTest::FakeMenuViews views;
    MenuViewModel model(library, services, inline_, inline_);
    const auto viewsLink = model.attach(views);
    Presenter presenter(nullptr, nullptr);
    MenuViewController view(model, presenter, Idiom::Tablet, {});
    view.resize(320, 700);
    view.show();
    ASSERT_EQ(view.menuTableView->rowCount(), 8);
    EXPECT_EQ(view.menuTableView->rowHeight(6), 60);
    MenuNavigationCell* open = view.cell(1, 2);
    ASSERT_NE(open, nullptr);
    QTest::qWait(20);
    const QImage image = open->grab().toImage();
    EXPECT_EQ(QColor(image.pixel(3, 3)), QColor(51, 51, 51));
    const QPoint dot = open->deviceConnected->geometry().center();
    EXPECT_EQ(QColor(image.pixel(dot)), QColor(65, 191, 27));
    EXPECT_EQ(QColor(view.cell(1, 3)->grab().toImage().pixel(3, 3)), QColor(Qt::white));
}

TEST_F(Views, MenuRowsAndTheTipsSwitchShowTheirPictures) {
    auto library = std::make_shared<ShellTest::FakeLibrary>();
    library->listed = {std::make_shared<ShellTest::FakeDevice>("Parvo")};
    auto inline_ = [](std::function<void()> w) { w(); };
    ShellTest::FakeMenuServices services;
    ShellTest::FakeMenuViews views;
    MenuViewModel model(library, services, inline_, inline_);
    const auto viewsLink = model.attach(views);
    Presenter presenter(nullptr, nullptr);
    MenuViewController view(model, presenter, Idiom::Tablet, {});
    for (int row = 0; row < 4; ++row)
        EXPECT_FALSE(view.cell(0, row)->titleIcon->pixmap().isNull()) << row;
    EXPECT_FALSE(view.cell(1, 1)->titleIcon->pixmap().isNull());  // Refresh
    EXPECT_TRUE(view.cell(1, 2)->titleIcon->pixmap().isNull());   // a device: no image
    EXPECT_NE(view.cell(0, 0)->titleIcon->pixmap().toImage(),
              view.cell(0, 1)->titleIcon->pixmap().toImage());
    const QImage before = view.showTipsButton->icon().pixmap(24, 24).toImage();
    EXPECT_FALSE(before.isNull());
    EXPECT_FALSE(view.showTipsButton->text().isEmpty());
    view.showTipsButton->click();
    EXPECT_NE(view.showTipsButton->icon().pixmap(24, 24).toImage(), before);
    view.showTipsButton->click();
    EXPECT_EQ(view.showTipsButton->icon().pixmap(24, 24).toImage(), before);
}

TEST_F(Views, AnOkOnlyTranslationLeavesTheUpperCaseOK) {
    const QString dir = QDir::tempPath() + "/plendra-ts-" + QString::number(getpid());
    QDir().mkpath(dir);
    QFile ts(dir + "/ok.ts");
    ASSERT_TRUE(ts.open(QIODevice::WriteOnly));
    ts.write(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><!DOCTYPE TS><TS version=\"2.1\" "
        "language=\"de\"><context><name>Plendra</name><message><source>Ok</source>"
        "<translation>Gut</translation></message></context></TS>");
    ts.close();
    const std::string lrelease =
        QFile::exists("/usr/lib/qt6/bin/lrelease") ? "/usr/lib/qt6/bin/lrelease" : "lrelease";
    ShellTest::runCommand(lrelease + " -silent " + (dir + "/ok.ts").toStdString() + " -qm " +
                          (dir + "/ok.qm").toStdString());
    QTranslator translator;
    ASSERT_TRUE(translator.load(dir + "/ok.qm"));
    QCoreApplication::installTranslator(&translator);
    QtShell::installTranslator();
    EXPECT_EQ(lookUpText("Ok"), "Gut");
    EXPECT_EQ(lookUpText("OK"), "OK");
    QCoreApplication::removeTranslator(&translator);
    setTextTranslator(nullptr);
    QDir(dir).removeRecursively();
}

// The prompt asks what it offers: a question with "No" and "Yes" only for a web page to open,
// else the advice with "OK".
TEST_F(Views, FirmwarePromptAsksOnlyWhatItsButtonsAnswer) {
    const struct {
        const char* page;
        QStringList buttons;
        bool asks;
    } cases[] = {{"", {"OK"}, false},
                 {"FettleworksiOS://", {"OK"}, false},
                 {"https://192.0.2.7/app", {"No", "Yes"}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        QMessageBox* box = FirmwarePrompt::showFirmwareTooOldAlert(nullptr, c.page, {});
        QStringList texts;
        for (auto* b : box->buttons()) texts << b->text();
        texts.sort();
        EXPECT_EQ(texts, c.buttons);
        EXPECT_EQ(box->text(), "Firmware Too Old");
        EXPECT_EQ(box->informativeText().contains("would you like"), c.asks)
            << box->informativeText().toStdString();
        EXPECT_TRUE(box->informativeText().contains("Fettleworks app"));
        box->close();
    }
}

TEST_F(Views, YesAsksTheInternetProbeBeforeHandingThePageToTheBrowser) {
    // The probe answers on the main queue, which the program backs with the event loop.
    QtShell::installMainExecutor();
    const QString dir = QDir::tempPath() + "/plendra-browser-" + QString::number(getpid());
    QDir().mkpath(dir);
    QFile stub(dir + "/browser");
    ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
    stub.write(("#!/bin/sh\necho \"$1\" > " + dir + "/opened\n").toUtf8());
    stub.close();
    stub.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("BROWSER", (dir + "/browser").toUtf8());
    QFile opened(dir + "/opened");
    auto networkAlert = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
        return static_cast<QMessageBox*>(nullptr);
    };
    int closed = 0;
    ShellTest::AnsweringServer server;
    ASSERT_TRUE(server.waitUntilAnswering());
    FirmwarePrompt::openCompanionPage(
        "FettleworksiOS://", [&] { ++closed; }, server.probe());
    EXPECT_EQ(closed, 0) << "the companion app's scheme is never opened";

    // A probe that gets no answer: the device is closed, no page, the network alert.
    ShellTest::LoopbackPort silent(true);
    const auto start = std::chrono::steady_clock::now();
    FirmwarePrompt::openCompanionPage(
        "http://192.0.2.7/companion", [&] { ++closed; },
        InternetProbe("127.0.0.1", std::to_string(silent.port)));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200))
        << "the screen never waits for the probe";
    EXPECT_EQ(closed, 1);
    for (int i = 0; i < 40 && !networkAlert(); ++i) QTest::qWait(100);
    QMessageBox* alert = networkAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->text(), "Network Connection");
    EXPECT_EQ(alert->informativeText(), "Please connect to the internet to download Fettleworks");
    alert->close();
    QTest::qWait(200);
    EXPECT_FALSE(opened.exists()) << "no page offered without internet";

    // The probe answers: the page goes to the browser, no alert.
    FirmwarePrompt::openCompanionPage(
        "http://192.0.2.7/companion", [&] { ++closed; }, server.probe());
    EXPECT_EQ(closed, 2);
    for (int i = 0; i < 50 && !opened.exists(); ++i) QTest::qWait(100);
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    EXPECT_EQ(opened.readAll().trimmed(), "http://192.0.2.7/companion");
    EXPECT_FALSE(networkAlert());
    qunsetenv("BROWSER");
    QDir(dir).removeRecursively();
}

TEST_F(Views, MainQueueRunsOnTheEventLoop) {
    QtShell::installMainExecutor();
    bool ran = false;
    Platform::DispatchQueue::globalBackground()->async(
        [&] { Platform::DispatchQueue::main()->async([&] { ran = true; }); });
    for (int i = 0; i < 100 && !ran; ++i) QTest::qWait(10);
    EXPECT_TRUE(ran);
}

TEST_F(Views, InfoPopoverAnchorFollowsTheRowWhenTheTableIsScrolled) {
    auto library = std::make_shared<ShellTest::FakeLibrary>();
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
    QTest::qWait(20);
    view.menuTableView->verticalScrollBar()->setValue(300);
    QTest::qWait(20);
    MenuNavigationCell* row = view.cell(1, 2 + 4);
    ASSERT_NE(row, nullptr);
    // A device row's info button asks the menu; the navigation rows have none to ask.
    EXPECT_EQ(view.cell(0, 0)->delegate, nullptr);
    row->infoButton->click();
    const QPoint rowCentre = row->mapTo(&view, row->rect().center());
    EXPECT_EQ(view.indexDeviceInfo, 4);
    EXPECT_NEAR(view.popoverAnchor->y(), rowCentre.y(), 1);
    EXPECT_EQ(view.popoverAnchor->x(), view.menuTableView->geometry().right() + 1 - 10);
}
