#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QComboBox;

namespace Plendra {

// A picker of one or more components side by side, each a list of rows; the
// rows of a component may depend on what the others have selected. A reload
// keeps a component's selected row, taken to its last row when it shrinks.
class CalendarPicker : public QWidget {
    Q_OBJECT
public:
    using Rows = std::function<std::vector<QString>(int component, const CalendarPicker&)>;
    // The user chose a row.
    using DidSelectRow = std::function<void(CalendarPicker& picker, int row, int component)>;

    CalendarPicker(Rows rows, DidSelectRow didSelectRow, QWidget* parent = nullptr);
    // The calendar's row lists: months then the days the selected month may
    // have (February 29), and the week days from Monday.
    static std::vector<QString> monthAndDayRows(int component, const CalendarPicker& picker);
    static std::vector<QString> weekDayRows(int component, const CalendarPicker& picker);

    void setNumberOfComponents(int count);
    int numberOfComponents() const { return m_count; }
    void reloadAllComponents();
    void reloadComponent(int component);
    void selectRow(int row, int component);
    int selectedRow(int component) const;
    int numberOfRows(int component) const;
    QComboBox* component(int index) const;

private:
    Rows m_rows;
    DidSelectRow m_didSelectRow;
    std::vector<QComboBox*> m_components;
    int m_count = 1;
};

}  // namespace Plendra
