// The library's headers come before Qt's, whose "emit" they use as a name.
// clang-format off
#include "../CardTarget.h"
// clang-format on

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <atomic>
#include <mutex>
#include <vector>

#include "../../Effects/FakePlayedScenes.h"
#include "../../Shell/FakeMenuServices.h"
#include "../../Shell/FakeMenuViews.h"
#include "../../Shell/FakeShellLibrary.h"
#include "../NsaCardDecoding.h"
#include "../PlayWriteFixture.h"
#include "../ProgressTap.h"
#include "Canvas/Views/PlayWriteSelectAreaViewController.h"
#include "Canvas/Views/PlayWriteViewController.h"
#include "Canvas/Views/PlayWriteViewControllerPhone.h"
#include "Effects/EffectEngine.h"
#include "Ground/SceneSettingType.h"
#include "HardwareLink/CalendarViewModel.h"
#include "HardwareLink/Views/AreaColorDot.h"
#include "HardwareLink/Views/InfoDevicePopoverViewcontroller.h"
#include "HardwareLink/Views/PlayWriteAreaCell.h"
#include "HardwareLink/Views/PlayWriteSceneCell.h"
#include "HardwareLink/Views/PlayWriteSceneTable.h"
#include "HardwareLink/Views/TessaroCircularProgressBar.h"
#include "HardwareLink/Views/WritingProgressionPopoverViewController.h"
#include "HardwareLinkViewsApp.h"
#include "Presentation/Views/PhoneTouchStyle.h"
#include "Presentation/Views/PopoverWidget.h"
#include "Presentation/Views/Presenter.h"
#include "Scenes/Views/EditScenePopoverViewController.h"
#include "Selection/LayerSelectorViewModel.h"
#include "Selection/SceneSelectionViewModel.h"
#include "Selection/SceneSettingViewModel.h"
#include "Shell/MenuViewModel.h"
#include "Shell/Views/MainWindow.h"
#include "Shell/Views/MenuViewController.h"
#include "Shell/Views/PlayWriteNavigation.h"
#include "Shell/Views/ScreenPopovers.h"
#include "Shell/Views/ShellScreens.h"
#include "Stage/FixtureViewModel.h"
#include "Store/TessaroWayfernProjectManager.h"
#include "support/QtWaitAssert.h"
#include "support/TableMouse.h"
#include "support/TestAppModels.h"

using namespace Plendra;

// Fontconfig keeps its caches until exit; only those are not reported.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

// The generator's main queue is the Qt loop's, as in the app.
const bool qtMain = (
    PlayWriteTest::mainQueueFactory() =
        [] {
            HardwareLinkViewsTest::application();
            return Platform::DispatchQueue::main();
        },
    true);

int greyAt(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)); }

QStringList buttonTexts(QMessageBox* box) {
    QStringList texts;
    for (auto* b : box->buttons()) texts << b->text();
    texts.sort();  // the platform lays them out by role
    return texts;
}

QPushButton* button(QMessageBox* box, const QString& text) {
    for (auto* b : box->buttons())
        if (b->text() == text) return qobject_cast<QPushButton*>(b);
    return nullptr;
}

class Views : public PlayWriteTest::PlayWrite {
protected:
    void SetUp() override {
        ASSERT_TRUE(qtMain);
        PlayWrite::SetUp();
        creator.switchTimers = [this](bool on) { timerSwitches.push_back(on); };
    }
    void TearDown() override {
        writer.waitForWrite();
        QTest::qWait(20);
    }
    PlayWriteScreenContext context() {
        return {model, pm, writer, nullptr, nullptr, nullptr, nullptr, [this] { return open; }};
    }
    PopoverWidget* presentedPopover(PlayWriteViewControllerBase& screen) {
        return qobject_cast<PopoverWidget*>(screen.presenter()->presented());
    }
    std::vector<bool> timerSwitches;
};

// A scene row's delegate that keeps what the row's buttons report.
struct RowReports : PlayWriteSceneCellDelegate {
    std::vector<std::pair<int, bool>> marks;
    std::vector<std::pair<int, double>> edits;
    void toggleWriteScene(int row, bool written) override { marks.emplace_back(row, written); }
    void openEditScene(int row, double x) override { edits.emplace_back(row, x); }
};

