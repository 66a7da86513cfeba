#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Controls/Views/EditParameterEffectPopoverViewController.h"
#include "Controls/Views/PopoverPresentation.h"
#include "Controls/Views/TessaroSliderView.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Presentation/Views/PopoverWidget.h"
#include "Selection/EditCalendarTriggerViewModel.h"
#include "Store/StoreEntities.h"
#include "Timeline/Views/CalendarPicker.h"
#include "Timeline/Views/EditCalendarDateCell.h"
#include "Timeline/Views/EditCalendarTriggerViewController.h"
#include "Timeline/Views/SelectionDateCalendarTableViewController.h"
#include "Timeline/Views/SelectionDateHeaderCell.h"
#include "Timeline/Views/SelectionDatePickerCell.h"
#include "Timeline/Views/SelectionDatePickerCellDelegate.h"
#include "support/QtTestApplication.h"
#include "support/TabOrder.h"

namespace {

using namespace Plendra;

class TriggerScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        QtTestApplication::shared();
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("en_GB"), status);
        context = StoreTest::openStore(dir.file("Tessaro.sqlite"));
        ASSERT_TRUE(context);
        scene = context->insert<TessaroScene>();
        trigger = context->insert<TessaroCalendarTrigger>();
        scene->addCalendarTriggersObject(trigger);
        model.today = [] { return std::pair<int, int>{7, 4}; };  // 5 August
    }
    // The screen is made first, as the list shows it, then the trigger loaded.
    void open() {
        screen = std::make_unique<EditCalendarTriggerViewController>(model, 14, nullptr);
        model.loadCalendarTrigger(scene);
        screen->willAppear();
    }
    // The screen shown over a repeating trigger of this interval, with the focus in its field.
    QLineEdit* focusedInterval(int64_t interval) {
        trigger->setRepeatingTimeInterval(interval);
        trigger->setRepeatingStopTime(3'600'000);
        open();
        screen->show();
        if (!QTest::qWaitForWindowExposed(screen.get())) ADD_FAILURE() << "not shown";
        screen->activateWindow();
        QLineEdit* field = screen->repeatingCell->minutesIntervalTextField;
        field->setFocus();
        return field;
    }
    QString shownTime() const {
        return screen->timeCell->minusButton->text() + screen->timeCell->hoursButton->text() + ":" +
               screen->timeCell->minutesButton->text();
    }

    StoreTest::TempFolder dir;
    std::unique_ptr<ObjectContext> context;
    TessaroScene* scene = nullptr;
    TessaroCalendarTrigger* trigger = nullptr;
    EditCalendarTriggerViewModel model;
    std::unique_ptr<EditCalendarTriggerViewController> screen;
};

TEST_F(TriggerScreenTest, SunOffsetsKeepTheirSignAndEachRuleItsLastTime) {
    trigger->setTriggerTimeType(1);
    trigger->setTriggerTime(-1'800'000);
    open();
    EXPECT_EQ(shownTime(), "-00:30");
    EXPECT_TRUE(screen->timeCell->minusButton->isVisibleTo(screen.get()));

    screen->timeCell->hoursButtonAction();
    ASSERT_TRUE(screen->editParameterPopoverController);
    EXPECT_EQ(screen->editParameterPopoverController->maxValue, 23);
    EXPECT_EQ(screen->editParameterPopoverController->value, 0);
    screen->editParameterPopoverController->delegate()->popoverValueChanged(1);
    EXPECT_EQ(trigger->triggerTime(), -5'400'000);
    EXPECT_EQ(shownTime(), "-01:30");

    screen->timeCell->timeTriggerSegmentedAction(2);  // sunset: never used, 0
    EXPECT_EQ(trigger->triggerTimeType(), 2);
    EXPECT_EQ(trigger->triggerTime(), 0);
    screen->timeCell->timeTriggerSegmentedAction(1);
    EXPECT_EQ(trigger->triggerTime(), -5'400'000);
    screen->timeCell->timeTriggerSegmentedAction(0);  // the time of day, 14:00 at first
    EXPECT_EQ(trigger->triggerTime(), 50'400'000);
    EXPECT_EQ(shownTime(), "+14:00");
    EXPECT_FALSE(screen->timeCell->minusButton->isVisibleTo(screen.get()));

    // A popover left open when the screen goes changes nothing.
    screen->timeCell->minutesButtonAction();
    QPointer<EditParameterEffectPopoverViewController> left =
        screen->editParameterPopoverController;
    ASSERT_TRUE(left);
    screen.reset();
    if (left) {
        EXPECT_FALSE(left->delegate()) << "the screen is gone";
        left->sliderView->setValue(7);
        left->sliderView->delegate->sliderViewDidChangeValue(left->sliderView);
    }
    EXPECT_EQ(trigger->triggerTime(), 50'400'000);
}

