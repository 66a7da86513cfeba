#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace Plendra {

class EditCalendarRepeatingTimeCellDelegate {
public:
    virtual ~EditCalendarRepeatingTimeCellDelegate() = default;
    virtual void intervalTapped(double x, double y) = 0;
    // field 0 hours, 1 minutes
    virtual void stopTimeFieldTapped(int field, double x, double y) = 0;
};

// The trigger editor's repetition: a switch, the interval in minutes (picked
// or typed) and the stop time's hours and minutes.
class EditCalendarRepeatingTimeCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int standardHeight = 150;
    explicit EditCalendarRepeatingTimeCell(EditCalendarRepeatingTimeCellDelegate& delegate,
                                           QWidget* parent = nullptr);

    QCheckBox* switchView;
    QPushButton* minutesIntervalValue;
    QPushButton* hourStopValue;
    QPushButton* minuteStopValue;
    QLineEdit* minutesIntervalTextField;
    EditCalendarRepeatingTimeCellDelegate& delegate;

    void intervalButtonAction(QPushButton* sender);
    void stopRepeatingButtonAction(QPushButton* sender);
};

}  // namespace Plendra
