/*
 * Fills a list with one row per year and turns a click into the calendar model's year. The
 * constructor builds the rows from yearChoices; a click goes through selectRow, which sets the
 * year and then calls the dismissal callback.
 */
#include "Timeline/Views/SelectYearCalendarViewController.h"

#include "HardwareLink/CalendarViewModel.h"
#include "Timeline/CalendarTexts.h"
#include "Timeline/Views/SelectYearCalendarCell.h"

namespace Plendra {

SelectYearCalendarViewController::SelectYearCalendarViewController(
    CalendarViewModel& model, int64_t currentYear, std::function<void(QWidget*)> dismissed,
    QWidget* parent)
    : QListWidget(parent),
      firstYear(currentYear),
      m_model(model),
      m_dismissed(std::move(dismissed)) {
    setObjectName(QStringLiteral("SelectYearCalendarScreen"));
    for (const int64_t year : yearChoices(firstYear)) {
        // The row's text stays for search and accessibility; the cell draws it.
        auto* item = new QListWidgetItem(QString::number(year), this);
        // Transparent, or the item's own text would be painted along with the cell's label.
        item->setForeground(Qt::transparent);
        auto* c = new SelectYearCalendarCell;
        c->yearLabel->setText(QString::number(year));
        item->setSizeHint({0, SelectYearCalendarCell::kHeight});
        setItemWidget(item, c);
    }
    connect(this, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { selectRow(row(item)); });
}

SelectYearCalendarCell* SelectYearCalendarViewController::cell(int row) const {
    return qobject_cast<SelectYearCalendarCell*>(itemWidget(item(row)));
}

void SelectYearCalendarViewController::selectRow(int row) {
    if (row < 0 || row >= count()) return;
    // The year is computed from the row, not read from the item, so the choices must be
    // consecutive and start at firstYear: with 2024 first, row 3 gives 2027.
    m_model.setYear(firstYear + row);
    if (m_dismissed) m_dismissed(this);
}

}  // namespace Plendra
