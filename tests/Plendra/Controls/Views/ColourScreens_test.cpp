/*
 * Drives the colour mixing screen and the colour selection popover with synthetic mouse, close and
 * context-menu events, and checks what reaches the view model, the project store and the delegate.
 * Two fixtures put a SQLite store in a temporary folder: one gives the current layer two colour
 * mixes for the full screen, the other adds a presenter widget and a recording delegate for the
 * popover. Test and screen share one ColorMixingViewModel, so a test can set currentColorMix
 * directly and then see which colour a click stores or picks. The application has to exist before
 * the first widget, so both fixtures create it ahead of the test body.
 */
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>

#include "../../Store/StoreTestSupport.h"
#include "../CountedColourScreens.h"
#include "Controls/NotificationHelper.h"
#include "Controls/SelectColorDelegate.h"
#include "Controls/Views/ColorMixChannelCell.h"
#include "Controls/Views/ColorMixingViewController.h"
#include "Controls/Views/PopoverPresentation.h"
#include "Controls/Views/SelectColorViewController.h"
#include "Controls/Views/TessaroButton.h"
#include "Controls/Views/TessaroCircleShadowView.h"
#include "Controls/Views/TessaroCrossColorSlider.h"
#include "Controls/Views/TessaroLabel.h"
#include "Controls/Views/TessaroSlider.h"
#include "Controls/Views/TessaroSliderView.h"
#include "Controls/Views/UserPalletteCell.h"
#include "ControlsViewsApp.h"
#include "Presentation/Views/PopoverWidget.h"
#include "Store/ColorMixingViewModel.h"
#include "Store/ProjectManager.h"
#include "Store/StoreEntities.h"
#include "support/QtWaitAssert.h"

using namespace Plendra;

