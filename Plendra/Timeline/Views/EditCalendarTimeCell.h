#pragma once

#include <QWidget>

#include "Ground/TriggerTimeType.h"

class QPushButton;
class QTabBar;

namespace Plendra {

class EditCalendarTimeCellDelegate {
public:
    virtual ~EditCalendarTimeCellDelegate() = default;
    virtual void timeTypeDidChange(int index) = 0;
    // field 0 hours, 1 minutes; the point in the cell's own space
    virtual void timeFieldTapped(int field, double x, double y) = 0;
    virtual void timeSignDidChange(bool negative) = 0;
};

// The trigger editor's time row: the time rule, hours, minutes and, for
// sunrise and sunset, the sign of the offset.
class EditCalendarTimeCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int standardHeight = 120;
    explicit EditCalendarTimeCell(EditCalendarTimeCellDelegate& delegate,
                                  QWidget* parent = nullptr);

    QPushButton* hoursButton;
    QPushButton* minutesButton;
    QTabBar* timeSegmentedControl;  // in the order of the time rules
    QPushButton* minusButton;
    bool isNegatifTime = false;
    EditCalendarTimeCellDelegate& delegate;

    void configure(int64_t timeTypePosition);
    // Shows the sign and tells the delegate.
    void updateSign();
    void timeTriggerSegmentedAction(int index);
    void hoursButtonAction();
    void minutesButtonAction();
    void minusPlusButtonAction();
};

}  // namespace Plendra
