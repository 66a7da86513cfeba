/*
 * Exercises the page that edits a layer's speed and its time, in tablet and phone layouts. A test
 * prepares the layer, makes a page, and opens an effect type, which loads the layer's values into
 * the rows. Tapping a time field opens a percentage popover; the value it reports goes back
 * through the page to the tapped field and on to the layer's end time. The speed slider reports to
 * the page in a similar way. The model remembers which row and field were tapped, so a tap has to
 * come before a popover value is sent.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <memory>

#include "Controls/Views/EffectTimeCell.h"
#include "Controls/Views/EffectTimeFields.h"
#include "Controls/Views/PopoverPresentation.h"
#include "Controls/Views/TessaroSliderView.h"
#include "EditorPagesFixture.h"
#include "EffectEditors/Views/EffectSpeedCell.h"
#include "EffectEditors/Views/EffectSpeedTimeEditorViewController.h"
#include "EffectEditors/Views/EffectSpeedTimeEditorViewControllerPhone.h"
#include "EffectEditors/Views/EffectTimeTableViewCell.h"
#include "Presentation/Views/PopoverWidget.h"

namespace PlendraTest {
namespace {

using N = EffectParameterName;

// Lets a test run the same steps on either layout. The phone page derives from the tablet page, so
// both are held by the base type.
class SpeedTimePages : public EditorPagesTest {
protected:
    using Page = std::unique_ptr<EffectSpeedTimeEditorViewController>;
    // The tablet's page, or the phone's.
    Page makePage(bool phone) {
        if (phone)
            return Page(new EffectSpeedTimeEditorViewControllerPhone(*engine, models->speedTime));
        return Page(new EffectSpeedTimeEditorViewController(*engine, models->speedTime));
    }
    // Gives null when the row is not the tablet's time cell, for instance a speed row, so callers
    // check it before use.
    EffectTimeCell* timeCell(EffectSpeedTimeEditorViewController& page, size_t s) {
        return dynamic_cast<EffectTimeCell*>(page.cellAt(s));
    }
};

TEST_F(SpeedTimePages, OpeningALayerFillsTheRowsOfTheEngineEditor) {
    // The models the app makes are the engine's speed and time editor.
    EXPECT_EQ(engine->speedTimeEditor(), &models->speedTime);
    layer->setStartTime(0);
    // Times count hundredths of a second: 360,000 to the hour, 6,000 to the minute and 100 to the
    // second. This end time is 372,345, shown as 01, 02, 03 and 45.
    layer->setEndTime(1 * 360'000 + 2 * 6'000 + 3 * 100 + 45);
    EffectSpeedTimeEditorViewController page(*engine, models->speedTime);
    page.resize(600, 100);
    open(EffectType::CHASER);
    EXPECT_EQ(models->speedTime.currentProperties, (std::vector<N>{N::Time, N::Speed}));
    auto* cell = timeCell(page, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->hoursValue->text(), "01");
    EXPECT_EQ(cell->minutesValue->text(), "02");
    EXPECT_EQ(cell->secondsValue->text(), "03");
    EXPECT_EQ(cell->hundredthsValue->text(), "45");
    // Values below ten are padded to two digits, as in "01" above, but a longer number is not cut.
    EXPECT_EQ(EffectTimeFields::fieldText(123), "123");
    // Two rows side by side, each half the page; the last one has no divider.
    ASSERT_NE(dynamic_cast<EffectSpeedCell*>(page.cellAt(1)), nullptr);
    EXPECT_EQ(page.collectionView->geometry(), QRect(0, 0, 600, 78));
    EXPECT_EQ(cell->geometry(), QRect(0, 0, 300, 78));
    EXPECT_EQ(page.cellAt(1)->geometry(), QRect(300, 0, 300, 78));
    EXPECT_FALSE(cell->divider->isHidden());
    EXPECT_TRUE(static_cast<EffectSpeedCell*>(page.cellAt(1))->divider->isHidden());
    EXPECT_EQ(models->speedTime.cellWidth, 300);

    // A basic effect: one time row, half the page wide and centred.
    open(EffectType::BASIC);
    // The single row keeps the 300 pixels it would have beside a second one, and the rest is split
    // evenly: (600 - 300) / 2 = 150.
    EXPECT_EQ(page.collectionView->geometry(), QRect(150, 0, 300, 78));
    EXPECT_EQ(page.cellAt(0)->width(), 300);
    EXPECT_EQ(page.cellAt(1), nullptr);
}

TEST_F(SpeedTimePages, FieldsOpenAndReturnThroughThePercentagePopover) {
    EffectSpeedTimeEditorViewController page(*engine, models->speedTime);
    page.resize(600, 100);
    layer->setSpeedPercent(35);
    // The conversions between field and percentage drop the fraction, and the top of the scale is
    // the field's largest value (23, 59 or 99). Hour 12 opens at 12 * 100 / 23 = 52. Sending 52
    // back gives 23 * 52 / 100 = 11.96, kept as 11. Likewise minute 30 opens at 50 and returns as
    // 29, so sending back the percentage a field opened at can lower it by one.
    struct Case {
        TimeProperty field;
        int64_t value;
        int opensAt;
        int movedTo;
        int64_t becomes;
    };
    for (const Case& c :
         {Case{TimeProperty::HOURS, 12, 52, 52, 11}, Case{TimeProperty::MINUTES, 30, 50, 50, 29},
          Case{TimeProperty::SECONDS, 0, 0, 100, 59}, Case{TimeProperty::HUNDRETHS, 0, 0, 100, 99},
          Case{TimeProperty::HOURS, 0, 0, 100, 23}}) {
        TimeFields start{0, 0, 0, 0};
        // The enum value doubles as the index into the four time fields, and below into the
        // buttons and the model's values.
        start[size_t(c.field)] = c.value;
        // The times are set before the effect is opened, because opening is what loads them into
        // the row.
        layer->setStartTime(0);
        layer->setEndTime(joinTime(start));
        open(EffectType::RAINBOW);
        auto* cell = timeCell(page, 0);
        ASSERT_NE(cell, nullptr);
        cell->fields->buttons[size_t(c.field)]->click();
        auto* popover = page.editParameterPopoverController.data();
        ASSERT_NE(popover, nullptr);
        EXPECT_EQ(popover->value, c.opensAt) << int(c.field);
        EXPECT_EQ(popover->sliderView->value(), c.opensAt);
        popover->delegate()->popoverValueChanged(c.movedTo);
        EXPECT_EQ(models->speedTime.timePropertyValues[0][size_t(c.field)], c.becomes);
        // Only the edited field changes in the expected time, so comparing the joined value also
        // shows that the other three fields stayed at zero.
        start[size_t(c.field)] = c.becomes;
        EXPECT_EQ(layer->endTime(), joinTime(start));
        // A click outside: the page forgets the popover.
        ASSERT_NE(popoverOf(popover), nullptr);
        // The next round opens its own popover, so this one is closed and the page's pointer must
        // be null again.
        popoverOf(popover)->close();
        EXPECT_EQ(page.editParameterPopoverController, nullptr);
    }
}

// Tap positions are given relative to the cell. The same x of 250 in row 1 must therefore be moved
// right by one cell width, 300 on a page 600 wide with two rows, while y is taken over unchanged.
TEST_F(SpeedTimePages, TheSecondRowsAnchorLiesOneCellFurther) {
    EffectSpeedTimeEditorViewController page(*engine, models->speedTime);
    page.resize(600, 100);
    open(EffectType::CHASER);
    std::vector<int> anchors;
    for (int64_t row : {0, 1}) {
        page.timeFieldTapped(row, TimeProperty::HUNDRETHS, 250, 40);
        anchors.push_back(page.sliderAnchor->x());
        EXPECT_EQ(page.sliderAnchor->y(), 40);
        EXPECT_EQ(models->speedTime.timeProperty, TimeProperty::HUNDRETHS);
        EXPECT_EQ(models->speedTime.cellIndexTapped, row);
    }
    EXPECT_EQ(anchors[1] - anchors[0], 300);
}

// The slider is set beyond the range on purpose: 150 must arrive in the layer as 100. The
// favourite mark is set first to show that changing the speed clears it.
TEST_F(SpeedTimePages, TheSpeedSliderStartsAtTheLayersSpeedAndSetsIt) {
    layer->setSpeedPercent(35);
    layer->setIsFavorite(true);
    EffectSpeedTimeEditorViewController page(*engine, models->speedTime);
    page.resize(600, 100);
    open(EffectType::CHASER);
    auto* speed = static_cast<EffectSpeedCell*>(page.cellAt(1));
    EXPECT_EQ(speed->speedSlider->value(), 35);
    speed->speedSlider->setValue(150);
    // Only the slider is passed along; the page takes the new speed from it.
    page.sliderViewDidChangeValue(speed->speedSlider);
    EXPECT_EQ(layer->speedPercent(), 100);  // the effect's clamp, in the stored layer
    EXPECT_FALSE(layer->isFavorite());
}

// The tablet's and the phone's speed sliders show the speed of the layer opened, the second
// layer opened as much as the first.
TEST_F(SpeedTimePages, BothSpeedSlidersShowEachOpenedLayersSpeed) {
    struct Form {
        const char* what;
        bool phone;
        // The speed row comes second on the tablet and first on the phone.
        size_t speedRow;
    };
    for (const Form& form : {Form{"tablet", false, 1}, Form{"phone", true, 0}}) {
        // The page made last is the one the model reloads.
        const Page page = makePage(form.phone);
        page->resize(600, 500);
        // One page stays in place for both openings, so a slider filled only the first time would
        // still show 35 when 70 is expected.
        for (int64_t speed : {35, 70}) {
            layer->setSpeedPercent(speed);
            open(EffectType::CHASER);
            // The cell is looked up again after each opening, so the test does not depend on rows
            // surviving a reload.
            auto* cell = dynamic_cast<EffectSpeedCell*>(page->cellAt(form.speedRow));
            ASSERT_NE(cell, nullptr) << form.what;
            EXPECT_EQ(cell->speedSlider->value(), speed) << form.what;
        }
    }
}

// Two rows of 60 take the lowest 120 of the 500 pixels, so the table starts at 380. The model's
// cell width is still half the page, 200, although the rows are stacked and span the full width.
TEST_F(SpeedTimePages, ThePhoneStacksTheRowsOnTheBottomEdgeSpeedFirst) {
    EffectSpeedTimeEditorViewControllerPhone page(*engine, models->speedTime);
    page.resize(400, 500);
    layer->setEndTime(30 * 6'000);
    open(EffectType::CHASER);
    EXPECT_EQ(page.speedTimeTableView->geometry(), QRect(0, 380, 400, 120));
    ASSERT_NE(dynamic_cast<EffectSpeedCell*>(page.cellAt(0)), nullptr);
    auto* time = dynamic_cast<EffectTimeTableViewCell*>(page.cellAt(1));
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->index, 1);
    EXPECT_EQ(time->minutesValue->text(), "30");
    EXPECT_EQ(models->speedTime.cellWidth, 200);

    // The row tells the model of the tap itself; a second tap only moves the anchor.
    time->minutesButton->click();
    EXPECT_EQ(models->speedTime.cellIndexTapped, 1);
    // Equals one cell width, matching a tap in row 1.
    EXPECT_EQ(models->speedTime.cellOffset, 200);
    EXPECT_EQ(models->speedTime.timeProperty, TimeProperty::MINUTES);
    auto* popover = page.editParameterPopoverController.data();
    ASSERT_NE(popover, nullptr);
    // Minute 30 of at most 59 is 50.8 percent, cut to 50.
    EXPECT_EQ(popover->value, 50);
    // The anchor stands over the tapped field on its row's top edge: the popover opens just
    // above the field, a further tap moves it along.
    const auto fieldX = [&](QWidget* field) {
        return field->mapTo(&page, field->rect().center()).x();
    };
    // The table starts at 380 and the time row is the second one, so its top edge lies one row
    // height of 60 further down.
    EXPECT_EQ(page.sliderAnchor->y(), 380 + 60);
    EXPECT_NEAR(page.sliderAnchor->x(), fieldX(time->minutesButton), 1);
    time->hoursButton->click();
    EXPECT_EQ(page.editParameterPopoverController.data(), popover);
    EXPECT_NEAR(page.sliderAnchor->x(), fieldX(time->hoursButton), 1);
    // Another sender records the row but picks no field.
    time->showSliderWithSender(&page);
    EXPECT_EQ(models->speedTime.timeProperty, TimeProperty::HOURS);
}

// The page resized (a window dragged, a phone turned) while a field's popover is open: the
// popover stands where a fresh tap on the field, now elsewhere, would open it, and still
// edits that field.
TEST_F(SpeedTimePages, AnOpenPopoverFollowsItsFieldAsThePageResizes) {
    // The forms cover a page that narrows, one that widens, and a phone whose width and height
    // both change. The time row is 0 on the tablet layout and 1 on the phone, where speed comes
    // first.
    struct Form {
        const char* what;
        bool phone;
        size_t timeRow;
        QSize opened, resized;
    };
    const Form forms[] = {{"tablet", false, 0, {1280, 100}, {800, 100}},
                          {"desktop", false, 0, {800, 100}, {1600, 100}},
                          {"phone", true, 1, {390, 500}, {844, 300}}};
    for (const Form& form : forms) {
        SCOPED_TRACE(form.what);
        const Page page = makePage(form.phone);
        page->resize(form.opened);
        layer->setStartTime(0);
        layer->setEndTime(30 * 6'000);
        open(EffectType::CHASER);
        page->show();
        // Finds the button afresh on each call, so no pointer to a row is kept across the resize.
        // The cast goes to the outlets type that the time cells of both layouts share, and gives
        // null for another kind of row.
        auto field = [&] {
            auto* row = dynamic_cast<EffectTimeFieldOutlets*>(page->cellAt(form.timeRow));
            return row ? row->secondsButton : nullptr;
        };
        ASSERT_NE(field(), nullptr);
        field()->click();
        // Becomes null if the resize destroys the popover, which the check after it then reports.
        const QPointer<EditParameterEffectPopoverViewController> popover =
            page->editParameterPopoverController.data();
        ASSERT_TRUE(popover);
        page->resize(form.resized);
        QApplication::processEvents();
        ASSERT_TRUE(popover && popoverOf(popover)->isVisible());
        // Recorded before the edit and the closing, to be compared with the position of a popover
        // opened by a new tap at the same page size.
        const QPoint followed = popoverOf(popover)->pos();
        popover->delegate()->popoverValueChanged(50);
        // Half of 59 seconds is 29.5, cut to 29. The 30 minutes stay, so the end time is 180,000 +
        // 2,900 = 182,900.
        EXPECT_EQ(layer->endTime(), 30 * 6'000 + 29 * 100);
        // Closed first so that the next click opens a new popover instead of moving this one's
        // anchor.
        popoverOf(popover)->close();
        field()->click();
        ASSERT_NE(page->editParameterPopoverController, nullptr);
        EXPECT_EQ(followed, popoverOf(page->editParameterPopoverController)->pos());
        popoverOf(page->editParameterPopoverController)->close();
    }
}

}  // namespace
}  // namespace PlendraTest