namespace {

// Member order matters: the store's file lies in dir and the model works on pm, so they are built
// in this order and destroyed in reverse. No member is a widget, so creating the application in
// SetUp() is early enough.
struct MixingScreen : ::testing::Test {
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    ColorMixingViewModel model{pm};
    void SetUp() override {
        ControlsViewsTest::application();
        auto* layer = pm.context().insert<TessaroLayer>();
        // Two mixes at positions 0 and 1. The tests read the one at index 0 back from the store
        // after Save, as that is the one the screen edits.
        for (int i = 0; i < 2; ++i) {
            auto* step = pm.context().insert<TessaroColorMix>();
            step->setPosition(i);
            layer->addColorMixesObject(step);
        }
        pm.currentLayer = layer;
        pm.saveContext();
    }
    // Drags the thumb of channel row k far to the right: the channel's maximum.
    static void dragToEnd(ColorMixChannelCell* cell) {
        TessaroSlider* s = cell->channelSlider->slider();
        // The press has to land on the thumb, so its place is asked from the slider and cut to
        // whole pixels.
        const CanvasRect t = s->thumbRect();
        const QPoint from(int(t.center().x), int(t.center().y));
        QTest::mousePress(s, Qt::LeftButton, {}, from);
        // 1000 pixels is more than the 700-pixel width of the screens here, so the pointer passes
        // the end of the track wherever the thumb started, and the value stops at 255.
        QTest::mouseMove(s, from + QPoint(1000, 0));
        QTest::mouseRelease(s, Qt::LeftButton, {}, from + QPoint(1000, 0));
    }
    // The close the window system sends for the title bar's button.
    static void closeFromTitleBar(QWidget& window) {
        QCloseEvent close;
        // Sets the flag Qt puts on events from the window system. A plain QCloseEvent would look
        // like a close made by the program itself.
        QSpontaneKeyEvent::setSpontaneous(&close);
        // event() is protected in QWidget but public in QObject, and being virtual it still runs
        // the window's own handler. QCoreApplication::sendEvent() would not do, as it clears the
        // spontaneous flag before delivery.
        static_cast<QObject&>(window).event(&close);
    }
};

TEST_F(MixingScreen, ChannelSliderChangesTheColourEverywhere) {
    // Counts how often the screen hands its mixes to the running effect: still 0 after the drag
    // and Cancel, 1 after Save.
    int applied = 0;
    ColorMixingViewController screen(
        model, {.applyColorMixesToCurrentEffect = [&] { ++applied; }, .endEffectEditing = nullptr});
    // A second listener on the same model, to show that a drag on the screen reaches other pages
    // too.
    PlendraTest::CountedEffectColorPage page(model);
    screen.resize(700, 900);
    screen.show();
    // The rows are addressed by index from here on: row 0 is red, and the tests below use row 1
    // for green and row 2 for blue.
    ASSERT_EQ(screen.channelCells().size(), 9u);
    EXPECT_EQ(screen.channelCells()[0]->channelName->text(), "Red");
    EXPECT_EQ(screen.channelCells()[8]->channelValue->text(), "255");
    dragToEnd(screen.channelCells()[0]);
    EXPECT_EQ(screen.channelCells()[0]->channelValue->text(), "255");
    EXPECT_EQ(model.currentColorMix.red, 255);
    // The dot is pure red, so the other channels of the fresh mix add no green or blue to it.
    EXPECT_EQ(screen.currentColorView()->shadowLayerFillColor(), QColor(255, 0, 0));
    // A lower bound, since one drag may report more than one change on its way.
    EXPECT_GE(page.updates, 1);
    EXPECT_TRUE(screen.screenModel().changesMade);

    // Close asks first; Cancel keeps the screen and the change.
    QTest::mouseClick(screen.closeButton(), Qt::LeftButton);
    // The question stays open while the test goes on. A blocking exec() would hold the test inside
    // the mouse click above, and no button could be pressed from here.
    ASSERT_TRUE(screen.changesQuestion());
    EXPECT_EQ(screen.changesQuestion()->text(), "Do you want to use your color changes?");
    QSignalSpy dismissed(&screen, &ColorMixingViewController::dismissed);
    for (auto* b : screen.changesQuestion()->buttons())
        if (b->text() == "Cancel") b->click();
    EXPECT_EQ(dismissed.count(), 0);
    EXPECT_TRUE(screen.isVisible());
    EXPECT_EQ(model.currentColorMix.red, 255);

    EXPECT_EQ(applied, 0);
    QTest::mouseClick(screen.saveButton(), Qt::LeftButton);
    EXPECT_EQ(dismissed.count(), 1);
    // Read from the layer's stored mix, not from the model, which had held 255 since the drag.
    EXPECT_EQ(pm.colorMixesOfCurrentLayer()[0]->red(), 255);
    EXPECT_EQ(applied, 1);  // the running effect takes the saved colour
}

// The window's own close (its title bar, the window system's key) is the Close button: with
// changes it asks, and only an answer that leaves takes the screen away.
TEST_F(MixingScreen, TheWindowsCloseAsksAsTheCloseButtonDoes) {
    // Both callbacks are empty, so this also shows that Save and leaving work without them.
    ColorMixingViewController screen(
        model, {.applyColorMixesToCurrentEffect = nullptr, .endEffectEditing = nullptr});
    screen.resize(700, 900);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    QSignalSpy dismissed(&screen, &ColorMixingViewController::dismissed);
    dragToEnd(screen.channelCells()[1]);
    ASSERT_TRUE(screen.screenModel().changesMade);
    // ASSERT_TRUE returns from the lambda alone, which therefore has to return void; the test body
    // goes on after a failure in here. Visibility is checked before the click, because the close
    // event must be refused until an answer is given.
    auto answer = [&](const QString& button) {
        closeFromTitleBar(screen);
        ASSERT_TRUE(screen.changesQuestion());
        EXPECT_TRUE(screen.isVisible()) << "gone before the answer";
        for (auto* b : screen.changesQuestion()->buttons())
            if (b->text() == button) b->click();
    };
    // Cancel goes first: it keeps both the screen and the change, so the second close asks the
    // same question again and can be answered with Save.
    answer("Cancel");
    EXPECT_TRUE(screen.isVisible());
    EXPECT_EQ(dismissed.count(), 0);
    answer("Save");
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_EQ(pm.colorMixesOfCurrentLayer()[0]->green(), 255);

    // Without changes it leaves at once, as the Close button does.
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    // The screen was saved and shown again, so there is nothing to ask about, and the count of
    // dismissals goes from 1 to 2.
    closeFromTitleBar(screen);
    EXPECT_FALSE(screen.changesQuestion());
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(dismissed.count(), 2);
}

TEST_F(MixingScreen, PaletteCellsStoreAndPick) {
    ColorMixingViewController screen(
        model, {.applyColorMixesToCurrentEffect = nullptr, .endEffectEditing = nullptr});
    screen.resize(700, 900);
    screen.show();
    // The palette shows the stored colours first and the Add cell after them. An empty store gives
    // one cell, and one stored colour gives two, with the Add cell moved to index 1.
    ASSERT_EQ(screen.paletteCells().size(), 1u);
    EXPECT_EQ(screen.paletteCells()[0]->look(), UserPalletteCell::Look::Add);
    // Set straight on the model: the Add cell stores whatever the current colour is at the moment
    // of the click.
    model.currentColorMix = ColorMix::rgb(0, 0, 200);
    QTest::mouseClick(screen.paletteCells()[0], Qt::LeftButton);
    ASSERT_EQ(screen.paletteCells().size(), 2u);
    EXPECT_EQ(screen.paletteCells()[0]->look(), UserPalletteCell::Look::Colour);
    EXPECT_EQ(screen.paletteCells()[0]->userColor->shadowLayerFillColor(), QColor(0, 0, 200));
    // A different colour goes in first, so that the pick shows: blue has to rise from 9 to the
    // stored 200, both in the model and in row 2.
    model.currentColorMix = ColorMix::rgb(9, 9, 9);
    QTest::mouseClick(screen.paletteCells()[0], Qt::LeftButton);
    EXPECT_EQ(model.currentColorMix.blue, 200);
    EXPECT_EQ(screen.channelCells()[2]->channelValue->text(), "200");
    // A press held on a stored colour, or a menu asked over it, replaces it with the current
    // colour in its slot, in the list and in the store; no menu shows.
    const std::function<void(UserPalletteCell*)> ways[] = {
        [&](UserPalletteCell* cell) {
            QSignalSpy held(cell, &UserPalletteCell::longPressed);
            QTest::mousePress(cell, Qt::LeftButton);
            // The hold is real waiting: the button stays down until the cell reports the long
            // press, and the stored colour is replaced then, before the release.
            WAIT_ASSERT_WITH_TIMEOUT(held.count() == 1, 10000);
            // A marker for the check at the end of the loop. The stored colour has blue 0, so if
            // the release counted as a click and picked it, the current blue would fall from 3 to
            // 0.
            model.currentColorMix = ColorMix::rgb(1, 2, 3);
            // The palette was remade under the finger: the cell in its place gets the release.
            QTest::mouseRelease(screen.paletteCells()[0], Qt::LeftButton);
        },
        [&](UserPalletteCell* cell) {
            QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5),
                                   cell->mapToGlobal(QPoint(5, 5)));
            // Sent straight to the cell. Qt offers an unaccepted context-menu event to the parent
            // widget, so accepting it is what keeps a menu of the surroundings from opening.
            QApplication::sendEvent(cell, &menu);
            EXPECT_TRUE(menu.isAccepted());
            model.currentColorMix = ColorMix::rgb(1, 2, 3);
        }};
    // Green 90 goes with the held press and 140 with the context menu. Both replace the colour in
    // slot 0, so the palette stays at two cells and the store at one record.
    for (int green : {90, 140}) {
        model.currentColorMix = ColorMix::rgb(0, green, 0);
        ways[green == 90 ? 0 : 1](screen.paletteCells()[0]);
        ASSERT_EQ(screen.paletteCells().size(), 2u);
        EXPECT_EQ(screen.paletteCells()[0]->userColor->shadowLayerFillColor(), QColor(0, green, 0));
        // Fetched anew in each round, to tell a replaced record from one added beside the old one.
        const auto stored = pm.fetchPaletteColorMixes();
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0]->green(), green);
        EXPECT_EQ(stored[0]->index(), 0);
        EXPECT_EQ(model.currentColorMix.blue, 3) << "the press held picks nothing";
    }
    // Closing without a change after appearing dismisses at once.
    screen.hide();
    // After appearing anew the screen counts as unchanged, although the current colour was set
    // several times before.
    screen.show();
    QSignalSpy dismissed(&screen, &ColorMixingViewController::dismissed);
    QTest::mouseClick(screen.closeButton(), Qt::LeftButton);
    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_FALSE(screen.changesQuestion());
}

