#include "Timeline/Views/SelectionDateCalendarTableViewController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Ground/TriggerDayType.h"
#include "Selection/EditCalendarTriggerViewModel.h"
#include "Timeline/Views/CalendarPicker.h"

namespace Plendra {

namespace {

QString latin(std::string_view s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

constexpr int rowHeight = 60, pickerHeight = 100;

}  // namespace

SelectionDateCalendarTableViewController::SelectionDateCalendarTableViewController(
    EditCalendarTriggerViewModel& model, QWidget* parent)
    : QWidget(parent), m_model(model) {
    setObjectName(QStringLiteral("SelectionDateCalendarScreen"));
    auto* layout = new QVBoxLayout(this);
    auto first = [this](CalendarPicker&, int row, int) { firstValuePicked(row); };
    specificDatePicker = new CalendarPicker(
        CalendarPicker::monthAndDayRows,
        [this](CalendarPicker& picker, int, int component) {
            if (component == 0) picker.reloadComponent(1);
            firstValuePicked(picker.selectedRow(0));
            secondValuePicked(picker.selectedRow(1));
        },
        this);
    specificDatePicker->setNumberOfComponents(2);
    everyWeekPicker = new CalendarPicker(CalendarPicker::weekDayRows, first, this);
    firstPickerView = new CalendarPicker(CalendarPicker::weekDayRows, first, this);
    secondPickerView = new CalendarPicker(
        CalendarPicker::weekDayRows,
        [this](CalendarPicker&, int row, int) { secondValuePicked(row); }, this);
    auto* twoPickers = new QWidget(this);
    auto* two = new QHBoxLayout(twoPickers);
    two->addWidget(firstPickerView);
    two->addWidget(secondPickerView);
    m_pickerRows = {nullptr, specificDatePicker, everyWeekPicker, twoPickers};
    for (size_t s = 0; s < sections.size(); ++s) {
        auto* headerRow = new QWidget(this);
        headerRow->setFixedHeight(rowHeight);
        auto* h = new QHBoxLayout(headerRow);
        auto* header = new QPushButton(latin(triggerDayTypeText(triggerDayTypes[s])), headerRow);
        header->setFlat(true);
        auto* check = new QLabel(QStringLiteral("\u2713"), headerRow);
        h->addWidget(header, 1);
        h->addWidget(check);
        sections[s] = {header, check};
        layout->addWidget(headerRow);
        if (m_pickerRows[s]) {
            m_pickerRows[s]->setFixedHeight(pickerHeight);
            layout->addWidget(m_pickerRows[s]);
        }
        connect(header, &QPushButton::clicked, this, [this, s] { selectHeader(int(s)); });
    }
    layout->addStretch(1);
    reloadData();
}

const TessaroCalendarTrigger& SelectionDateCalendarTableViewController::shown() const {
    return m_model.calendarTrigger ? *m_model.calendarTrigger : m_empty;
}

int SelectionDateCalendarTableViewController::numberOfRows(int section) const {
    const bool chosen = shown().dayType() == section;
    return chosen && section != int(TriggerDayType::EVERY_DAY) ? 2 : 1;
}

void SelectionDateCalendarTableViewController::reloadData() {
    const auto& t = shown();
    for (size_t s = 0; s < sections.size(); ++s) {
        const bool chosen = t.dayType() == int16_t(s);
        sections[s].checkImageView->setVisible(chosen);
        if (m_pickerRows[s]) m_pickerRows[s]->setVisible(chosen);
    }
    specificDatePicker->reloadAllComponents();
    specificDatePicker->selectRow(int(t.dayParam1().value_or(0)), 0);
    specificDatePicker->reloadComponent(1);
    specificDatePicker->selectRow(int(t.dayParam2().value_or(0)), 1);
    everyWeekPicker->reloadAllComponents();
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
    m_model.calendarTrigger->setDayParam1(row);
    m_model.reloadTableView();
}

void SelectionDateCalendarTableViewController::secondValuePicked(int row) {
    if (!m_model.calendarTrigger) return;
    m_model.calendarTrigger->setDayParam2(row);
    m_model.reloadTableView();
}

}  // namespace Plendra