// Under the phone's style every control asks for a finger's room, and the scene row's round
// buttons take 44 x 44 while the write button is still drawn 28 wide in their middle: a tap on
// its corner, outside the drawn circle, marks the scene. Without that style nothing grows.
TEST(PhoneTouchViews, ControlsAndTheScenesRowButtonsTakeAFingersRoom) {
    HardwareLinkViewsTest::application();
    const QString was = QApplication::style()->name();
    QApplication::setStyle(new PhoneTouchStyle);
    {
        RowReports reports;
        PlayWriteSceneCell row(&reports);
        row.tag = 4;
        row.resize(320, PlayWriteSceneTable::kRowHeight);
        row.show();
        EXPECT_EQ(row.writeButton->size(), QSize(44, 44));
        EXPECT_EQ(row.settingsButton->size(), QSize(44, 44));
        QTest::mouseClick(row.writeButton, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_EQ(reports.marks, (std::vector<std::pair<int, bool>>{{4, true}}));
        QPushButton ok(QStringLiteral("Ok"));
        QCheckBox repeat(QStringLiteral("Repeat"));
        QLineEdit name;
        QToolButton glyph;
        glyph.setText(QStringLiteral("…"));
        for (QWidget* w : std::initializer_list<QWidget*>{&ok, &repeat, &name, &glyph})
            EXPECT_TRUE(w->sizeHint().width() >= 44 && w->sizeHint().height() >= 44)
                << w->metaObject()->className();
        EXPECT_EQ(PhoneTouchStyle::room({28, 28}), QSize(44, 44));
        EXPECT_EQ(PhoneTouchStyle::room({60, 30}), QSize(60, 44));
    }
    QApplication::setStyle(was);
    EXPECT_EQ(PhoneTouchStyle::room({28, 28}), QSize(28, 28));
    PlayWriteSceneCell row(nullptr);
    EXPECT_EQ(row.writeButton->size(), QSize(28, 28));
}

TEST(WriteProgressViews, TheRingDrawsNothingUntilToldThenAQuarterArcFromTheTop) {
    HardwareLinkViewsTest::application();
    TessaroCircularProgressBar bar;
    bar.resize(200, 200);
    bar.value = 25;
    // Radius 75, stroke 40: the ring passes through these points.
    const QPoint topRight(153, 47), bottomRight(153, 153), topLeft(47, 47);
    QImage before = bar.grab().toImage();
    EXPECT_GT(greyAt(before, topRight.x(), topRight.y()), 200) << "nothing drawn yet";
    bar.drawBackgroundBar();
    bar.drawProgressBar();
    QImage after = bar.grab().toImage();
    EXPECT_NEAR(greyAt(after, topRight.x(), topRight.y()), 51, 6) << "the arc";
    EXPECT_NEAR(greyAt(after, bottomRight.x(), bottomRight.y()), 175, 6) << "the ring";
    EXPECT_NEAR(greyAt(after, topLeft.x(), topLeft.y()), 175, 6);
    EXPECT_GT(greyAt(after, 100, 100), 200) << "clear inside";
}

TEST_F(Views, TheProgressPopoverShowsTheWrittenAreasAndClosesAt99Only) {
    PlayWriteViewController screen(context());
    installPlayWriteScreenPopovers(*screen.presenter());
    screen.resize(1000, 700);
    screen.show();
    model.setSceneWrite(0, 1, false);  // area 1 not written: one dot
    model.setSceneWrite(1, 0, false);
    model.isWriting = true;
    screen.presentProgressPopover();
    QPointer<WritingProgressionPopoverViewController> popover = screen.progressPopover;
    ASSERT_TRUE(popover);
    EXPECT_EQ(popover->titleLabel->text(), "Hall");
    const QWidget* dots = popover->projectCirclesStackView;
    EXPECT_EQ(dots->findChildren<AreaColorDot*>().size(), 1);
    EXPECT_EQ(dots->width(), 20);
    EXPECT_EQ(dots->geometry().center().x() + 1, popover->width() / 2);
    QPointer<PopoverWidget> frame = presentedPopover(screen);
    ASSERT_TRUE(frame);
    frame->close();
    EXPECT_TRUE(frame->isVisible()) << "no dismissal while writing";
    for (int64_t p : {25, 98}) PlayWriteTest::reportProgress(writer, p);
    WAIT_ASSERT_WITH_TIMEOUT(!popover || popover->circularProgressBar->value == 98, 10000);
    ASSERT_TRUE(popover);
    EXPECT_TRUE(popover->circularProgressBar->hasProgressBar());
    PlayWriteTest::reportProgress(writer, 99);
    WAIT_ASSERT(frame.isNull() || !frame->isVisible());
    PlayWriteTest::reportProgress(writer, 100);  // after the popover: nothing
    QTest::qWait(20);
    model.isWriting = false;
}

TEST_F(Views, CapacityAlertCancelStartsNothingAndForceWrites) {
    everySceneLasts(8);
    capacity = PlayWriteViewModel::Capacity{4, 1, 512};
    struct Case {
        bool phone;
        QString cancel, force;
    };
    for (const Case& c :
         {Case{false, "Cancel", "Force"}, Case{true, "Cancel Writing", "Force Writing"}}) {
        std::unique_ptr<PlayWriteViewControllerBase> screen;
        if (c.phone)
            screen = std::make_unique<PlayWriteViewControllerPhone>(context());
        else
            screen = std::make_unique<PlayWriteViewController>(context());
        installPlayWriteScreenPopovers(*screen->presenter());
        screen->resize(c.phone ? 375 : 1000, 700);
        screen->show();
        timerSwitches.clear();
        QTest::mouseClick(screen->writeSelButton, Qt::LeftButton);
        QPointer<QMessageBox> box = screen->lastAlert();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text(), "Too Many scenes");
        EXPECT_EQ(box->informativeText(), "Device capacity is 4 areas 1 scenes");
        QStringList expected{c.cancel, c.force};
        expected.sort();
        EXPECT_EQ(buttonTexts(box), expected);
        button(box, c.cancel)->click();
        QTest::qWait(20);
        EXPECT_FALSE(model.isWriting);
        EXPECT_FALSE(creator.generatingNSAData());
        EXPECT_TRUE(timerSwitches.empty()) << "live output runs on";

        QTest::mouseClick(screen->writeAllButton, Qt::LeftButton);
        box = screen->lastAlert();
        ASSERT_TRUE(box);
        button(box, c.force)->click();
        EXPECT_TRUE(model.isWriting) << "a forced write is a write";
        ASSERT_TRUE(presentedPopover(*screen));
        QPointer<PopoverWidget> frame = presentedPopover(*screen);
        frame->close();
        EXPECT_TRUE(frame->isVisible());
        // No library device behind this writer: it fails, says so, and the popover closes.
        WAIT_ASSERT_WITH_TIMEOUT(!model.isWriting, 10000);
        WAIT_ASSERT(screen->lastAlert() &&
                    screen->lastAlert()->informativeText() == "Writing show has failed");
        WAIT_ASSERT(frame.isNull() || !frame->isVisible());
        EXPECT_EQ(timerSwitches.front(), false);
        EXPECT_EQ(timerSwitches.back(), true) << "live output back";
        screen->lastAlert()->close();
        build();
    }
}

TEST_F(Views, WithoutAnOpenDeviceOnlyTheAlertShows) {
    everySceneLasts(8);
    open = false;
    PlayWriteViewControllerPhone phone(context());
    PlayWriteViewController tablet(context());
    for (PlayWriteViewControllerBase* screen :
         {static_cast<PlayWriteViewControllerBase*>(&tablet),
          static_cast<PlayWriteViewControllerBase*>(&phone)}) {
        alerts.clear();
        QTest::mouseClick(screen->writeSelButton, Qt::LeftButton);
        ASSERT_TRUE(screen->lastAlert());
        EXPECT_EQ(screen->lastAlert()->text(), "No Device Connected");
        EXPECT_FALSE(model.isWriting);
        EXPECT_FALSE(screen->presenter()->presented());
        screen->lastAlert()->close();
    }
}