// The endEffectEditing callback depends on longTapAdvancedColor. Leaving with the flag set calls
// it and clears the flag, so the second round of show and hide leaves the count at 1.
TEST_F(MixingScreen, LeavingAfterACanvasLongPressEndsTheEditing) {
    int ended = 0;
    ColorMixingViewController screen(
        model, {.applyColorMixesToCurrentEffect = nullptr, .endEffectEditing = [&] { ++ended; }});
    model.longTapAdvancedColor = true;
    screen.show();
    screen.hide();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(model.longTapAdvancedColor);
    screen.show();
    screen.hide();
    EXPECT_EQ(ended, 1);
}

// Counts the delegate's calls and keeps the reported colours in order, so colours.back() is the
// latest one.
struct Recorder : SelectColorDelegate {
    int deleted = 0, closed = 0;
    std::vector<ColorMix> colours;
    void deleteSelectedColor() override { ++deleted; }
    void selectedColorChanged(const ColorMix& c) override { colours.push_back(c); }
    void colorSelectionClosed() override { ++closed; }
};

// As a base class this is constructed before the members of the fixture deriving from it. Popover
// has a QWidget member, and Qt aborts when a widget is made before the QApplication, so SetUp()
// would be too late.
struct AppFirst {
    AppFirst() { ControlsViewsTest::application(); }
};

