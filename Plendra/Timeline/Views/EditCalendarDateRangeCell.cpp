/*
 * Builds the date range row and turns picker selections into delegate calls. Both pickers share
 * one callback into pickerDidSelect, which reads the rows of both, so the delegate gets the whole
 * span whichever picker moved. The owner chooses through setNumberOfPickerComponents whether days
 * take part, and connects switchView itself.
 */
#include "Timeline/Views/EditCalendarDateRangeCell.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

#include "Ground/LocalizedTexts.h"
#include "Timeline/Views/CalendarPicker.h"

namespace Plendra {

EditCalendarDateRangeCell::EditCalendarDateRangeCell(
    EditCalendarDataRangeCellDelegate& cellDelegate, QWidget* parent)
    : QWidget(parent), delegate(cellDelegate) {
    setObjectName(QStringLiteral("EditCalendarDateRangeCell"));
    auto* grid = new QGridLayout(this);
    // A collapsed row's switch keeps a finger's room.
    const QMargins m = grid->contentsMargins();
    // In a collapsed row 60 high, 8 above and 8 below leave 44 for the switch.
    grid->setContentsMargins(m.left(), 8, m.right(), 8);
    switchView = new QCheckBox(QString::fromStdString(localizedText("Date range")), this);
    auto picked = [this](CalendarPicker& picker, int, int component) {
        pickerDidSelect(picker, component);
    };
    startMonthPickerView = new CalendarPicker(CalendarPicker::monthAndDayRows, picked, this);
    endMonthPickerView = new CalendarPicker(CalendarPicker::monthAndDayRows, picked, this);
    grid->addWidget(switchView, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QString::fromStdString(localizedText("From")), this), 1, 0);
    grid->addWidget(startMonthPickerView, 1, 1);
    grid->addWidget(new QLabel(QString::fromStdString(localizedText("Until")), this), 2, 0);
    grid->addWidget(endMonthPickerView, 2, 1);
    // Reaches into both pickers, so it can only run once they are made.
    setNumberOfPickerComponents(2);
}

void EditCalendarDateRangeCell::setNumberOfPickerComponents(int count) {
    numberOfPickerComponents = count;
    startMonthPickerView->setNumberOfComponents(count);
    endMonthPickerView->setNumberOfComponents(count);
}

void EditCalendarDateRangeCell::pickerDidSelect(CalendarPicker& picker, int component) {
    // The day rows depend on the month, so column 1 is reloaded before its selected row is read
    // below.
    if (numberOfPickerComponents == 2 && component == 0) picker.reloadComponent(1);
    auto* s = startMonthPickerView;
    auto* e = endMonthPickerView;
    // With a month column alone the days go out as nullopt, which stays distinct from row 0.
    if (numberOfPickerComponents == 2)
        delegate.dateRangeDidChange(s->selectedRow(0), s->selectedRow(1), e->selectedRow(0),
                                    e->selectedRow(1));
    else
        delegate.dateRangeDidChange(s->selectedRow(0), std::nullopt, e->selectedRow(0),
                                    std::nullopt);
}

}  // namespace Plendra