// The window's write into a library device whose card has no room for the show.
class ViewsOnCard : public Views, public PlayWriteTest::CardTarget {
protected:
    // The project has no fixtures: its show channels are given, as the fixture's set-up gives
    // them, after each write's end has read them again from the store.
    void givenChannels() { model.setShowChannels(8); }
    // A first Write All lands whole; then the card has room for the next show only once the
    // previous one is erased.
    void writtenThenTight() {
        everySceneLasts(8);
        {
            PlayWriteViewController first(context());
            QTest::mouseClick(first.writeAllButton, Qt::LeftButton);
            WAIT_ASSERT_WITH_TIMEOUT(!model.isWriting, 10000);
            WAIT_ASSERT(first.lastAlert());
            ASSERT_EQ(first.lastAlert()->text(), "Success");
            first.lastAlert()->close();
        }
        uint64_t previous = 0;
        ASSERT_TRUE(card->store->folderRoom("Show1", previous));
        leaveFree(previous / 2);
    }
    // The tablet's or the phone's screen, shown at its size with its popovers.
    std::unique_ptr<PlayWriteViewControllerBase> madeScreen(bool phone) {
        std::unique_ptr<PlayWriteViewControllerBase> screen;
        if (phone)
            screen = std::make_unique<PlayWriteViewControllerPhone>(context());
        else
            screen = std::make_unique<PlayWriteViewController>(context());
        installPlayWriteScreenPopovers(*screen->presenter());
        screen->resize(phone ? QSize(390, 844) : QSize(1280, 800));
        screen->show();
        return screen;
    }
    void SetUp() override {
        if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "dosfstools or mtools missing";
        Views::SetUp();
        insertCard();
        picked.pick = [this] { return device; };
    }
    void TearDown() override {
        Views::TearDown();
        removeCard();
    }
};

// The ring gets to 100 and closes, then the alert keeps its title and words and adds why.
TEST_F(ViewsOnCard, AWriteThatCannotFitClosesTheRingAndTheAlertSaysWhy) {
    everySceneLasts(8);
    leaveFree(4096);
    PlayWriteViewController screen(context());
    installPlayWriteScreenPopovers(*screen.presenter());
    screen.resize(1000, 700);
    screen.show();
    QTest::mouseClick(screen.writeAllButton, Qt::LeftButton);
    QPointer<PopoverWidget> frame = presentedPopover(screen);
    ASSERT_TRUE(frame);
    // Generation runs on this loop: nothing reports before the wait below.
    std::mutex mutex;
    std::vector<int64_t> ring;
    // Heard beside the popover's ring.
    PlayWriteTest::ProgressTap ringTap(writer, [&](int64_t percent) {
        std::lock_guard<std::mutex> lock(mutex);
        ring.push_back(percent);
    });
    WAIT_ASSERT_WITH_TIMEOUT(!model.isWriting, 10000);
    WAIT_ASSERT(screen.lastAlert());
    QPointer<QMessageBox> box = screen.lastAlert();
    EXPECT_EQ(box->text(), "Warning");
    EXPECT_TRUE(box->informativeText().startsWith(
        "Writing show has failed\nNot enough room on the device: the show needs "))
        << box->informativeText().toStdString();
    EXPECT_TRUE(box->informativeText().endsWith(
        "the device has 8 KB free for it\nThe device keeps its previous show, which plays."))
        << box->informativeText().toStdString();
    EXPECT_TRUE(frame.isNull() || !frame->isVisible()) << "the ring closed";
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_FALSE(ring.empty());
    EXPECT_EQ(ring.back(), 100);
    box->close();
}

// A card with room for the new show only once the previous one is erased: the window's Write
// All asks, on the tablet and on the phone, before anything on the card is touched. Cancel
// closes the ring with no alert and leaves the card as it was to the byte; Write erases the
// previous show first, writes the new one and says so.
TEST_F(ViewsOnCard, OnATightCardWriteAllAsksWriteOrCancelFirst) {
    writtenThenTight();
    if (HasFatalFailure()) return;
    for (const bool phone : {false, true}) {
        // The newest screen answers the model: each is made as its turn comes.
        const auto made = madeScreen(phone);
        PlayWriteViewControllerBase& screen = *made;
        SCOPED_TRACE(phone ? "phone" : "tablet");
        card->store->unmount();
        const Qor_ToolRunner::Bytes before = Qor_ToolRunner::readFile(image);
        for (const bool write : {false, true}) {
            givenChannels();
            QTest::mouseClick(screen.writeAllButton, Qt::LeftButton);
            WAIT_ASSERT_WITH_TIMEOUT(screen.lastAlert() && screen.lastAlert()->isVisible(), 10000);
            QPointer<QMessageBox> box = screen.lastAlert();
            ASSERT_EQ(box->objectName(), "eraseFirstQuestion");
            EXPECT_EQ(box->text(), "Previous Show Erased First");
            EXPECT_TRUE(
                box->informativeText().contains("if the write is cut, the device is left "
                                                "without a show"))
                << box->informativeText().toStdString();
            EXPECT_EQ(buttonTexts(box), (QStringList{"Cancel", "Write"}));
            EXPECT_TRUE(model.isWriting);
            QTest::mouseClick(button(box, write ? "Write" : "Cancel"), Qt::LeftButton);
            WAIT_ASSERT_WITH_TIMEOUT(!model.isWriting, 10000);
            writer.waitForWrite();
            QTest::qWait(20);
            card->store->unmount();
            if (!write) {
                EXPECT_TRUE(!screen.lastAlert() || !screen.lastAlert()->isVisible())
                    << "no alert after Cancel";
                EXPECT_TRUE(Qor_ToolRunner::readFile(image) == before) << "the card as it was";
                continue;
            }
            WAIT_ASSERT(screen.lastAlert() && screen.lastAlert()->isVisible());
            EXPECT_EQ(screen.lastAlert()->text(), "Success");
            EXPECT_EQ(screen.lastAlert()->informativeText(), "Show was written successfully!");
            screen.lastAlert()->close();
            EXPECT_FALSE(Qor_ToolRunner::readFile(image) == before) << "the new show";
            std::string report;
            EXPECT_TRUE(Qor_FatImage::clean(image, &report)) << report;
        }
        const std::string json = PlayWriteTest::decodedCardShow(image, CardTarget::dir.file("out"));
        EXPECT_EQ(json.rfind("{", 0), 0u) << json;
    }
}