// The app loads the chosen trigger, then makes the editor: making it changes nothing stored.
TEST_F(TriggerScreenTest, AnEditorMadeOnALoadedTriggerKeepsItsOffset) {
    for (const int64_t type : {1, 2}) {
        trigger->setTriggerTimeType(int16_t(type));
        trigger->setTriggerTime(-1'800'000);
        model.loadCalendarTrigger(scene);
        screen = std::make_unique<EditCalendarTriggerViewController>(model, 14, nullptr);
        EXPECT_EQ(trigger->triggerTime(), -1'800'000) << type;
        screen->willAppear();
        EXPECT_EQ(trigger->triggerTime(), -1'800'000) << type;
        EXPECT_EQ(shownTime(), "-00:30") << type;
        screen.reset();
    }
}

TEST_F(TriggerScreenTest, RepetitionSliderAndTypedInterval) {
    open();
    EXPECT_EQ(screen->rowHeight(EditCalendarTriggerViewController::RepeatingRow), 60);
    screen->repeatingTimeSwitchAction(true);
    EXPECT_EQ(screen->rowHeight(EditCalendarTriggerViewController::RepeatingRow), 150);
    trigger->setRepeatingTimeInterval(30 * 60'000);
    screen->reloadData();
    screen->repeatingCell->intervalButtonAction(screen->repeatingCell->minutesIntervalValue);
    ASSERT_TRUE(screen->editParameterPopoverController);
    EXPECT_EQ(screen->editParameterPopoverController->maxValue, 1440);
    EXPECT_EQ(screen->editParameterPopoverController->value, 30);
    screen->repeatingCell->stopRepeatingButtonAction(screen->repeatingCell->minuteStopValue);
    EXPECT_EQ(screen->timePropertyType, TimeProperty::MINUTES);
    screen->popoverValueChanged(45);
    EXPECT_EQ(trigger->repeatingStopTime(), 45 * 60'000);
    EXPECT_EQ(screen->repeatingCell->minuteStopValue->text(), "45");

    QLineEdit* field = screen->repeatingCell->minutesIntervalTextField;
    field->clear();
    QTest::keyClicks(field, "2000");
    EXPECT_EQ(field->text(), "200");  // 2000 is past a day
    QTest::keyClicks(field, "a");
    EXPECT_EQ(field->text(), "200");
    field->clear();
    QTest::keyClicks(field, "14401");
    EXPECT_EQ(field->text(), "1440");  // four characters already
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), "144");
    // Editing ends: the typed minutes are stored.
    emit field->editingFinished();
    EXPECT_EQ(trigger->repeatingTimeInterval(), 144 * 60'000);
    // The text checked is the one the typing makes: 5 before 100 is 5100.
    field->setText("100");
    field->setCursorPosition(0);
    QTest::keyClicks(field, "5");
    EXPECT_EQ(field->text(), "100");
    QTest::keyClicks(field, "1");
    EXPECT_EQ(field->text(), "1100");
}

// The screen widened and narrowed again (a window turned) with a field's slider popover open:
// the popover follows its field, which moves inside its widening row, and stands where a tap
// on the field would open it now, for each field that opens one.
TEST_F(TriggerScreenTest, ASliderPopoverFollowsItsFieldAsTheRowWidens) {
    trigger->setRepeatingTimeInterval(30 * 60'000);
    trigger->setRepeatingStopTime(3'600'000);
    open();
    const QSize narrow(390, 844), wide(844, 844);
    screen->resize(narrow);
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    const struct {
        const char* name;
        QPushButton* field;
    } fields[] = {{"hours", screen->timeCell->hoursButton},
                  {"minutes", screen->timeCell->minutesButton},
                  {"interval", screen->repeatingCell->minutesIntervalValue},
                  {"stop hours", screen->repeatingCell->hourStopValue},
                  {"stop minutes", screen->repeatingCell->minuteStopValue}};
    const auto shown = [&] { return popoverOf(screen->editParameterPopoverController); };
    for (const auto& f : fields) {
        for (const auto& [from, to] : {std::pair{narrow, wide}, std::pair{wide, narrow}}) {
            SCOPED_TRACE(std::string(f.name) + " to " + std::to_string(to.width()));
            screen->resize(from);
            f.field->click();
            ASSERT_TRUE(shown());
            const QPoint opened = shown()->pos();
            screen->resize(to);
            QApplication::processEvents();
            ASSERT_TRUE(shown() && shown()->isVisible());
            const QPoint followed = shown()->pos();
            shown()->close();
            f.field->click();
            ASSERT_TRUE(shown());
            const QPoint fresh = shown()->pos();
            EXPECT_NE(opened, fresh) << "the field does not move";
            // Off by a pixel's rounding at most.
            EXPECT_LE((followed - fresh).manhattanLength(), 2)
                << followed.x() << "," << followed.y() << " for " << fresh.x() << "," << fresh.y();
            shown()->close();
        }
    }
}

// There is no save on this screen: minutes typed and not confirmed are stored when the screen
// goes (its window closed, or it is hidden as the navigation moves on).
TEST_F(TriggerScreenTest, AnIntervalTypedAndLeftUnconfirmedIsStored) {
    for (const bool closed : {true, false}) {
        SCOPED_TRACE(closed);
        open();
        screen->repeatingTimeSwitchAction(true);
        screen->show();
        screen->activateWindow();
        QLineEdit* field = screen->repeatingCell->minutesIntervalTextField;
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, closed ? "25" : "35");
        if (closed)
            screen->close();
        else
            screen->hide();
        QApplication::processEvents();
        EXPECT_EQ(trigger->repeatingTimeInterval(), (closed ? 25 : 35) * 60'000);
    }
}

// The screen may go while the interval field still has the focus after a return: the field's
// last end of editing, as it goes, reaches no screen half destroyed.
TEST_F(TriggerScreenTest, AScreenGoingWithTheIntervalFieldFocusedEndsQuietly) {
    QLineEdit* field = focusedInterval(5 * 60'000);
    field->selectAll();
    QTest::keyClicks(field, "7");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(trigger->repeatingTimeInterval(), 7 * 60'000);
    screen.reset();
    EXPECT_EQ(trigger->repeatingTimeInterval(), 7 * 60'000);
}

// Four typed digits fill the field, so no further key is taken; a return or a Tab to the next
// control still ends the edit with them.
TEST_F(TriggerScreenTest, AFullIntervalFieldEndsItsEditByReturnOrTab) {
    for (const char* typed : {"1440", "1000", "99"}) {
        for (const bool byTab : {false, true}) {
            SCOPED_TRACE(testing::Message() << typed << (byTab ? " tab" : " return"));
            QLineEdit* field = focusedInterval(5 * 60'000);
            field->selectAll();
            QTest::keyClicks(field, typed);
            ASSERT_EQ(field->text(), typed);
            QTest::keyClick(field, byTab ? Qt::Key_Tab : Qt::Key_Return);
            QApplication::processEvents();
            EXPECT_EQ(trigger->repeatingTimeInterval(), QString(typed).toLongLong() * 60'000);
            if (byTab) {
                EXPECT_FALSE(field->hasFocus());
            }
            // A full interval the slider sets is as final as one typed.
            screen->repeatingCell->intervalButtonAction(
                screen->repeatingCell->minutesIntervalValue);
            screen->popoverValueChanged(1200);
            EXPECT_EQ(field->text(), "1200");
            EXPECT_TRUE(field->hasAcceptableInput());
            screen.reset();
        }
    }
}

// The repetition row reads "Every [minutes typed] [Minutes] Until [hour] [minute]": Tab from
// its switch takes the focus along it in that order.
TEST_F(TriggerScreenTest, TabFollowsTheRepetitionRowAsShown) {
    focusedInterval(5 * 60'000);
    auto& row = *screen->repeatingCell;
    row.switchView->setObjectName("switch");
    row.minutesIntervalValue->setObjectName("minutes");
    row.hourStopValue->setObjectName("hour");
    row.minuteStopValue->setObjectName("minute");
    auto order = TabOrder::walk(screen.get(), row.switchView);
    order.resize(std::min<size_t>(order.size(), 5));
    EXPECT_EQ(order, (std::vector<std::string>{"switch", "minutesIntervalTextField", "minutes",
                                               "hour", "minute"}));
}

// An interval from a file need not be whole minutes: the field shows its minutes, and ending an
// edit that left them as shown (a return, a tap beside the field, the screen going) keeps it.
TEST_F(TriggerScreenTest, AnIntervalLeftAsShownKeepsItsSeconds) {
    enum class End { Return, TapBeside, Hidden };
    for (const int64_t stored : {int64_t(90'000), int64_t(30 * 60'000 + 15'000)}) {
        for (const End end : {End::Return, End::TapBeside, End::Hidden}) {
            SCOPED_TRACE(testing::Message() << stored << " " << int(end));
            QLineEdit* field = focusedInterval(stored);
            EXPECT_EQ(field->text(), QString::number(stored / 60'000));
            if (end == End::Return) QTest::keyClick(field, Qt::Key_Return);
            if (end == End::TapBeside) QTest::mouseClick(screen.get(), Qt::LeftButton);
            if (end == End::Hidden) {
                // Retyped as it was: the field is modified, its text the same.
                field->selectAll();
                QTest::keyClicks(field, QString::number(stored / 60'000));
                screen->hide();
            }
            QApplication::processEvents();
            EXPECT_EQ(trigger->repeatingTimeInterval(), stored);
            screen.reset();
        }
    }
}

// Times from a file at the ends of 64 bits open, slide and change sign without overflowing.
TEST_F(TriggerScreenTest, TimesAtTheEndsOfSixtyFourBitsOpen) {
    for (const int64_t odd : {INT64_MIN, INT64_MAX, INT64_MIN + 1}) {
        trigger->setTriggerTimeType(1);
        trigger->setTriggerTime(odd);
        trigger->setRepeatingTimeInterval(odd);
        trigger->setRepeatingStopTime(odd);
        screen.reset();
        model.loadCalendarTrigger(nullptr);  // as at first: the screen is made, then loaded
        open();
        EXPECT_EQ(screen->timeCell->isNegatifTime, odd < 0) << odd;
        screen->timeFieldTapped(0, 0, 0);
        screen->stopTimeFieldTapped(1, 0, 0);
        screen->intervalTapped(0, 0);
        ASSERT_TRUE(screen->editParameterPopoverController);
        EXPECT_LE(screen->editParameterPopoverController->value, 1440);
        screen->timeSignDidChange(odd > 0);
        EXPECT_EQ(trigger->triggerTime() < 0, odd > 0) << odd;
    }
}

TEST_F(TriggerScreenTest, SpanRowsAndDayDescription) {
    trigger->setDayType(2);
    trigger->setDayParam1(4);
    open();
    EXPECT_EQ(screen->dateCell->dateLabel->text(), "Every Friday");
    EXPECT_EQ(screen->rowHeight(EditCalendarTriggerViewController::DateRangeRow), 60);
    screen->dataRangeSwitchAction(true);
    EXPECT_EQ(screen->rowHeight(EditCalendarTriggerViewController::DateRangeRow), 170);
    EXPECT_EQ(screen->dateRangeCell->startMonthPickerView->numberOfComponents(), 1);

    trigger->setDayType(0);
    trigger->setStartMonth(0);
    trigger->setStartDayOfMonth(0);
    trigger->setEndMonth(2);
    trigger->setEndDayOfMonth(30);
    screen->reloadData();
    auto* start = screen->dateRangeCell->startMonthPickerView;
    auto* end = screen->dateRangeCell->endMonthPickerView;
    EXPECT_EQ(start->numberOfComponents(), 2);
    EXPECT_EQ((std::vector<int>{start->selectedRow(0), start->selectedRow(1), end->selectedRow(0),
                                end->selectedRow(1)}),
              (std::vector<int>{0, 0, 2, 30}));

    // February in the end picker: 29 days, the 31st taken to the 29th and stored so.
    end->component(0)->setCurrentIndex(1);
    emit end->component(0)->activated(1);
    EXPECT_EQ(end->numberOfRows(1), 29);
    EXPECT_EQ(trigger->endMonth(), 1);
    EXPECT_EQ(trigger->endDayOfMonth(), 28);

    trigger->setDayType(1);
    trigger->setDayParam1(2);
    trigger->setDayParam2(20);
    screen->reloadData();
    EXPECT_EQ(screen->dateCell->dateLabel->text(), "21st March");
    EXPECT_EQ(screen->rowHeight(EditCalendarTriggerViewController::DateRangeRow), 0);
}

TEST_F(TriggerScreenTest, NoTriggerLoadedChangesNothing) {
    screen = std::make_unique<EditCalendarTriggerViewController>(model, 9, nullptr);
    EXPECT_EQ(shownTime(), "+09:00");  // the hour it was made at
    screen->willAppear();              // the empty trigger's time from now on
    EXPECT_EQ(shownTime(), "+00:00");
    screen->dataRangeSwitchAction(true);
    screen->repeatingTimeSwitchAction(true);
    screen->timeFieldTapped(0, 10, 10);
    screen->popoverValueChanged(5);
    EXPECT_FALSE(trigger->startMonth());
    EXPECT_FALSE(trigger->repeatingStopTime());
    EXPECT_EQ(trigger->triggerTime(), 0);
}

struct TimeCellCalls : EditCalendarTimeCellDelegate {
    std::vector<std::string> calls;
    void timeTypeDidChange(int i) override { calls.push_back("rule " + std::to_string(i)); }
    void timeFieldTapped(int f, double, double) override {
        calls.push_back("field " + std::to_string(f));
    }
    void timeSignDidChange(bool n) override { calls.push_back(n ? "-" : "+"); }
};

TEST(TriggerTimeCellTest, SignAndRuleReports) {
    QtTestApplication::shared();
    TimeCellCalls calls;
    EditCalendarTimeCell cell(calls);
    cell.configure(1);
    cell.minusPlusButtonAction();
    EXPECT_EQ(cell.minusButton->text(), "-");
    cell.timeTriggerSegmentedAction(0);  // the rule first, then the positive sign
    cell.minusPlusButtonAction();
    cell.minusPlusButtonAction();
    cell.minutesButtonAction();
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"-", "rule 0", "+", "-", "+", "field 1"}));
    EXPECT_EQ(cell.minusButton->text(), "+");
    cell.configure(7);  // not a rule: the first segment
    EXPECT_EQ(cell.timeSegmentedControl->currentIndex(), 0);
}

TEST_F(TriggerScreenTest, DayRuleSelection) {
    model.loadCalendarTrigger(scene);
    struct Editor : EditCalendarTriggerViewModel::Editor {
        int reloads = 0;
        void reloadTableView() override { ++reloads; }
        void endEditing() override {}
        void updateTimeCache(int64_t, TriggerTimeType) override {}
    } editor;
    auto link = model.attach(editor);
    SelectionDateCalendarTableViewController days(model);
    const char* const rules[] = {"Every day", "Specific date", "Every week",
                                 "Every week between two days"};
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(days.numberOfRows(s), 1);
        EXPECT_EQ(days.headers[size_t(s)]->objectName(), "SelectionDateHeaderCell");
        EXPECT_EQ(days.headers[size_t(s)]->height(), 60);
        EXPECT_EQ(days.headers[size_t(s)]->dateTypeLabel->text(), rules[s]);
    }
    EXPECT_TRUE(days.headers[0]->checkImageView->isVisibleTo(&days));
    EXPECT_FALSE(days.headers[1]->checkImageView->isVisibleTo(&days));

    QTest::mouseClick(days.headers[1], Qt::LeftButton);  // on 5 August
    EXPECT_TRUE(days.headers[1]->checkImageView->isVisibleTo(&days));
    EXPECT_FALSE(days.headers[0]->checkImageView->isVisibleTo(&days));
    EXPECT_EQ(days.numberOfRows(1), 2);
    EXPECT_EQ(days.specificDatePicker->selectedRow(0), 7);
    EXPECT_EQ(days.specificDatePicker->selectedRow(1), 4);
    // January the 31st, then April: 30 days, the 30th stored.
    trigger->setDayParam1(0);
    trigger->setDayParam2(30);
    days.reloadData();
    auto* months = days.specificDatePicker->component(0);
    months->setCurrentIndex(3);
    emit months->activated(3);
    EXPECT_EQ(days.specificDatePicker->numberOfRows(1), 30);
    EXPECT_EQ(trigger->dayParam1(), 3);
    EXPECT_EQ(trigger->dayParam2(), 29);
    EXPECT_GT(editor.reloads, 0);
    days.selectHeader(1);  // again: back to today
    EXPECT_EQ(trigger->dayParam1(), 7);

    days.selectHeader(3);
    EXPECT_EQ(days.firstPickerView->selectedRow(0), 0);
    EXPECT_EQ(days.secondPickerView->selectedRow(0), 0);
    days.secondPickerView->component(0)->setCurrentIndex(4);
    emit days.secondPickerView->component(0)->activated(4);
    EXPECT_EQ(trigger->dayParam2(), 4);
    EXPECT_TRUE(days.headers[3]->checkImageView->isVisibleTo(&days));
}

// A picker cell reports by its rule: a specific date both rows, the days following the month
// first (February 29 whatever the year); a week day its row; any other rule nothing.
TEST(SelectionDatePickerCellTest, ReportsByItsRule) {
    QtTestApplication::shared();
    struct Reports : SelectionDatePickerCellDelegate {
        std::vector<std::pair<int, int>> picked;  // (which value, row)
        void firstValuePicked(int row) override { picked.emplace_back(1, row); }
        void secondValuePicked(int row) override { picked.emplace_back(2, row); }
    };
    const struct {
        const char* name;
        TriggerDayType type;
        int components;
        int component, row;  // what the user picks, after day row 30 was selected
        int dayRows;         // rows of the day component after the pick (0: one component)
        std::vector<std::pair<int, int>> reported;
    } cases[] = {
        {"February", TriggerDayType::SPECIFIC_DATE, 2, 0, 1, 29, {{1, 1}, {2, 28}}},
        {"the 12th", TriggerDayType::SPECIFIC_DATE, 2, 1, 11, 31, {{1, 0}, {2, 11}}},
        {"Friday", TriggerDayType::EVERY_WEEK, 1, 0, 4, 0, {{1, 4}}},
        {"every day", TriggerDayType::EVERY_DAY, 1, 0, 4, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reports reports;
        SelectionDatePickerCell cell;
        EXPECT_EQ(cell.numberOfComponents, 2);
        EXPECT_EQ(cell.typeCell, TriggerDayType::SPECIFIC_DATE);
        cell.delegate = &reports;
        cell.numberOfComponents = c.components;
        cell.typeCell = c.type;
        cell.reloadAllComponents();
        EXPECT_EQ(cell.pickerView->numberOfRows(0),
                  c.type == TriggerDayType::SPECIFIC_DATE ? 12 : 7);
        if (c.components == 2) cell.pickerView->selectRow(30, 1);
        QComboBox* box = cell.pickerView->component(c.component);
        box->setCurrentIndex(c.row);
        emit box->activated(c.row);
        if (c.dayRows) {
            EXPECT_EQ(cell.pickerView->numberOfRows(1), c.dayRows);
        }
        EXPECT_EQ(reports.picked, c.reported);
    }
    SelectionDatePickerCell alone;
    emit alone.pickerView->component(0)->activated(3);  // no delegate: nothing to tell
    EXPECT_EQ(alone.pickerView->numberOfRows(1), 31);
}

}  // namespace
