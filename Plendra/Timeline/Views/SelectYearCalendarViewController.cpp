#include "Timeline/Views/SelectYearCalendarViewController.h"

#include "HardwareLink/CalendarViewModel.h"
#include "Timeline/CalendarTexts.h"

namespace Plendra {

SelectYearCalendarViewController::SelectYearCalendarViewController(
    CalendarViewModel& model, int64_t currentYear, std::function<void(QWidget*)> dismissed,
    QWidget* parent)
    : QListWidget(parent),
      firstYear(currentYear),
      m_model(model),
      m_dismissed(std::move(dismissed)) {
    setObjectName(QStringLiteral("SelectYearCalendarScreen"));
    for (const int64_t year : yearChoices(firstYear)) addItem(QString::number(year));
    connect(this, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { selectRow(row(item)); });
}

void SelectYearCalendarViewController::selectRow(int row) {
    if (row < 0 || row >= count()) return;
    m_model.setYear(firstYear + row);
    if (m_dismissed) m_dismissed(this);
}

}  // namespace Plendra