// The question on a tight card comes while the ring is up: the ring steps aside, so a click on
// the box's buttons, as the window system delivers it, answers the box and not the ring.
TEST_F(ViewsOnCard, TheEraseFirstQuestionTakesTheClickWhileTheRingIsUp) {
    writtenThenTight();
    if (HasFatalFailure()) return;
    const auto made = madeScreen(false);
    PlayWriteViewControllerBase& screen = *made;
    for (const char* answer : {"Cancel", "Write"}) {
        SCOPED_TRACE(answer);
        givenChannels();
        QTest::mouseClick(screen.writeAllButton, Qt::LeftButton);
        WAIT_ASSERT_WITH_TIMEOUT(screen.lastAlert() && screen.lastAlert()->isVisible(), 10000);
        QPointer<QMessageBox> box = screen.lastAlert();
        ASSERT_EQ(box->objectName(), "eraseFirstQuestion");
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the ring stepped aside";
        QPushButton* pressed = button(box, answer);
        ASSERT_TRUE(pressed);
        QTest::mouseClick(box->window()->windowHandle(), Qt::LeftButton, {},
                          pressed->mapTo(box->window(), pressed->rect().center()));
        WAIT_ASSERT_WITH_TIMEOUT(!model.isWriting, 10000);
        writer.waitForWrite();
        QTest::qWait(20);
        EXPECT_TRUE(!screen.progressPopover || !screen.progressPopover->isVisible())
            << "the ring closed";
        if (answer == std::string("Write")) {
            WAIT_ASSERT(screen.lastAlert() && screen.lastAlert()->isVisible());
            EXPECT_EQ(screen.lastAlert()->text(), "Success");
            screen.lastAlert()->close();
        }
    }
}

// The device lost while Write All runs (its card gone, the link's notice told): the tablet and
// the phone show one alert, the write's, saying the device was lost during the write and what
// the card holds; the link's notice goes on as told, so the side menu adds none.
TEST_F(ViewsOnCard, ADeviceLostDuringWriteAllShowsOneAlertThatSaysSo) {
    everySceneLasts(8);
    struct Menu final : OutputNoticeSlot::Listener {
        void outputDeviceLost(const std::string&, bool told,
                              const std::shared_ptr<Qorvane::Qor_Device>&) override {
            std::lock_guard<std::mutex> lock(mutex);
            heard.push_back(told);
        }
        void outputDeviceBack() override {}
        std::mutex mutex;
        std::vector<bool> heard;
    } menu;
    OutputNoticeSlot::Registration attached(notices, menu);
    for (const bool phone : {false, true}) {
        const auto made = madeScreen(phone);
        PlayWriteViewControllerBase& screen = *made;
        SCOPED_TRACE(phone ? "phone" : "tablet");
        givenChannels();
        std::atomic<bool> lost{false};
        PlayWriteTest::ProgressTap tap(writer, [&](int64_t percent) {
            if (percent <= 60 || lost.exchange(true)) return;
            disk->setStatus(2);
            disk->failNext(Qor_FileDisk::Write, 1 << 20);
            disk->failNext(Qor_FileDisk::Read, 1 << 20);
            notices.outputDeviceLost("Card");
        });
        QTest::mouseClick(screen.writeAllButton, Qt::LeftButton);
        WAIT_ASSERT_WITH_TIMEOUT(!model.isWriting, 10000);
        writer.waitForWrite();
        WAIT_ASSERT(screen.lastAlert() && screen.lastAlert()->isVisible());
        int shown = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            shown += qobject_cast<QMessageBox*>(w) && w->isVisible();
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(screen.lastAlert()->text(), "Warning");
        EXPECT_EQ(screen.lastAlert()->informativeText(),
                  "Writing show has failed\nThe device was lost during the write\nThe device "
                  "keeps its previous show, which plays.");
        screen.lastAlert()->close();
        {
            std::lock_guard<std::mutex> lock(menu.mutex);
            EXPECT_EQ(menu.heard, std::vector<bool>{true});
            menu.heard.clear();
        }
        disk->setStatus(0);
        disk->failNext(Qor_FileDisk::Write, 0);
        disk->failNext(Qor_FileDisk::Read, 0);
        screen.hide();
    }
}

// A scene's settings saved redraw its row while the screen lives; once it is gone, a save
// tells nobody.
TEST_F(Views, SavedSceneSettingsRedrawTheScenesRow) {
    EffectEngine others{pm};
    PlendraTest::FakePlayedScenes played;
    LayerSelectorViewModel layers{pm, others, played};
    SceneSelectionViewModel selection{pm, layers, others};
    CalendarViewModel calendar{pm, model, engine.timeViewModel, picked};
    SceneSettingViewModel settings{pm, selection, calendar};
    auto save = [&](int64_t loops) {
        settings.areaIndex = 0;
        settings.scene = pm.scenesOfArea(0)[1];
        settings.sceneIndex = 1;
        settings.loadSceneSettings();
        settings.indexSettingSelected = int64_t(SceneSettingType::Loop);
        settings.selectSettingValue(loops);
        ASSERT_TRUE(settings.saveSceneSettings());
    };
    {
        PlayWriteViewController screen(
            {model, pm, writer, &settings, nullptr, nullptr, nullptr, [] { return true; }});
        PlayWriteSceneCell* row = screen.areaCell(0)->sceneTableView->cell(1);
        ASSERT_TRUE(row);
        save(3);
        EXPECT_EQ(row->loopNumberLabel->text(), "3");
    }
    save(4);
    EXPECT_EQ(pm.scenesOfArea(0)[1]->loop(), 4);
}

