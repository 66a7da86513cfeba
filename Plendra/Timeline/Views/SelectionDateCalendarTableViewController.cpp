/*
 * Shows the day rules as headers, with pickers under the chosen one, and writes the user's choices
 * to the model's calendar trigger. A tapped header goes to the model's selectDayType and then
 * refreshes this screen; a picker reports through the delegate methods, which set a day parameter
 * and have the model reload its editor. reloadData works the other way, from trigger to widgets.
 * The section number, the index into headers and m_pickerRows and the stored day type are all
 * treated as one number, so their orders must stay in step.
 */
#include "Timeline/Views/SelectionDateCalendarTableViewController.h"

#include <QVBoxLayout>

#include "Ground/TriggerDayType.h"
#include "Selection/EditCalendarTriggerViewModel.h"
#include "Timeline/Views/CalendarPicker.h"
#include "Timeline/Views/SelectionDateHeaderCell.h"
#include "Timeline/Views/SelectionDatePickerCell.h"
#include "Timeline/Views/SelectionDateTwoPickerCell.h"

namespace Plendra {

namespace {

QString latin(std::string_view s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

}  // namespace

SelectionDateCalendarTableViewController::SelectionDateCalendarTableViewController(
    EditCalendarTriggerViewModel& model, QWidget* parent)
    : QWidget(parent), m_model(model) {
    setObjectName(QStringLiteral("SelectionDateCalendarScreen"));
    auto* layout = new QVBoxLayout(this);
    specificDateCell = new SelectionDatePickerCell(this);
    specificDateCell->delegate = this;
    specificDatePicker = specificDateCell->pickerView;
    everyWeekCell = new SelectionDatePickerCell(this);
    everyWeekCell->delegate = this;
    // The cell's constructor has already loaded its picker with the two-component defaults, so
    // this count and the rule below show only after the reload at the end of this constructor.
    everyWeekCell->numberOfComponents = 1;
    everyWeekCell->typeCell = TriggerDayType::EVERY_WEEK;
    everyWeekPicker = everyWeekCell->pickerView;
    twoPickerCell = new SelectionDateTwoPickerCell(this);
    twoPickerCell->delegate = this;
    firstPickerView = twoPickerCell->firstPickerView;
    secondPickerView = twoPickerCell->secondPickerView;
    m_pickerRows = {nullptr, specificDateCell, everyWeekCell, twoPickerCell};
    for (size_t s = 0; s < headers.size(); ++s) {
        auto* header = new SelectionDateHeaderCell(this);
        header->dateTypeLabel->setText(latin(triggerDayTypeText(triggerDayTypes[s])));
        headers[s] = header;
        layout->addWidget(header);
        if (m_pickerRows[s]) layout->addWidget(m_pickerRows[s]);
        connect(header, &SelectionDateHeaderCell::tapped, this,
                [this, s] { selectHeader(int(s)); });
    }
    layout->addStretch(1);
    reloadData();
}

// Falls back to the empty trigger so that the screen can be drawn with nothing loaded; the setters
// below test the model's trigger themselves and never write to the fallback.
const TessaroCalendarTrigger& SelectionDateCalendarTableViewController::shown() const {
    return m_model.calendarTrigger ? *m_model.calendarTrigger : m_empty;
}

int SelectionDateCalendarTableViewController::numberOfRows(int section) const {
    const bool chosen = shown().dayType() == section;
    return chosen && section != int(TriggerDayType::EVERY_DAY) ? 2 : 1;
}

void SelectionDateCalendarTableViewController::reloadData() {
    const auto& t = shown();
    for (size_t s = 0; s < headers.size(); ++s) {
        const bool chosen = t.dayType() == int16_t(s);
        headers[s]->checkImageView->setVisible(chosen);
        if (m_pickerRows[s]) m_pickerRows[s]->setVisible(chosen);
    }
    specificDateCell->reloadAllComponents();
    specificDatePicker->selectRow(int(t.dayParam1().value_or(0)), 0);
    // The month is selected first and the day list rebuilt for it before the day is selected,
    // since the days on offer depend on the month. The parameters are picker rows counted from 0,
    // and a missing one selects row 0.
    specificDatePicker->reloadComponent(1);
    specificDatePicker->selectRow(int(t.dayParam2().value_or(0)), 1);
    everyWeekCell->reloadAllComponents();
    everyWeekPicker->selectRow(int(t.dayParam1().value_or(0)), 0);
    firstPickerView->reloadAllComponents();
    firstPickerView->selectRow(int(t.dayParam1().value_or(0)), 0);
    secondPickerView->reloadAllComponents();
    secondPickerView->selectRow(int(t.dayParam2().value_or(0)), 0);
}

void SelectionDateCalendarTableViewController::selectHeader(int section) {
    m_model.selectDayType(section);
    reloadData();
}

void SelectionDateCalendarTableViewController::firstValuePicked(int row) {
    if (!m_model.calendarTrigger) return;
    // The row is stored unchanged, so reloadData can select it again without converting it.
    m_model.calendarTrigger->setDayParam1(row);
    m_model.reloadTableView();
}

void SelectionDateCalendarTableViewController::secondValuePicked(int row) {
    if (!m_model.calendarTrigger) return;
    m_model.calendarTrigger->setDayParam2(row);
    m_model.reloadTableView();
}

}  // namespace Plendra