// The presenter is shown at 400 by 600, and the positions expected in the tests follow from that
// size. Tests open popovers through open(), except the one that uses the shell's popover.
struct Popover : ::testing::Test, AppFirst {
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    ColorMixingViewModel model{pm};
    NotificationHelper notifications;
    QWidget presenter;
    Recorder recorder;
    void SetUp() override {
        presenter.resize(400, 600);
        presenter.show();
    }
    SelectColorViewController* open(QPointF at) { return open(at, &recorder); }
    SelectColorViewController* open(QPointF at, SelectColorDelegate* delegate) {
        auto* popover =
            new SelectColorViewController(&presenter, at, model, notifications, delegate);
        // viewDidLoad() carries the popover's fields over to its views, so it has to run before
        // show(). A test that changes a flag afterwards calls it again.
        popover->viewDidLoad();
        popover->show();
        return popover;
    }
};

// Each source point lies near an edge of the 400 by 600 presenter or beyond it, and the box is
// pushed back inside: 10 from the left, 20 from the top, and 10 from the right and bottom, so 390
// and 590. QRect::right() and bottom() name the last pixel inside, hence the + 1.
TEST_F(Popover, BoxKeepsItsMargins) {
    auto* left = open({5, 400});
    EXPECT_EQ(left->sliderBackground()->x(), 10);
    auto* top = open({200, 30});
    EXPECT_EQ(top->sliderBackground()->y(), 20);
    auto* bottom = open({395, 900});
    EXPECT_EQ(bottom->sliderBackground()->geometry().right() + 1, 390);
    EXPECT_EQ(bottom->sliderBackground()->geometry().bottom() + 1, 590);
    // Opened without a colour of its own, the popover makes its initial colour the model's current
    // one.
    EXPECT_TRUE(model.currentColorMix == SelectColorViewController::initialColorMix());
}