TEST_F(Views, AreaColumnsShowTheScenesAndFollowTapsAndMarks) {
    PlayWriteViewController screen(context());
    screen.resize(1000, 700);
    screen.show();
    QTest::qWait(10);
    ASSERT_EQ(screen.areaCellCount(), 2);
    PlayWriteAreaCell* column = screen.areaCell(0);
    EXPECT_EQ(column->width(), 320);
    EXPECT_EQ(column->height(), screen.collectionView->viewport()->height());
    EXPECT_EQ(column->nameAreaLabel->text(), "Global");
    ASSERT_EQ(column->sceneTableView->rowCount(), 3);
    EXPECT_TRUE(screen.writeSelButton->isEnabled());
    EXPECT_EQ(screen.writeSelButton->property("textGrey").toInt(), 51);

    // Loop marks: for ever, then three times once the settings say so.
    PlayWriteSceneCell* row = column->sceneTableView->cell(1);
    EXPECT_EQ(row->loopImage->objectName(), "always loop");
    EXPECT_EQ(row->loopNumberLabel->text(), "");
    EXPECT_EQ(row->imageStackView->width(), 26);
    pm.scenesOfArea(0)[1]->setLoop(3);
    model.refreshSceneCell(0, 1);
    model.reloadArea(0);
    EXPECT_EQ(row->loopImage->objectName(), "loop");
    EXPECT_EQ(row->loopNumberLabel->text(), "3");

    // A tap plays the scene, another tap on it stops it.
    PlayWriteSceneTable* table = column->sceneTableView;
    const QPoint centre(100, table->rowViewportPosition(1) + 30);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_TRUE(model.areaCellViewModels[0].scenes[1].isSelected);
    EXPECT_TRUE(row->isPlaySelected());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_FALSE(model.areaCellViewModels[0].scenes[1].isSelected);

    // Unmarking everything greys the write selection button; one mark enables it.
    QTest::mouseClick(column->writeAreaButton, Qt::LeftButton);
    QTest::mouseClick(screen.areaCell(1)->writeAreaButton, Qt::LeftButton);
    EXPECT_EQ(column->writeAreaButton->property("writeState").toInt(), 0);
    EXPECT_FALSE(screen.writeSelButton->isEnabled());
    EXPECT_EQ(screen.writeSelButton->property("textGrey").toInt(), 206);
    QTest::mouseClick(column->sceneTableView->cell(2)->writeButton, Qt::LeftButton);
    EXPECT_TRUE(model.areaCellViewModels[0].scenes[2].write);
    EXPECT_EQ(column->writeAreaButton->property("writeState").toInt(), 1);
    EXPECT_TRUE(screen.writeSelButton->isEnabled());
}

// Tapped after another scene played and was tapped off, a scene plays: its own effect runs
// (the earlier scene's, at the same priority, is gone); tapped off, nothing runs.
TEST_F(Views, ASceneTappedAfterAnotherPlaysItsOwnEffect) {
    layer(0, 0, 1, 0, 500);
    layer(0, 1, 1, 0, 500);
    build();
    PlayWriteViewController screen(context());
    screen.resize(1000, 700);
    screen.show();
    QTest::qWait(10);
    PlayWriteSceneTable* table = screen.areaCell(0)->sceneTableView;
    const auto tap = [&](int row) {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          QPoint(100, table->rowViewportPosition(row) + 30));
    };
    auto& manager = engine.manager();
    tap(0);
    tap(0);
    EXPECT_TRUE(manager.runningEffects().empty());
    EXPECT_EQ(engine.registeredCount(), 0u);
    tap(1);
    ASSERT_TRUE(model.areaCellViewModels[0].scenes[1].isSelected);
    const auto played = model.selectedScenes.at(0)->layers;
    ASSERT_EQ(played.size(), 1u);
    const auto running = manager.runningEffects();
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(running[0]->tessaroLayer, played[0]);
    EXPECT_FALSE(running[0]->paused());
    EXPECT_TRUE(engine.isRegistered(running[0].get()));
    tap(1);
    EXPECT_TRUE(manager.runningEffects().empty());
    EXPECT_EQ(engine.registeredCount(), 0u);
}

TEST_F(Views, ALongPressDragReordersTheAreaAndAPlainDragDoesNot) {
    PlayWriteViewController screen(context());
    screen.resize(1000, 700);
    screen.show();
    QTest::qWait(10);
    PlayWriteSceneTable* table = screen.areaCell(0)->sceneTableView;
    auto mouse = [&](QEvent::Type type, QPoint at) { QtTest::mouseOnTable(table, type, at); };
    // Places on screen, whichever row shows there.
    const auto y = [](int place) { return place * PlayWriteSceneTable::kRowHeight + 30; };
    // Past a row's middle by more than a third of its height: the held row takes its place.
    const auto past = [&](int row) { return QPoint(100, y(row) + 24); };
    const auto name = [&](int row) {
        return table->cell(row)->sceneNameLabel->text().toStdString();
    };
    const auto stored = [&](int row) {
        return model.areaCellViewModels[0].scenes[size_t(row)].name;
    };
    // A press dragged at once (a slipped click, a scroll) moves no scene.
    const std::string first = name(0), second = name(1), third = name(2);
    mouse(QEvent::MouseButtonPress, QPoint(100, y(0)));
    mouse(QEvent::MouseMove, past(1));
    mouse(QEvent::MouseMove, past(2));
    mouse(QEvent::MouseButtonRelease, past(2));
    EXPECT_EQ(name(0), first);
    EXPECT_EQ(name(2), third);
    EXPECT_EQ(stored(0), first);

    // Held, then dragged: the rows trade places on screen as it passes them.
    mouse(QEvent::MouseButtonPress, QPoint(100, y(0)));
    WAIT_ASSERT_WITH_TIMEOUT(QtTest::dragBegun(table), 10000);
    mouse(QEvent::MouseMove, past(1));
    // The second row rises into the first place, then the third into the second.
    WAIT_ASSERT_EQ_WITH_TIMEOUT(name(table->rowAt(y(0))), second, 10000);
    mouse(QEvent::MouseMove, past(2));
    WAIT_ASSERT_EQ_WITH_TIMEOUT(name(table->rowAt(y(1))), third, 10000);
    EXPECT_EQ(name(table->rowAt(y(0))), second);
    mouse(QEvent::MouseButtonRelease, past(2));
    WAIT_ASSERT_EQ_WITH_TIMEOUT(name(2), first, 10000);
    EXPECT_EQ(name(0), second);
    EXPECT_EQ(stored(2), first);
    EXPECT_FALSE(model.areaCellViewModels[0].scenes[2].isSelected) << "a drag is no tap";

    // A drag a modal alert cuts off ends there as on a release: the next tap only selects.
    const std::string top = name(0), middle = name(1);
    // The last drag's snapshot home first, so that the one seen lifted is this press's.
    WAIT_ASSERT_WITH_TIMEOUT(!QtTest::dragBegun(table), 10000);
    mouse(QEvent::MouseButtonPress, QPoint(100, y(0)));
    WAIT_ASSERT_WITH_TIMEOUT(QtTest::dragBegun(table), 10000);
    mouse(QEvent::MouseMove, past(1));
    mouse(QEvent::MouseMove, past(2));
    {
        QWidget alert;
        alert.setWindowModality(Qt::ApplicationModal);
        alert.show();
        QApplication::processEvents();
    }
    QTest::qWait(10);
    EXPECT_EQ(name(2), top);
    mouse(QEvent::MouseButtonPress, QPoint(100, y(0)));
    mouse(QEvent::MouseButtonRelease, QPoint(100, y(0)));
    EXPECT_EQ(name(0), middle);
    EXPECT_EQ(name(2), top);
    EXPECT_TRUE(model.areaCellViewModels[0].scenes[0].isSelected);
}

