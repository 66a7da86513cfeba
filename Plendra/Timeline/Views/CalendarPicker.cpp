/*
 * Shows up to two combo boxes whose texts come from the rows callback, and reports the user's
 * choices through the other callback. Both boxes exist from construction, and
 * setNumberOfComponents only shows or hides them. Rows appear after a reload, which the owner has
 * to request, also when a selection changes what another component should list.
 */
#include "Timeline/Views/CalendarPicker.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <algorithm>

#include "Timeline/CalendarTexts.h"

namespace Plendra {

namespace {
constexpr int maxComponents = 2;
QString latin(std::string_view s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }
}  // namespace

std::vector<QString> CalendarPicker::monthAndDayRows(int component, const CalendarPicker& picker) {
    std::vector<QString> rows;
    if (component == 0) {
        for (const auto m : months) rows.push_back(latin(m));
    } else {
        // The day list follows the month selected in component 0, so that component has to be
        // filled first; reloadAllComponents goes from left to right.
        for (int d = 0; d < pickerDaysInMonth(picker.selectedRow(0)); ++d)
            rows.push_back(QString::fromStdString(monthDays()[size_t(d)]));
    }
    return rows;
}

std::vector<QString> CalendarPicker::weekDayRows(int, const CalendarPicker&) {
    std::vector<QString> rows;
    for (const auto d : weekDays) rows.push_back(latin(d));
    return rows;
}

CalendarPicker::CalendarPicker(Rows rows, DidSelectRow didSelectRow, QWidget* parent)
    : QWidget(parent), m_rows(std::move(rows)), m_didSelectRow(std::move(didSelectRow)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QFont font(QStringLiteral("Helvetica Neue"));
    font.setPixelSize(16);
    for (int c = 0; c < maxComponents; ++c) {
        auto* box = new QComboBox(this);
        box->setFont(font);
        box->setStyleSheet(QStringLiteral("color: rgb(51, 51, 51)"));
        // The first component takes two thirds of the width when there are two.
        layout->addWidget(box, c == 0 ? 2 : 1);
        // The activated signal comes from user interaction only, so selecting rows from code does
        // not call back.
        connect(box, &QComboBox::activated, this, [this, c](int row) {
            if (m_didSelectRow) m_didSelectRow(*this, row, c);
        });
        m_components.push_back(box);
    }
    setNumberOfComponents(1);
}

void CalendarPicker::setNumberOfComponents(int count) {
    m_count = std::clamp(count, 1, maxComponents);
    for (int c = 0; c < maxComponents; ++c) m_components[size_t(c)]->setVisible(c < m_count);
}

void CalendarPicker::reloadAllComponents() {
    for (int c = 0; c < m_count; ++c) reloadComponent(c);
}

void CalendarPicker::reloadComponent(int c) {
    if (c < 0 || c >= m_count) return;
    auto* box = m_components[size_t(c)];
    // Clearing and refilling would otherwise emit index changes to whoever listens to the box.
    const QSignalBlocker quiet(box);
    // Read before clear, which resets the index to -1. If row 30 was selected and 30 rows remain,
    // row 29 is chosen; a box that was empty starts at row 0.
    const int kept = box->currentIndex();
    box->clear();
    if (m_rows)
        for (const auto& text : m_rows(c, *this)) box->addItem(text);
    if (box->count() > 0) box->setCurrentIndex(std::clamp(kept, 0, box->count() - 1));
}

void CalendarPicker::selectRow(int row, int c) {
    if (c < 0 || c >= m_count) return;
    auto* box = m_components[size_t(c)];
    const QSignalBlocker quiet(box);
    // Rows out of range go to the nearest end, and an empty box is left alone.
    if (box->count() > 0) box->setCurrentIndex(std::clamp(row, 0, box->count() - 1));
}

int CalendarPicker::selectedRow(int c) const {
    // Hidden components are answered too, unlike in numberOfRows; a box without a selection counts
    // as row 0.
    if (c < 0 || c >= maxComponents) return 0;
    return std::max(0, m_components[size_t(c)]->currentIndex());
}

int CalendarPicker::numberOfRows(int c) const {
    if (c < 0 || c >= m_count) return 0;
    return m_components[size_t(c)]->count();
}

QComboBox* CalendarPicker::component(int index) const {
    return index >= 0 && index < maxComponents ? m_components[size_t(index)] : nullptr;
}

}  // namespace Plendra