// The presenter resized (a window turned) and back while the picker is up: the picker goes on
// covering it all, and its box stays whole inside it, beside the source point where it fits.
TEST_F(Popover, TheCoverAndItsBoxFollowThePresentersSize) {
    // The source point is near the lower right corner. At 600 by 400 its y of 550 lies below the
    // presenter, and the box still has to fit inside.
    const std::unique_ptr<SelectColorViewController> picker(open({350, 550}));
    const QRect opened = picker->sliderBackground()->geometry();
    for (const QSize size : {QSize(600, 400), QSize(400, 600)}) {
        SCOPED_TRACE(size.width());
        presenter.resize(size);
        // The picker may follow the new size later than the resize() call, so the event loop runs
        // until both agree.
        EXPECT_TRUE(QTest::qWaitFor([&] { return picker->geometry() == presenter.rect(); }))
            << picker->width() << "x" << picker->height();
        EXPECT_TRUE(presenter.rect().contains(picker->sliderBackground()->geometry()));
    }
    // Back at the first size the box is exactly where it opened, so the passage through the other
    // size leaves no shift behind.
    EXPECT_EQ(picker->sliderBackground()->geometry(), opened);
}

TEST_F(Popover, ClicksOnTheBoxStayOutsideClose) {
    auto* p = open({200, 400});
    p->isDeleteButtonHidden = true;
    p->isArrowHidden = true;
    // Called a second time because open() already ran it with both flags unset.
    p->viewDidLoad();
    EXPECT_FALSE(p->deleteColorButton()->isVisible());
    EXPECT_FALSE(p->arrowView()->isVisible());
    EXPECT_TRUE(p->colorMixButton()->isVisible());
    // A click on the box must not pass through to the cover behind it, which would close the
    // popover. The click at (2, 2) further down does hit the cover, and closing is reported once.
    QTest::mouseClick(p->greyBackground(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(recorder.closed, 0);
    QTest::mouseClick(p, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(recorder.closed, 1);

    // With a null delegate the delete button has nobody to tell, but it still has to take the
    // popover away.
    auto* q = open({200, 400}, nullptr);
    QTest::mouseClick(q->deleteColorButton(), Qt::LeftButton);
    EXPECT_FALSE(q->isVisible()) << "no delegate: only dismissed";
    auto* r = open({200, 400});
    QTest::mouseClick(r->deleteColorButton(), Qt::LeftButton);
    EXPECT_EQ(recorder.deleted, 1);
}

TEST_F(Popover, CrossSliderColoursReachTheDelegate) {
    auto* p = open({200, 400});
    TessaroCrossColorSlider* slider = p->colorSliderView();
    // The thumb's place depends on the colour, so it is read from the slider before the press and
    // again before the double click.
    const QPoint thumb = slider->thumbGeometry().center();
    QTest::mousePress(slider, Qt::LeftButton, {}, thumb);
    QTest::mouseMove(slider, thumb + QPoint(0, 60));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, thumb + QPoint(0, 60));
    ASSERT_FALSE(recorder.colours.empty());
    EXPECT_TRUE(recorder.colours.back() == model.currentColorMix);
    // Pure red has green + blue = 0, so any other sum proves that the 60 pixels downwards changed
    // the hue.
    EXPECT_NE(recorder.colours.back().green + recorder.colours.back().blue, 0) << "a new hue";

    // Double click on the thumb goes back to the pure hue.
    slider->setColorMix(ColorMix::rgb(255, 128, 128));
    // Taken after setColorMix(), so that the double click alone is counted. It must report one
    // colour: pale red (255, 128, 128) goes back to full red (255, 0, 0).
    const size_t before = recorder.colours.size();
    QTest::mouseDClick(slider, Qt::LeftButton, {}, slider->thumbGeometry().center());
    EXPECT_EQ(recorder.colours.size(), before + 1);
    EXPECT_TRUE(recorder.colours.back() == ColorMix::rgb(255, 0, 0));

    // A save on the mixing screen moves the live popover's slider.
    model.currentColorMix = ColorMix::rgb(0, 255, 0);
    model.updateSliderColor();
    // Pure green has a hue of 120 degrees out of 360, which is 1/3 on the slider's scale from 0 to
    // 1.
    EXPECT_NEAR(slider->model().colorHSB[0], 1.0 / 3, 1e-9);
    // The model outlives the popover. Were the popover still registered with it after this, the
    // next update would call into a destroyed object.
    delete p;
    model.updateSliderColor();  // the popover is gone: nothing happens
}

// A drag whose release never comes (a modal alert opens) ends there: a later tap beside the
// bars picks no colour.
TEST_F(Popover, ACrossSliderDragCutOffByAModalWindowEndsThere) {
    const std::unique_ptr<SelectColorViewController> screen(open({200, 400}));
    TessaroCrossColorSlider* slider = screen->colorSliderView();
    const QRect thumb = slider->thumbGeometry();
    QTest::mousePress(slider, Qt::LeftButton, {}, thumb.center());
    QTest::mouseMove(slider, thumb.center() + QPoint(0, 60));
    QWidget alert;
    alert.setWindowModality(Qt::ApplicationModal);
    // Qt gives no mouse input to a window blocked by a modal one, so the release would never
    // arrive and the slider has to let go of the thumb by itself.
    alert.show();
    EXPECT_FALSE(slider->model().isThumbTouched);
    alert.hide();
    // Counted after the alert, so the colours of the drag itself do not matter; the tap alone must
    // add none.
    const size_t before = recorder.colours.size();
    // 30 pixels left of the thumb and 100 below its centre. The assertion after it makes sure the
    // tap still lands on the slider, as a click outside would prove nothing.
    const QPoint beside(thumb.left() - 30, thumb.center().y() + 100);
    ASSERT_TRUE(slider->rect().contains(beside));
    QTest::mouseClick(slider, Qt::LeftButton, {}, beside);
    EXPECT_EQ(recorder.colours.size(), before);
}

// Shown through the shell's popover the box is the content, and a click
// outside the popover closes the selection as the clear area does.
TEST_F(Popover, InTheShellsPopoverTheBoxIsTheContent) {
    auto* p =
        new SelectColorViewController(&presenter, {200, 400}, model, notifications, &recorder);
    // Here presentPopover() comes before viewDidLoad(), because the layout depends on being in a
    // popover: no cover, no arrow, and the box at (0, 0) filling the whole view. The QPointer
    // turns null should the popover be deleted.
    QPointer<PopoverWidget> shown = presentPopover(p, &presenter, {200, 400});
    p->viewDidLoad();
    EXPECT_TRUE(p->inPopover());
    EXPECT_EQ(p->size(), p->greyBackground()->size());
    EXPECT_EQ(p->sliderBackground()->pos(), QPoint(0, 0));
    EXPECT_FALSE(p->arrowView()->isVisible());
    shown->close();
    EXPECT_EQ(recorder.closed, 1);

    // Delete and the advanced button shut the popover without closing the selection.
    int advanced = 0;
    // The advanced button speaks through the notification centre and not through the delegate, so
    // it needs a counter of its own.
    auto heard = notifications.observe(NotificationHelper::advancedColorSegueNotification,
                                       [&] { ++advanced; });
    for (bool remove : {true, false}) {
        auto* q =
            new SelectColorViewController(&presenter, {200, 400}, model, notifications, &recorder);
        QPointer<PopoverWidget> popover = presentPopover(q, &presenter, {200, 400});
        q->viewDidLoad();
        QTest::mouseClick(remove ? q->deleteColorButton() : q->colorMixButton(), Qt::LeftButton);
        // Right after the click the popover is hidden but must still exist, as the button's
        // handler has only just returned from inside it.
        ASSERT_NE(popover, nullptr);
        EXPECT_FALSE(popover->isVisible());
    }
    // Still the 1 from shown->close() above: neither button counts as closing the selection.
    EXPECT_EQ(recorder.closed, 1);
    EXPECT_EQ(recorder.deleted, 1);
    EXPECT_EQ(advanced, 1);
}

}  // namespace
