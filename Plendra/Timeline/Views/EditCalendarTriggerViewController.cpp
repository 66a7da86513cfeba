/*
 * Connects the four rows of the trigger editor to the model. The rows call back as delegates or
 * through signals, the handlers change the model or its trigger, and reloadRow then redraws the
 * row from what is stored. Hours and minutes are set through a popover slider: showSlider notes
 * which value is being edited, and popoverValueChanged uses that note to store the result. The
 * time for each time rule is remembered separately, and the time row is drawn from that memory, so
 * remember has to run before the row is reloaded for a newly shown trigger.
 */
#include "Timeline/Views/EditCalendarTriggerViewController.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>

#include "Controls/Views/EditParameterEffectPopoverViewController.h"
#include "Controls/Views/PopoverPresentation.h"
#include "Ground/TriggerDayType.h"
#include "Selection/EditCalendarTriggerViewModel.h"
#include "Timeline/CalendarTriggerTexts.h"
#include "Timeline/Views/CalendarPicker.h"
#include "Timeline/Views/EditCalendarDateCell.h"

namespace Plendra {

namespace {

QString two(int64_t v) { return QString::fromStdString(twoDigits(v)); }

// A switched-off row is its switch alone: what lies below it is hidden, not squeezed into
// the collapsed height over the switch.
void showBelowSwitch(QWidget* cell, const QWidget* switchView, bool shown) {
    // Direct children only: what sits inside a picker or button, such as the slider anchor, keeps
    // its own visibility.
    for (QWidget* w : cell->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != switchView) w->setVisible(shown);
}
constexpr int collapsedHeight = 60;

// The typed interval: the resulting text is checked as a whole against the
// text the field held before (the field already holds the new one when it asks).
class IntervalValidator : public QValidator {
public:
    // Owned by the field it checks, so the two go together.
    explicit IntervalValidator(QLineEdit* field) : QValidator(field), m_before(field->text()) {
        // Follows every change of the text, typed or set by code, so that the next check compares
        // against what the field last held.
        connect(field, &QLineEdit::textChanged, this, [this](const QString& t) { m_before = t; });
    }
    State validate(QString& input, int&) const override {
        // The text as it stands is asked about too, on a return or a focus leaving; it was
        // taken when typed, so it stands.
        if (input == m_before) return Acceptable;
        // The answer is never Intermediate, so refused text does not enter the field, and text
        // that did enter cannot hold back editingFinished, which QLineEdit emits only for
        // acceptable input.
        return typedIntervalAllowed(m_before.toStdString(), input.toStdString()) ? Acceptable
                                                                                 : Invalid;
    }

private:
    QString m_before;
};

}  // namespace

// Builds the rows first, then connects them, and fills them last, since reloadData reaches into
// all four cells.
EditCalendarTriggerViewController::EditCalendarTriggerViewController(
    EditCalendarTriggerViewModel& model, int currentHour, std::function<void()> openDaySelection,
    QWidget* parent)
    : QWidget(parent),
      time(int64_t(currentHour) * 3'600'000),
      m_model(model),
      m_openDaySelection(std::move(openDaySelection)),
      m_sliderAnchor(new QWidget(this)),
      m_modelLink(model.attach(*this)) {
    setObjectName(QStringLiteral("EditCalendarTriggerScreen"));
    m_sliderAnchor->setObjectName(QStringLiteral("sliderAnchor"));
    // The anchor is never seen; it only gives the popover a place to point at.
    m_sliderAnchor->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The cells keep a reference to this screen as their delegate and are its children, so they do
    // not outlive the QWidget they belong to.
    timeCell = new EditCalendarTimeCell(*this, this);
    dateCell = new EditCalendarDateCell(this);
    dateRangeCell = new EditCalendarDateRangeCell(*this, this);
    repeatingCell = new EditCalendarRepeatingTimeCell(*this, this);
    for (QWidget* cell :
         {static_cast<QWidget*>(timeCell), static_cast<QWidget*>(dateCell),
          static_cast<QWidget*>(dateRangeCell), static_cast<QWidget*>(repeatingCell)})
        layout->addWidget(cell);
    layout->addStretch(1);
    repeatingCell->minutesIntervalTextField->setValidator(
        new IntervalValidator(repeatingCell->minutesIntervalTextField));
    connect(repeatingCell->minutesIntervalTextField, &QLineEdit::editingFinished, this,
            [this] { intervalEditingEnded(); });
    // clicked comes from the user and not from setChecked, so reloading a row does not run the
    // switch action again.
    connect(dateRangeCell->switchView, &QCheckBox::clicked, this,
            [this](bool on) { dataRangeSwitchAction(on); });
    connect(repeatingCell->switchView, &QCheckBox::clicked, this,
            [this](bool on) { repeatingTimeSwitchAction(on); });
    connect(dateCell, &EditCalendarDateCell::clicked, this, [this] {
        // Calling an empty std::function would throw, so a screen made without the callback
        // ignores the tap.
        if (m_openDaySelection) m_openDaySelection();
    });

    // A trigger loaded already shows its own time: the time row's sign is written back, and
    // the sign of a time not yet remembered would turn an offset before sunrise to after it.
    if (m_model.calendarTrigger) remember(shown().triggerTime(), shownTimeType());
    reloadData();
}

EditCalendarTriggerViewController::~EditCalendarTriggerViewController() {
    // The focused field ends its editing as the children go, after this screen has gone.
    disconnect(repeatingCell->minutesIntervalTextField, nullptr, this, nullptr);
}

// Gives the drawing code a trigger to read even when the model has none. Code that writes to the
// trigger directly has to test m_model.calendarTrigger instead, because m_empty is only a
// placeholder for reading.
const TessaroCalendarTrigger& EditCalendarTriggerViewController::shown() const {
    return m_model.calendarTrigger ? *m_model.calendarTrigger : m_empty;
}

TriggerTimeType EditCalendarTriggerViewController::shownTimeType() const {
    // A stored number that matches no rule is treated as TIME.
    return triggerTimeTypeAt(shown().triggerTimeType()).value_or(TriggerTimeType::TIME);
}

// Each rule has its own value, so a sunset offset of -1'800'000, half an hour before, is not mixed
// up with a time of day.
int64_t EditCalendarTriggerViewController::remembered(TriggerTimeType type) const {
    switch (type) {
        case TriggerTimeType::SUNRISE:
            return sunrise;
        case TriggerTimeType::SUNSET:
            return sunset;
        case TriggerTimeType::TIME:
            break;
    }
    return time;
}

void EditCalendarTriggerViewController::remember(int64_t value, TriggerTimeType type) {
    switch (type) {
        case TriggerTimeType::SUNRISE:
            sunrise = value;
            break;
        case TriggerTimeType::SUNSET:
            sunset = value;
            break;
        case TriggerTimeType::TIME:
            time = value;
    }
}

int EditCalendarTriggerViewController::rowHeight(int row) const {
    const auto& t = shown();
    switch (row) {
        case TimeRow:
            return EditCalendarTimeCell::standardHeight;
        case DateRow:
            return EditCalendarDateCell::standardHeight;
        case DateRangeRow:
            // Height 0 makes reloadRow hide the row: a single specific date has no month span.
            if (t.dayType() == int16_t(TriggerDayType::SPECIFIC_DATE)) return 0;
            // startMonth doubles as the on state of the date range, as repeatingStopTime does for
            // the repetition below.
            return t.startMonth() ? EditCalendarDateRangeCell::standardHeight : collapsedHeight;
        case RepeatingRow:
            return t.repeatingStopTime() ? EditCalendarRepeatingTimeCell::standardHeight
                                         : collapsedHeight;
        default:
            return 0;
    }
}

void EditCalendarTriggerViewController::reloadData() {
    for (int row = TimeRow; row <= RepeatingRow; ++row) reloadRow(row);
}

void EditCalendarTriggerViewController::reloadRow(int row) {
    const auto& t = shown();
    switch (row) {
        case TimeRow: {
            // Copied before updateSign, which calls back into timeSignDidChange and from there
            // changes the model.
            const int64_t value = remembered(shownTimeType());
            // The sign is split off here: -1'800'000 sets the flag and shows a minus. Zero counts
            // as positive.
            timeCell->isNegatifTime = value < 0;
            timeCell->updateSign();
            timeTriggerIsNegatif = value < 0;
            timeCell->configure(t.triggerTimeType());
            const auto f = timeFieldsOf(value);
            timeCell->hoursButton->setText(two(f[0]));
            timeCell->minutesButton->setText(two(f[1]));
            break;
        }
        case DateRow:
            dateCell->dateLabel->setText(QString::fromStdString(dayRuleDescription(t)));
            break;
        case DateRangeRow: {
            auto* cell = dateRangeCell;
            {
                // The blocker keeps a redraw from looking like a change of the switch to anything
                // connected to it.
                const QSignalBlocker quiet(cell->switchView);
                cell->switchView->setChecked(t.startMonth().has_value());
            }
            const bool everyDay = t.dayType() == int16_t(TriggerDayType::EVERY_DAY);
            // Only the every-day rule has a day column; other rules pick months alone.
            cell->setNumberOfPickerComponents(everyDay ? 2 : 1);
            const std::pair<CalendarPicker*,
                            std::pair<std::optional<int64_t>, std::optional<int64_t>>>
                pickers[] = {{cell->startMonthPickerView, {t.startMonth(), t.startDayOfMonth()}},
                             {cell->endMonthPickerView, {t.endMonth(), t.endDayOfMonth()}}};
            for (const auto& [picker, values] : pickers) {
                picker->reloadAllComponents();
                // The month goes first, because the day rows reloaded below depend on it. A
                // missing month or day shows row 0 without being stored.
                picker->selectRow(int(values.first.value_or(0)), 0);
                if (everyDay) {
                    picker->reloadComponent(1);
                    picker->selectRow(int(values.second.value_or(0)), 1);
                }
            }
            // Only the switched-on span shows its pickers.
            showBelowSwitch(cell, cell->switchView, t.startMonth().has_value());
            break;
        }
        case RepeatingRow: {
            auto* cell = repeatingCell;
            {
                const QSignalBlocker quiet(cell->switchView);
                cell->switchView->setChecked(t.repeatingStopTime().has_value());
            }
            // An unset stop time reads as 0 and shows as 00 and 00, though the fields are hidden
            // while the switch is off.
            const auto stop = timeFieldsOf(t.repeatingStopTime().value_or(0));
            cell->hourStopValue->setText(two(stop[0]));
            cell->minuteStopValue->setText(two(stop[1]));
            // Not quietened: the interval's check learns the text it now holds.
            cell->minutesIntervalTextField->setText(
                QString::number(t.repeatingTimeInterval().value_or(0) / 60'000));
            showBelowSwitch(cell, cell->switchView, t.repeatingStopTime().has_value());
            break;
        }
        default:
            return;
    }
    // Has to stay in the order of the row numbers, as row is the index. Unknown rows have already
    // returned at default.
    QWidget* cells[] = {timeCell, dateCell, dateRangeCell, repeatingCell};
    const int h = rowHeight(row);
    cells[row]->setFixedHeight(h);
    // A height of 0 hides the cell as well, and a later reload with a height above 0 brings it
    // back.
    cells[row]->setVisible(h > 0);
}

void EditCalendarTriggerViewController::willAppear() {
    // The trigger may have changed while the screen was away. Its time has to be remembered first,
    // or the redraw would show the old time and write the old sign back to the model.
    remember(shown().triggerTime(), shownTimeType());
    reloadData();
}

void EditCalendarTriggerViewController::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    willAppear();
}

void EditCalendarTriggerViewController::hideEvent(QHideEvent* e) {
    // Leaving the screen ends the typing too, though a field in a hidden window sees no
    // focus leave it.
    if (repeatingCell->minutesIntervalTextField->isModified()) intervalEditingEnded();
    QWidget::hideEvent(e);
}

void EditCalendarTriggerViewController::mousePressEvent(QMouseEvent* e) {
    // A press on the background takes the focus from no field by itself, so the edit is ended by
    // hand.
    dismissKeyboard();
    QWidget::mousePressEvent(e);
}

void EditCalendarTriggerViewController::dismissKeyboard() {
    // Ending the edit commits a half-typed interval.
    if (repeatingCell->minutesIntervalTextField->hasFocus()) {
        repeatingCell->minutesIntervalTextField->clearFocus();
        // clearFocus may already have committed through editingFinished. A second run is harmless:
        // the minutes then match the stored ones and the row is only redrawn.
        intervalEditingEnded();
    }
}

void EditCalendarTriggerViewController::intervalEditingEnded() {
    if (!m_model.calendarTrigger) return;
    const auto text = repeatingCell->minutesIntervalTextField->text().toStdString();
    const int64_t minutes = typedIntervalMinutes(text);
    // The field shows whole minutes: left as shown, an interval from a file keeps its seconds.
    const auto stored = m_model.calendarTrigger->repeatingTimeInterval();
    // With 90'000 stored the field shows 1; leaving it at 1 keeps the 90'000, while typing 2
    // stores 120'000. An unset interval is written whatever the field shows.
    if (!stored || minutes != *stored / 60'000)
        m_model.calendarTrigger->setRepeatingTimeInterval(minutes * 60'000);
    // Redraws even when nothing was stored, so the field shows the number that was understood, not
    // the raw text.
    reloadRow(RepeatingRow);
}

void EditCalendarTriggerViewController::dataRangeSwitchAction(bool on) {
    m_model.switchDateRange(on);
    // Redrawn from the model, so the height and the pickers follow the start month as
    // switchDateRange left it.
    reloadRow(DateRangeRow);
}

void EditCalendarTriggerViewController::repeatingTimeSwitchAction(bool on) {
    m_model.switchRepeating(on);
    reloadRow(RepeatingRow);
}

void EditCalendarTriggerViewController::timeTypeDidChange(int index) {
    const auto type = triggerTimeTypeAt(index);
    if (!type) return;
    // The remembered value carries its own sign.
    m_model.selectTimeType(index, remembered(*type), false);
    // Comes after selectTimeType, since the row looks up its remembered value by the rule the
    // trigger now holds.
    reloadRow(TimeRow);
}

void EditCalendarTriggerViewController::timeSignDidChange(bool negative) {
    // Kept for the slider, whose values start at 0 and carry no sign; popoverValueChanged hands
    // both to the model.
    timeTriggerIsNegatif = negative;
    m_model.changeTimeSign(negative);
}

void EditCalendarTriggerViewController::timeFieldTapped(int field, double x, double y) {
    showSlider(SliderTimeType::TIME_TRIGGER,
               field == 0 ? TimeProperty::HOURS : TimeProperty::MINUTES, timeCell,
               field == 0 ? timeCell->hoursButton : timeCell->minutesButton, x, y);
}

void EditCalendarTriggerViewController::intervalTapped(double x, double y) {
    // The slider belongs to the button, not to the text field, and its point lies on the button's
    // top edge.
    showSlider(SliderTimeType::INTERVAL_REAPEATING_TIME, TimeProperty::MINUTES, repeatingCell,
               repeatingCell->minutesIntervalValue, x, y);
}

void EditCalendarTriggerViewController::stopTimeFieldTapped(int field, double x, double y) {
    showSlider(SliderTimeType::STOP_REPEATING_TIME,
               field == 0 ? TimeProperty::HOURS : TimeProperty::MINUTES, repeatingCell,
               field == 0 ? repeatingCell->hourStopValue : repeatingCell->minuteStopValue, x, y);
}

void EditCalendarTriggerViewController::dateRangeDidChange(int startMonth,
                                                           std::optional<int> startDay,
                                                           int endMonth,
                                                           std::optional<int> endDay) {
    // A missing day stays missing and does not become 0, which is a row that can be picked.
    auto widen = [](std::optional<int> d) { return d ? std::optional<int64_t>(*d) : std::nullopt; };
    m_model.changeDateRange(startMonth, widen(startDay), endMonth, widen(endDay));
}

// Opens one slider for the trigger time, the interval or the stop time. The type and field are
// noted for popoverValueChanged, the start value is read from what the rows show, and the popover
// is tied to the tapped point on the button.
void EditCalendarTriggerViewController::showSlider(SliderTimeType type, TimeProperty field,
                                                   QWidget* cell, QWidget* button, double x,
                                                   double y) {
    timePropertyType = field;
    sliderPopoverType = type;
    const auto& t = shown();
    int maximum = int(timePropertyMaximum(field));
    int64_t value = 0;
    const size_t part = field == TimeProperty::HOURS ? 0 : 1;
    switch (type) {
        case SliderTimeType::INTERVAL_REAPEATING_TIME:
            // The interval is edited in whole minutes up to a day, 24 * 60 = 1440, in place of the
            // limit for a minutes field.
            maximum = 1440;
            value = t.repeatingTimeInterval().value_or(0) / 60'000;
            break;
        case SliderTimeType::STOP_REPEATING_TIME:
            value = timeFieldsOf(t.repeatingStopTime().value_or(0))[part];
            break;
        case SliderTimeType::TIME_TRIGGER:
            value = timeFieldsOf(remembered(shownTimeType()))[part];
            break;
    }
    // The old popover goes before the new one is stored, because its closing callback sets
    // editParameterPopoverController to null.
    if (editParameterPopoverController) dismissPopover(editParameterPopoverController);
    // The closing callback can run after this screen is gone; QPointer then reads as null.
    QPointer<EditCalendarTriggerViewController> self(this);
    // The popover may outlive the screen: then its values go nowhere.
    auto* popover = new EditParameterEffectPopoverViewController(nullptr, nullptr, this);
    editParameterPopoverController = popover;
    popover->maxValue = maximum;
    // A stored value beyond the slider's limit starts at the limit: an interval of 2000 minutes
    // opens at 1440.
    popover->value = int(std::clamp<int64_t>(value, 0, maximum));
    popover->load();
    // A tap outside shuts the popover at once and forgets it.
    // The point tapped, in parts of the field, kept there as the field grows or shrinks.
    if (m_sliderAnchor->parentWidget()) m_sliderAnchor->parentWidget()->removeEventFilter(this);
    const QRect frame(button->mapTo(cell, QPoint(0, 0)), button->size());
    // For a button at x 100 and 50 wide, a tap point of 124 becomes 0.48. The max keeps a button
    // without size from causing a division by zero.
    m_sliderAnchorAt = {(x - frame.x()) / std::max(1, frame.width()),
                        (y - frame.y()) / std::max(1, frame.height())};
    // As a child of the button, the anchor moves along with it, so only a change of size needs
    // handling.
    m_sliderAnchor->setParent(button);
    m_sliderAnchor->hide();
    button->installEventFilter(this);
    placeSliderAnchor();
    presentPopover(popover, m_sliderAnchor, {}, [self] {
        if (self) self->editParameterPopoverController = nullptr;
        return true;
    });
}

void EditCalendarTriggerViewController::placeSliderAnchor() {
    const QWidget* field = m_sliderAnchor->parentWidget();
    if (!field) return;
    // If the button grows from 50 to 80 wide, 0.48 puts the anchor at x 38, rounded down.
    m_sliderAnchor->setGeometry(int(m_sliderAnchorAt.x() * field->width()),
                                int(m_sliderAnchorAt.y() * field->height()), 1, 1);
}

bool EditCalendarTriggerViewController::eventFilter(QObject* watched, QEvent* event) {
    // Before the popover places itself, which it does once the window's resize is laid out.
    if (watched == m_sliderAnchor->parentWidget() && event->type() == QEvent::Resize)
        placeSliderAnchor();
    // The event is only observed and still reaches the button.
    return QWidget::eventFilter(watched, event);
}

void EditCalendarTriggerViewController::popoverValueChanged(int value) {
    // Nothing is stored before a slider has been opened or while the model has no trigger.
    if (!sliderPopoverType || !m_model.calendarTrigger) return;
    const auto field = timePropertyType.value_or(TimeProperty::HOURS);
    switch (*sliderPopoverType) {
        case SliderTimeType::INTERVAL_REAPEATING_TIME:
            // Minutes become milliseconds after the clamp: 90 is stored as 5'400'000.
            m_model.calendarTrigger->setRepeatingTimeInterval(int64_t(std::clamp(value, 0, 1440)) *
                                                              60'000);
            reloadRow(RepeatingRow);
            break;
        case SliderTimeType::STOP_REPEATING_TIME:
            // The slider gives only the hours or only the minutes, so field tells the model which
            // part to replace.
            m_model.changeRepeatingStopTime(value, field);
            reloadRow(RepeatingRow);
            break;
        case SliderTimeType::TIME_TRIGGER:
            m_model.changeTriggerTime(value, field, timeTriggerIsNegatif);
            reloadRow(TimeRow);
            break;
    }
}

}  // namespace Plendra