TEST_F(Views, CalendarShowAndHideRestoreTheCollectionFrame) {
    PlayWriteViewController screen(context());
    screen.resize(1000, 700);
    screen.show();
    QTest::qWait(10);
    const QRect before = screen.collectionView->geometry();
    model.showCalendar(true);
    EXPECT_TRUE(screen.calendarContainerView->isVisible());
    const QRect shown = screen.collectionView->geometry();
    EXPECT_EQ(shown.top(), screen.calendarContainerView->geometry().bottom() + 1);
    EXPECT_EQ(shown.bottom(), before.bottom()) << "the bottom edge stays";
    EXPECT_EQ(screen.areaCell(0)->height(), screen.collectionView->viewport()->height());
    model.showCalendar(false);
    EXPECT_EQ(screen.collectionView->geometry(), before);
}

// There is no calendar on the phone: made after a tablet screen, the phone answers the model's
// calendar call, holds no calendar, and its scene table keeps its frame.
TEST_F(Views, PhoneHasNoCalendar) {
    PlayWriteViewController tablet(context());
    PlayWriteViewControllerPhone phone(context());
    phone.resize(390, 480);
    phone.show();
    QTest::qWait(10);
    EXPECT_EQ(phone.calendarContainerView, nullptr);
    const QRect before = phone.sceneTableView->geometry();
    model.showCalendar(true);
    EXPECT_EQ(phone.sceneTableView->geometry(), before);
    EXPECT_TRUE(tablet.calendarContainerView->isHidden()) << "the newest screen answers";
    phone.toggleCalendar(true);
    EXPECT_EQ(phone.sceneTableView->geometry(), before);
}

TEST_F(Views, EditPopoverOpensFromTheRowsSettingsButton) {
    PlayWriteViewController screen(context());
    screen.resize(1000, 700);
    screen.show();
    QTest::qWait(10);
    int deletable = -1;
    screen.presenter()->addSegue("EditScenePopoverSegue", Presenter::Style::Popover, [&](QWidget*) {
        deletable = int(screen.controller.editedAreaSceneCount());
        return new QLabel("edit");
    });
    QTest::mouseClick(screen.areaCell(0)->sceneTableView->cell(1)->settingsButton, Qt::LeftButton);
    EXPECT_EQ(model.editScene, std::make_pair(int64_t(1), int64_t(0)));
    EXPECT_EQ(deletable, 3);
    QPointer<PopoverWidget> frame = presentedPopover(screen);
    ASSERT_TRUE(frame);
    // The anchor lies on the tapped row of the first column.
    const QRect row = screen.areaCell(0)->sceneTableView->cell(1)->geometry();
    const int rowY =
        screen.areaCell(0)->sceneTableView->viewport()->mapTo(&screen, row.center()).y();
    EXPECT_NEAR(screen.popoverAnchor->y(), rowY, 2);
    frame->close();
    EXPECT_TRUE(frame.isNull() || !frame->isVisible()) << "no write running: a tap outside closes";
}

// A wider screen scrolls the columns back from the end they were scrolled to: the edit popover
// open on a row moves with the row's settings button, not left where it was.
TEST_F(Views, TheEditPopoverFollowsItsRowWhenAWiderScreenScrollsTheColumnsBack) {
    PlayWriteViewController screen(context());
    screen.presenter()->addSegue("EditScenePopoverSegue", Presenter::Style::Popover,
                                 [](QWidget*) { return new QLabel("edit"); });
    screen.resize(500, 700);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    QScrollBar* bar = screen.collectionView->horizontalScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_GT(bar->value(), 100);
    // The first column, cut at the left: the box beside its button fits at either width.
    PlayWriteSceneCell* row = screen.areaCell(0)->sceneTableView->cell(0);
    ASSERT_TRUE(row);
    QTest::mouseClick(row->settingsButton, Qt::LeftButton);
    const QPointer<PopoverWidget> frame = presentedPopover(screen);
    ASSERT_TRUE(frame);
    // The popover's left middle from the button's centre.
    const auto off = [&] {
        const QPoint centre =
            row->settingsButton->mapToGlobal(row->settingsButton->rect().center());
        return QPoint(frame->x(), frame->geometry().center().y()) - centre;
    };
    const QPoint opened = off();
    screen.resize(1000, 700);
    ASSERT_EQ(bar->maximum(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame && off() == opened; }, 5000))
        << "the popover stands " << off().x() - opened.x() << " px beside where it pointed";
    frame->close();
}

// A cloud copy opened under the shown screen: its cells are the copy's at once, and the Delete
// Scene question and the Edit Scene button left open over a cell of the project before change
// nothing of the copy's scenes and say so.
TEST_F(Views, AProjectOpenedUnderTheScreenIsShownAtOnceAndQuestionsOverItsCellsDoNothing) {
    pm.createProject("Cloud copy");
    pm.addScene("Kept 2");
    const auto open = [this](const char* name) {
        const auto order = pm.projectsInOrder();
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i]->name() == name) pm.projectPosition = int64_t(i);
        pm.openSelectedProject();
    };
    const auto stored = [this] {
        std::vector<std::string> out;
        for (auto* s : pm.scenesOfArea(0)) out.push_back(s->name().value_or(""));
        return out;
    };
    const auto rows = [](PlayWriteViewController& screen) {
        std::vector<std::string> out;
        auto* table = screen.areaCell(0)->sceneTableView;
        for (int r = 0; r < table->rowCount(); ++r)
            if (auto* row = table->cell(r))
                out.push_back(row->sceneNameLabel->text().toStdString());
        return out;
    };
    for (const bool deleteAsked : {true, false}) {
        SCOPED_TRACE(deleteAsked ? "delete scene" : "edit scene");
        open("Hall");
        PlayWriteViewController screen(context());
        int settingsShown = 0;
        screen.presenter()->addSegue("EditScenePopoverSegue", Presenter::Style::Popover,
                                     [&](QWidget*) {
                                         return new EditScenePopoverViewController(
                                             model, screen.controller.editedAreaSceneCount(), {});
                                     });
        screen.presenter()->addSegue("SceneSettingSegue", Presenter::Style::Popover, [&](QWidget*) {
            ++settingsShown;
            return new QLabel("settings");
        });
        screen.resize(1000, 700);
        screen.show();
        model.openScreen();
        ASSERT_EQ(screen.areaCellCount(), 2);
        QTest::mouseClick(screen.areaCell(0)->sceneTableView->cell(1)->settingsButton,
                          Qt::LeftButton);
        auto* popover =
            screen.presenter()->presented()
                ? screen.presenter()->presented()->findChild<EditScenePopoverViewController*>()
                : nullptr;
        ASSERT_TRUE(popover);
        if (deleteAsked) {
            popover->deleteSceneButton()->click();
            ASSERT_TRUE(popover->deleteAlert());
        }
        QPointer<QMessageBox> question = deleteAsked ? popover->deleteAlert() : nullptr;

        open("Cloud copy");
        EXPECT_EQ(screen.areaCellCount(), 1);
        EXPECT_EQ(rows(screen), (std::vector<std::string>{"Scene 1", "Kept 2"}));
        const auto before = stored();
        if (deleteAsked)
            button(question, "Ok")->click();
        else
            popover->editSceneButton()->click();
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(settingsShown, 0);
        WAIT_ASSERT(screen.lastAlert() &&
                    screen.lastAlert()->informativeText().contains("nothing was done"));
        EXPECT_EQ(rows(screen), before);
        screen.lastAlert()->close();
        if (screen.presenter()->presented()) screen.presenter()->unwind();
    }
}

