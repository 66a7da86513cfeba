#pragma once

#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "Ground/Required.h"

class QLabel;
class QPushButton;

namespace Plendra {

class CalendarTriggeringViewModel;

// One row of the trigger list: its time and day, then its span and repetition.
class CalendarTriggeringCell : public QWidget {
    Q_OBJECT
public:
    explicit CalendarTriggeringCell(QWidget* parent = nullptr);
    QLabel* dateLabel;
    QLabel* dateRangeLabel;
};

// The calendar triggers of the scene whose settings are open: a row each,
// added, chosen for editing or deleted (after asking, from the context menu).
class CalendarTriggeringTableViewController : public QWidget {
    Q_OBJECT
public:
    struct Links {
        // Shows the editor on the trigger the editor model now holds.
        Required<std::function<void()>> openEditor;
        // Closes the list; the triggers stay with the scene settings until they are saved.
        Required<std::function<void()>> dismiss;
    };
    CalendarTriggeringTableViewController(CalendarTriggeringViewModel& model, Links links,
                                          QWidget* parent = nullptr);

    QListWidget* tableView;
    QPushButton* cancelButton;
    QPushButton* addButton;

    CalendarTriggeringCell* cellAt(int row) const;
    void reloadData();
    void addCalendarTrigger();
    void selectRow(int row);
    void deleteCalendarTrigger(int row);
    // The delete question for the row under a point of the table, if any.
    QMessageBox* contextMenuAt(QPoint pointInTable);
    QMessageBox* deleteAlert() const { return m_alert; }

protected:
    void showEvent(QShowEvent*) override;

private:
    CalendarTriggeringViewModel& m_model;
    Links m_links;
    QPointer<QMessageBox> m_alert;
};

}  // namespace Plendra
