/*
 * Runs the page that shows a layer's colour steps against a real store and engine, and checks that
 * what is done on a cell or in a popover ends up in the stored step it belongs to. A test opens a
 * layer with given steps, selects a cell by index, acts through the popover or the colour-mixing
 * model, then compares the store with the cells. The layer must be opened before a cell is
 * selected, and a step must be selected before an edit has anywhere to go. The mixing model is
 * shared by the page and the colour-mixing screen, and the advanced buttons reach the page through
 * the notification helper.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "Controls/NotificationHelper.h"
#include "Controls/Views/ColorMixingViewController.h"
#include "Controls/Views/EditParameterEffectPopoverViewController.h"
#include "Controls/Views/PopoverPresentation.h"
#include "Controls/Views/SelectColorViewController.h"
#include "Controls/Views/TessaroButton.h"
#include "Controls/Views/TessaroCrossColorSlider.h"
#include "EditorPagesFixture.h"
#include "EffectEditors/Views/EffectColorCell.h"
#include "EffectEditors/Views/EffectColorViewController.h"
#include "Presentation/Views/PopoverWidget.h"
#include "Presentation/Views/Presenter.h"
#include "Store/ColorMixingViewModel.h"

namespace PlendraTest {
namespace {

// The page works with the mixing model, presenter and notifications held here, so it is declared
// after them and goes first.
class ColourPage : public EditorPagesTest {
protected:
    void SetUp() override {
        EditorPagesTest::SetUp();
        page = std::make_unique<EffectColorViewController>(EffectColorViewController::Models{
            *engine, models->colors, mixing, presenter, notifications});
        // Seven cells fit across 700, which makes a cell 100 wide; the geometry expected below
        // rests on this width.
        page->resize(700, 120);
    }
    void TearDown() override {
        // The page goes before the base class drops the editor models it was given.
        page.reset();
        EditorPagesTest::TearDown();
    }
    // Reads the store and not the cell, so a match proves the edit was written. The index is not
    // checked: k must be below the number of steps.
    ColorMix stored(size_t k) { return colorOf(*pm.colorMixesOfCurrentLayer()[k]); }
    // Null when nothing is presented or when the popover is of another kind. Ask again after each
    // step that may replace the popover, and don't keep the pointer.
    SelectColorViewController* selection() {
        return qobject_cast<SelectColorViewController*>(page->presentedPopover.data());
    }

    ColorMixingViewModel mixing{pm};
    Presenter presenter{nullptr, nullptr};
    NotificationHelper notifications;
    std::unique_ptr<EffectColorViewController> page;
};

// Two steps and the add cell make 3 items, and the second cell starts at 700 / 7 = 100. A curve
// with the same two steps has just 2 items.
TEST_F(ColourPage, StepsAndTheAddCellAreSquareSeventhsAndACurveHasNoAddCell) {
    open(EffectType::CHASER, {ColorMix::rgb(255, 0, 0), ColorMix::rgb(0, 0, 255)});
    EXPECT_EQ(page->itemCount(), 3u);
    ASSERT_NE(page->stepCell(1), nullptr);
    EXPECT_EQ(page->cellAt(2)->objectName(), "addColorCell");
    EXPECT_EQ(page->cellAt(1)->geometry(), QRect(100, 0, 100, 100));
    EXPECT_EQ(page->stepCell(1)->fill(), QColor(0, 0, 255));
    EXPECT_EQ(page->stepCell(0)->circleView->width(), 66);
    open(EffectType::CURVE, {ColorMix::rgb(255, 0, 0), ColorMix::rgb(0, 0, 255)});
    EXPECT_EQ(page->itemCount(), 2u);
}

// Delete depends on type and count: a chaser offers it from two steps, a sparkler from three, and
// a curve of two does not. The burst matrix is the case that hides the advanced button.
TEST_F(ColourPage, TheColourSelectionHidesDeleteAndAdvancedAsTheEffectCallsFor) {
    struct Case {
        EffectType type;
        size_t steps;
        bool deleteHidden, advancedHidden;
    };
    for (const Case& c :
         {Case{EffectType::CHASER, 1, true, false}, Case{EffectType::CHASER, 2, false, false},
          Case{EffectType::CURVE, 2, true, false}, Case{EffectType::SPARKLER, 2, true, false},
          Case{EffectType::SPARKLER, 3, false, false},
          Case{EffectType::BURST_MATRIX, 2, false, true}}) {
        open(c.type, std::vector<ColorMix>(c.steps, ColorMix::rgb(0, 255, 0)));
        page->didSelectItem(c.steps - 1);
        EXPECT_EQ(page->selectedColorCellIndex, c.steps - 1);
        EXPECT_TRUE(page->stepCell(c.steps - 1)->isSelected());
        auto* popover = selection();
        ASSERT_NE(popover, nullptr) << EffectTypes::name(c.type);
        ASSERT_NE(popoverOf(popover), nullptr);  // shown through the shell's popover
        EXPECT_EQ(popover->deleteColorButton()->isHidden(), c.deleteHidden)
            << EffectTypes::name(c.type) << c.steps;
        EXPECT_EQ(popover->colorMixButton()->isHidden(), c.advancedHidden)
            << EffectTypes::name(c.type);
        EXPECT_EQ(popover->colorMix, ColorMix::rgb(0, 255, 0));
        // A click outside closes the selection.
        popoverOf(popover)->close();
        // Checked straight after the close, with no event loop run between, so the page has to
        // drop its selection during the close itself.
        EXPECT_FALSE(page->selectedColorCellIndex);
        EXPECT_FALSE(page->stepCell(c.steps - 1)->isSelected());
    }
}

TEST_F(ColourPage, CrossSliderAndColourMixingChangesGoIntoTheSelectedStep) {
    open(EffectType::CHASER,
         {ColorMix::rgb(255, 0, 0), ColorMix::rgb(0, 255, 0), ColorMix::rgb(0, 0, 255)});
    // Marked as favourite first, so that the check below can see a colour edit clear the mark.
    layer->setIsFavorite(true);
    page->didSelectItem(2);
    ASSERT_NE(selection(), nullptr);
    // Calls the slider's delegate directly, standing in for a drag on the slider.
    selection()->colorSliderView()->delegate->crossColorSliderDidChange(ColorMix::rgb(10, 20, 30));
    EXPECT_EQ(stored(2), ColorMix::rgb(10, 20, 30));
    EXPECT_FALSE(layer->isFavorite());
    // The colour-mixing screen's changes arrive through the shared model.
    mixing.currentColorMix = ColorMix::rgb(200, 100, 0);
    // Sends the mix set just above to the selected step, so the mix has to be assigned before this
    // call.
    mixing.updateCurrentEffectColor();
    EXPECT_EQ(stored(2), ColorMix::rgb(200, 100, 0));
    EXPECT_EQ(page->stepCell(2)->fill(), QColor(200, 100, 0));
    // The running effect previews the stored steps.
    ASSERT_EQ(manager().currentEffect->mColors.size(), 3u);
    EXPECT_EQ(manager().currentEffect->mColors[2], ColorMix::rgb(200, 100, 0));
    EXPECT_EQ(stored(1), ColorMix::rgb(0, 255, 0));

    // Delete: the step goes from the store and the row, and nothing stays selected.
    QTest::mouseClick(selection()->deleteColorButton(), Qt::LeftButton);
    EXPECT_EQ(pm.colorMixesOfCurrentLayer().size(), 2u);
    // Two steps are left, and the add cell is the third item.
    EXPECT_EQ(page->itemCount(), 3u);
    EXPECT_FALSE(page->selectedColorCellIndex);
    // The model still holds 200, 100, 0 here, so a write to a remaining step would show as a
    // changed colour.
    mixing.updateCurrentEffectColor();  // no step selected: nothing changes
    EXPECT_EQ(stored(1), ColorMix::rgb(0, 255, 0));
}

TEST_F(ColourPage, TheSingleValuePopoverEditsThePercentageOfTheFixturesChannel) {
    ColorMix step = ColorMix::rgb(128, 0, 0);
    open(EffectType::CHASER, {step});
    page->didSelectItem(0);
    // Selecting a step with these fixtures presents the colour selection, so the single-value
    // popover is asked for by its segue. The step has to be selected already, since the popover
    // shows and edits that one.
    auto* single = dynamic_cast<EditParameterEffectPopoverViewController*>(
        page->performSegue(EffectColorViewController::singleChannelSliderSegue));
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->value, 50);                        // 128 / 255 x 100 = 50.19
    EXPECT_TRUE(single->deleteColorButton->isHidden());  // one step
    EXPECT_FALSE(single->advancedColorButton->isHidden());
    EXPECT_EQ(mixing.currentColorMix, step);
    single->delegate()->popoverValueChanged(50);
    // 50 % of 255 is 127.5, cut to 127. The step held 128, which also shows as 50, so setting the
    // percent already shown still changes the store.
    EXPECT_EQ(stored(0).red, 127);
    EXPECT_EQ(mixing.currentColorMix.red, 127);
    single->delegate()->popoverValueChanged(100);
    EXPECT_EQ(stored(0).red, 255);

    open(EffectType::CURVE, {step, step});
    page->didSelectItem(1);
    single = dynamic_cast<EditParameterEffectPopoverViewController*>(
        page->performSegue(EffectColorViewController::singleChannelSliderSegue));
    ASSERT_NE(single, nullptr);
    // Differs from the colour selection, which hides delete for a curve of two steps.
    EXPECT_FALSE(single->deleteColorButton->isHidden());  // shown for a curve's two steps
}

// The value a percent stores is a whole number below it (1 % stores 2), which the popover
// must open as that percent again; values made elsewhere still open cut toward zero.
TEST_F(ColourPage, TheSingleValuePopoverOpensAtThePercentItSet) {
    open(EffectType::CHASER, {ColorMix::rgb(0, 0, 0)});
    page->didSelectItem(0);
    // Presents the popover afresh and gives the percent it opens at. A failed cast gives -1, which
    // no percent from 0 to 100 can equal.
    auto reopened = [&] {
        auto* single = dynamic_cast<EditParameterEffectPopoverViewController*>(
            page->performSegue(EffectColorViewController::singleChannelSliderSegue));
        return single ? single->value : -1;
    };
    // Also opens the popover that the first pass of the loop edits; later passes edit the one
    // reopened by the pass before.
    ASSERT_GE(reopened(), 0);
    // At 1 %, 2.55 is stored as 2, and 2 / 255 x 100 = 0.78 would show 0 if simply cut, yet the
    // popover has to open at 1.
    for (int percent = 0; percent <= 100; ++percent) {
        auto* single =
            dynamic_cast<EditParameterEffectPopoverViewController*>(page->presentedPopover.data());
        ASSERT_NE(single, nullptr);
        single->delegate()->popoverValueChanged(percent);
        EXPECT_EQ(reopened(), percent) << "stored " << stored(0).red;
    }
    struct Case {
        double red;
        int opens;
    };
    // No percent stores 1, 3, 128 or 254, so these are cut: 254 / 255 x 100 = 99.6 opens at 99,
    // and 1 gives 0.39 and opens at 0.
    for (const Case& c : {Case{1, 0}, Case{3, 1}, Case{128, 50}, Case{254, 99}, Case{255, 100}}) {
        open(EffectType::CHASER, {ColorMix::rgb(c.red, 0, 0)});
        page->didSelectItem(0);
        EXPECT_EQ(reopened(), c.opens) << c.red;
    }
}

TEST_F(ColourPage, TheAddCellAddsSelectsAndOpensTheNewStep) {
    open(EffectType::RAINBOW,
         {ColorMix::rgb(255, 0, 0, 128), ColorMix::rgb(0, 255, 0), ColorMix::rgb(0, 0, 255)});
    // With three steps, item 3 is the add cell. The new step takes that index and the colour of
    // the last step, and the add cell moves on to 4.
    page->didSelectItem(3);
    ASSERT_EQ(pm.colorMixesOfCurrentLayer().size(), 4u);
    EXPECT_EQ(stored(3), ColorMix::rgb(0, 0, 255));
    EXPECT_EQ(page->selectedColorCellIndex, 3u);
    EXPECT_TRUE(page->stepCell(3)->isSelected());
    ASSERT_NE(selection(), nullptr);
    EXPECT_EQ(page->cellAt(4)->objectName(), "addColorCell");
}

// The page resized again and again (a window dragged wider and narrower, a phone turned)
// while a step's colour selection is open: the step stays the selected one, the selection
// points at it where it now is and still writes into it, and no resize leaves anything behind.
TEST_F(ColourPage, AResizeKeepsTheSelectedStepAndLeavesNothingBehind) {
    open(EffectType::CHASER, {ColorMix::rgb(255, 0, 0), ColorMix::rgb(0, 0, 255)});
    // Qt holds back resize events for a hidden widget, so the page must be shown for each resize
    // below to take effect at once.
    page->show();
    page->didSelectItem(1);
    ASSERT_NE(selection(), nullptr);
    // Without a running event loop, objects given to deleteLater stay until this call. Clearing
    // them before both counts keeps waiting deletions from looking like leftovers.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto children = page->colorCollectionView->children().size();
    // Starts at the current 700 and ends at 390, so the selected cell finishes in a different
    // place from where it was selected.
    for (int i = 0; i < 10; ++i) page->resize(i % 2 ? 390 : 700, 120);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(page->colorCollectionView->children().size(), children);
    EXPECT_EQ(page->selectedColorCellIndex, 1u);
    ASSERT_NE(page->stepCell(1), nullptr);
    EXPECT_TRUE(page->stepCell(1)->isSelected());
    EXPECT_FALSE(page->stepCell(0)->isSelected());
    // Fetched after the resizes, as a pointer taken earlier might name a cell that has been
    // replaced.
    EffectColorCell* step = page->stepCell(1);
    // The anchor belongs above the middle of the cell; mapTo turns that point into page
    // coordinates, in which the anchor's x is given.
    EXPECT_EQ(page->anchorPopover->x(), step->mapTo(page.get(), QPoint(step->width() / 2, 0)).x());
    ASSERT_NE(selection(), nullptr);
    page->selectedColorChanged(ColorMix::rgb(0, 255, 0));
    EXPECT_EQ(stored(1), ColorMix::rgb(0, 255, 0));
    EXPECT_EQ(stored(0), ColorMix::rgb(255, 0, 0));
    EXPECT_EQ(page->stepCell(1)->fill(), QColor(0, 255, 0));
}

TEST_F(ColourPage, TheAdvancedColourNotificationOpensTheColourMixingScreen) {
    open(EffectType::CHASER, {ColorMix::rgb(255, 0, 0), ColorMix::rgb(0, 0, 255)});
    int opened = 0;
    presenter.addSegue(QString::fromLatin1(EffectColorViewController::advancedColorSegueId),
                       Presenter::Style::Modal, [&](QWidget*) -> QWidget* {
                           ++opened;
                           // Counting is enough here: null means no screen is handed back for the
                           // presenter to show.
                           return nullptr;
                       });
    page->didSelectItem(0);
    ASSERT_NE(selection(), nullptr);
    // Taken before the click. A QPointer turns null if its widget is deleted, so the check below
    // tells a hidden popover from a destroyed one.
    QPointer<PopoverWidget> shown = popoverOf(selection());
    QTest::mouseClick(selection()->colorMixButton(), Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    // The popover shut without closing the selection: the screen edits this step.
    EXPECT_EQ(page->selectedColorCellIndex, 0u);
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->isVisible());
    // Any popover's advanced button is heard; a page that is gone hears nothing.
    notifications.post(NotificationHelper::advancedColorSegueNotification);
    EXPECT_EQ(opened, 2);
    page.reset();
    // Destroying the page has to remove its observer, or a later post would call into a freed
    // object.
    EXPECT_EQ(notifications.observerCount(NotificationHelper::advancedColorSegueNotification), 0u);
}

// The colour-mixing screen opened from a step, through the advanced button of whichever popover
// the fixtures call for, edits that step: its Save, untouched or after a change, leaves every
// other step as it was.
TEST_F(ColourPage, TheColourMixingScreensSaveWritesTheStepItWasOpenedFor) {
    // The three colours differ, so a save that lands on the wrong step changes a colour the final
    // loop compares.
    const std::vector<ColorMix> steps{ColorMix::rgb(255, 0, 0), ColorMix::rgb(0, 255, 0),
                                      ColorMix::rgb(0, 0, 255)};
    struct Case {
        const char* popover;
        size_t step;
        double red;  // moved to on the screen's red row; negative: untouched
    };
    const char* select = EffectColorViewController::selectColorSegue;
    const char* single = EffectColorViewController::singleChannelSliderSegue;
    const char* channels = EffectColorViewController::multipleChannelTypePopUpSegue;
    for (const Case& c :
         {Case{select, 2, -1}, Case{select, 1, -1}, Case{select, 0, -1}, Case{select, 2, 40},
          Case{single, 1, 40}, Case{channels, 2, -1}, Case{channels, 1, 40}}) {
        open(EffectType::CHASER, steps);
        QPointer<ColorMixingViewController> screen;
        // Registered again in each pass because the handler captures that pass's own screen
        // variable by reference.
        presenter.addSegue(
            QString::fromLatin1(EffectColorViewController::advancedColorSegueId),
            Presenter::Style::Modal, [&](QWidget*) -> QWidget* {
                screen = new ColorMixingViewController(mixing, {[] {}, [] {}}, Idiom::Tablet);
                screen->setAttribute(Qt::WA_DeleteOnClose);
                return nullptr;  // shown here, without a window to fit
            });
        page->didSelectItem(c.step);
        // Presents the popover kind under test for the step just selected, whichever kind the
        // selection itself opened.
        QWidget* shown = page->performSegue(c.popover);
        ASSERT_NE(shown, nullptr) << c.popover;
        auto buttons = shown->findChildren<QPushButton*>();
        // The popovers label this button differently, so it is found by text or object name.
        // Hidden buttons are passed over, since a click has to land on one the user could press.
        const auto advanced = std::find_if(buttons.begin(), buttons.end(), [](QPushButton* b) {
            return b->isVisible() && (b->text().contains("Advanced") || b->text() == "Mix" ||
                                      b->objectName() == "advancedColorButton");
        });
        ASSERT_NE(advanced, buttons.end()) << c.popover;
        QTest::mouseClick(*advanced, Qt::LeftButton);
        ASSERT_NE(screen, nullptr) << c.popover;
        screen->show();
        // What the step should hold after Save: its own colour when untouched, or that colour with
        // the new red, so 0, 0, 255 becomes 40, 0, 255.
        ColorMix edited = steps[c.step];
        if (c.red >= 0) {
            edited.red = c.red;
            mixing.colorMixChannelCellModels[0].channelValue = c.red;
            // The order matters: the row's value goes into the current mix, and the next call
            // sends that mix to the selected step.
            mixing.updateCurrentColorMixFromCells();
            mixing.updateCurrentEffectColor();
        }
        QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
        for (size_t k = 0; k < steps.size(); ++k)
            EXPECT_EQ(stored(k), k == c.step ? edited : steps[k])
                << c.popover << " opened for step " << c.step << ", step " << k;
        // The screen has no parent to delete it. If closing has already deleted it, the QPointer
        // is null and this does nothing.
        delete screen.data();
    }
}

}  // namespace
}  // namespace PlendraTest