// The scene rows report their two buttons to the list showing them: the area column on a
// tablet, the screen on a phone. A write tap reaches the store and the area's header, a
// settings tap anchors the edit popover on the tapped row.
TEST_F(Views, SceneRowsReportTheirButtonsToTheColumnOrThePhoneScreen) {
    for (const bool phone : {false, true}) {
        SCOPED_TRACE(phone ? "phone" : "tablet");
        std::unique_ptr<PlayWriteViewControllerBase> screen;
        PlayWriteSceneTable* table = nullptr;
        QPushButton* header = nullptr;
        PlayWriteSceneCellDelegate* lister = nullptr;
        if (phone) {
            auto* p = new PlayWriteViewControllerPhone(context());
            screen.reset(p);
            table = p->sceneTableView;
            header = p->writeAreaButton;
            lister = p;
            p->resize(390, 844);
        } else {
            auto* t = new PlayWriteViewController(context());
            screen.reset(t);
            t->resize(1280, 800);
            table = t->areaCell(0)->sceneTableView;
            header = t->areaCell(0)->writeAreaButton;
            lister = t->areaCell(0);
        }
        screen->show();
        QTest::qWait(10);
        ASSERT_EQ(table->rowCount(), 3);
        PlayWriteSceneCell* row = table->cell(2);
        EXPECT_EQ(row->delegate, lister);
        TessaroScene* stored = pm.scenesOfArea(0)[2];
        ASSERT_TRUE(stored->writeToStandAlone());
        EXPECT_EQ(header->property("writeState").toInt(), 2);
        QTest::mouseClick(row->writeButton, Qt::LeftButton);
        EXPECT_FALSE(stored->writeToStandAlone());
        EXPECT_FALSE(row->writeButton->isChecked());
        EXPECT_EQ(header->property("writeState").toInt(), 1);
        QTest::mouseClick(row->writeButton, Qt::LeftButton);
        EXPECT_TRUE(stored->writeToStandAlone());
        EXPECT_EQ(header->property("writeState").toInt(), 2);

        bool opened = false;
        screen->presenter()->addSegue("EditScenePopoverSegue", Presenter::Style::Popover,
                                      [&](QWidget*) {
                                          opened = true;
                                          return new QLabel("edit");
                                      });
        QTest::mouseClick(table->cell(1)->settingsButton, Qt::LeftButton);
        EXPECT_TRUE(opened);
        EXPECT_EQ(model.editScene, std::make_pair(int64_t(1), int64_t(0)));
        const int rowY =
            table->viewport()->mapTo(screen.get(), table->cell(1)->geometry().center()).y();
        EXPECT_NEAR(screen->popoverAnchor->y(), rowY, 2);
        if (auto* frame = presentedPopover(*screen)) frame->close();
    }
}

// Without a delegate a row's buttons only repaint it.
TEST_F(Views, ARowWithoutADelegateOnlyRepaints) {
    PlayWriteSceneCell row(nullptr);
    row.configure(model.areaCellViewModels[0].scenes[0], 0);
    row.resize(320, PlayWriteSceneTable::kRowHeight);
    row.show();
    ASSERT_TRUE(row.writeButton->isChecked());
    const QString marked = row.writeButton->styleSheet();
    QTest::mouseClick(row.writeButton, Qt::LeftButton);
    QTest::mouseClick(row.settingsButton, Qt::LeftButton);
    EXPECT_FALSE(row.writeButton->isChecked());
    EXPECT_NE(row.writeButton->styleSheet(), marked);
    EXPECT_TRUE(pm.scenesOfArea(0)[0]->writeToStandAlone()) << "nothing stored";
    EXPECT_TRUE(model.areaCellViewModels[0].scenes[0].write);
}

TEST_F(Views, PhoneShowsOneAreaChangedBySwipeKeysAndTheAreaList) {
    pm.addArea("Side", 1);
    build();
    PlayWriteViewControllerPhone phone(context());
    installPlayWriteScreenPopovers(*phone.presenter());
    phone.resize(375, 667);
    phone.show();
    QTest::qWait(10);
    EXPECT_EQ(phone.areaNameLabel->text(), "Global");
    EXPECT_EQ(phone.sceneTableView->rowCount(), 3);
    QTest::keyClick(&phone, Qt::Key_Left);
    EXPECT_EQ(phone.indexAreaSelected(), 0) << "nothing before the first area";
    QTest::keyClick(&phone, Qt::Key_Right);
    EXPECT_EQ(phone.areaNameLabel->text(), "Back");
    EXPECT_EQ(phone.sceneTableView->rowCount(), 1);
    // A leftward flick on the scenes shows the next area.
    QWidget* rows = phone.sceneTableView->viewport();
    QTest::mousePress(rows, Qt::LeftButton, {}, QPoint(300, 30));
    QTest::mouseMove(rows, QPoint(150, 34));
    QTest::mouseRelease(rows, Qt::LeftButton, {}, QPoint(150, 34));
    EXPECT_EQ(phone.indexAreaSelected(), 2);
    EXPECT_EQ(phone.areaNameLabel->text(), "Side");
    EXPECT_EQ(phone.areaColorDotView->fillColor(),
              AreaColorDot::toQColor(model.areaCellViewModels[2].color));
    EXPECT_EQ(phone.areaColorLineView->palette().color(QPalette::Window),
              AreaColorDot::toQColor(model.areaCellViewModels[2].color));
    QTest::keyClick(&phone, Qt::Key_Right);
    EXPECT_EQ(phone.indexAreaSelected(), 2) << "nothing after the last";

    // The area button's list: 180 by 3 rows of 44; a choice shows that area and closes it.
    QTest::mouseClick(phone.areaButton, Qt::LeftButton);
    QPointer<PopoverWidget> frame = presentedPopover(phone);
    ASSERT_TRUE(frame);
    auto* list = qobject_cast<PlayWriteSelectAreaViewController*>(frame->content());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), QSize(180, 132));
    list->choose(0);
    EXPECT_EQ(phone.areaNameLabel->text(), "Global");
    EXPECT_EQ(phone.sceneTableView->rowCount(), 3);
    EXPECT_TRUE(frame.isNull() || !frame->isVisible());

    // The phone's write-area button marks the shown area.
    QTest::mouseClick(phone.writeAreaButton, Qt::LeftButton);
    EXPECT_EQ(model.areaCellViewModels[0].write, 0);
    EXPECT_EQ(phone.writeAreaButton->property("writeState").toInt(), 0);
}

TEST_F(Views, TheMenusPlayAndWriteRowPushesTheScreenAndOtherRowsTakeItAway) {
    everySceneLasts(100);
    auto library = std::make_shared<ShellTest::FakeLibrary>();
    auto inline_ = [](std::function<void()> w) { w(); };
    ShellTest::FakeMenuServices services;
    ShellTest::FakeMenuViews views;
    MenuViewModel menu(library, services, inline_, inline_);
    const auto viewsLink = menu.attach(views);
    QWidget window;
    auto* stack = new NavigationStack(&window);
    stack->push(new QLabel("projects"));
    Presenter presenter(stack, &window);
    FixtureViewModel screens{pm, engine.fixtureModel, engine.fixturePainter};
    PlayWriteScreenContext withScreens = context();
    withScreens.screens = &screens;
    PlayWriteNavigation* navigation =
        PlayWriteNavigation::install(menu, stack, &presenter, Idiom::Phone, withScreens);
    // The menu's switch, as the shell tells the row of it.
    auto show = [&](bool on) {
        menu.showPlayAndWriteScreen = on;
        navigation->toggle();
    };
    show(true);
    ASSERT_TRUE(navigation->screen());
    EXPECT_EQ(stack->top(), navigation->screen());
    EXPECT_TRUE(qobject_cast<PlayWriteViewControllerPhone*>(navigation->screen()));
    EXPECT_TRUE(screens.showPlayAndWriteScreen);
    EXPECT_EQ(model.areaCellViewModels.size(), 2u) << "the screen opened the model";
    show(true);  // shown already: the same screen
    EXPECT_EQ(stack->count(), 2);
    // The menu's selection clearing stops what plays.
    model.selectScene(0, 0, false);
    navigation->clearSelection();
    EXPECT_FALSE(model.areaCellViewModels[0].scenes[0].isSelected);
    show(false);
    EXPECT_FALSE(navigation->screen());
    EXPECT_EQ(stack->count(), 1);
    EXPECT_FALSE(screens.showPlayAndWriteScreen);

    // Over a canvas the screen sits in the canvas's panel.
    auto* canvas = new QWidget;
    auto* panel = new QWidget(canvas);
    panel->setObjectName("playAndWriteContainer");
    stack->push(canvas);
    show(true);
    ASSERT_TRUE(navigation->screen());
    EXPECT_EQ(navigation->screen()->parentWidget(), panel);
    EXPECT_EQ(stack->count(), 2);
    show(false);
    EXPECT_FALSE(navigation->screen());
    EXPECT_EQ(stack->top(), canvas);
}

TEST(DeviceInfoViews, FiveRowsReadAnewAtEachReload) {
    HardwareLinkViewsTest::application();
    InfoDevicePopoverViewcontroller none(nullptr);
    EXPECT_EQ(none.infoDeviceTableView->rowCount(), 5);
    EXPECT_EQ(none.cell(0)->infoType->text(), "Device Type");
    EXPECT_EQ(none.cell(4)->infoValue->text(), "") << "no device: empty";
    std::string name = "Stage";
    InfoDevicePopoverViewcontroller popover(std::make_shared<const InfoDeviceViewModel::Device>(
        InfoDeviceViewModel::Device{.uid = [] { return std::string("ORB:PARVO11:100234"); },
                                    .name = [&] { return name; },
                                    .serial = {},
                                    .productName = {},
                                    .ipAddress = {}}));
    EXPECT_EQ(popover.cell(0)->infoValue->text(), "PARVO11");
    EXPECT_EQ(popover.cell(1)->infoValue->text(), "Stage");
    name = "Foyer";
    popover.reload();
    EXPECT_EQ(popover.cell(1)->infoValue->text(), "Foyer");
}

TEST_F(Views, TheMenusInfoButtonOpensThePopoverOfThatDevice) {
    auto library = std::make_shared<ShellTest::FakeLibrary>();
    library->listed = {std::make_shared<ShellTest::FakeDevice>("Stage"),
                       std::make_shared<ShellTest::FakeDevice>("Foyer")};
    auto inline_ = [](std::function<void()> w) { w(); };
    ShellTest::FakeMenuServices services;
    ShellTest::FakeMenuViews views;
    MenuViewModel menu(library, services, inline_, inline_);
    const auto viewsLink = menu.attach(views);
    MainWindow window(menu, ShellSettings{}, {},
                      [](Presenter&, std::function<void()>) { return new QLabel("projects"); });
    // The screens' segues reach the process's models.
    const ShellScreens screens(window, menu, PlendraTest::appModels(), Idiom::Tablet);
    window.show();
    window.menuView()->reload();
    window.menuView()->showDeviceInfo(1);
    auto* frame = qobject_cast<PopoverWidget*>(window.presenter()->presented());
    ASSERT_TRUE(frame);
    auto* info = qobject_cast<InfoDevicePopoverViewcontroller*>(frame->content());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->cell(1)->infoValue->text(), "Foyer");
    EXPECT_EQ(info->cell(0)->infoValue->text(), "") << "no library device behind it";
    frame->close();
}

}  // namespace
