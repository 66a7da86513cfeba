/*
 * Shows the time rule as tabs above the sign, hour and minute buttons, and passes each user action
 * to the delegate. The sign lives here in isNegatifTime, while the hour and minute texts are
 * written by the owner. A tab change reports the new rule first and only then clears a leftover
 * minus sign.
 */
#include "Timeline/Views/EditCalendarTimeCell.h"

#include <QGridLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>

namespace Plendra {

EditCalendarTimeCell::EditCalendarTimeCell(EditCalendarTimeCellDelegate& cellDelegate,
                                           QWidget* parent)
    : QWidget(parent), delegate(cellDelegate) {
    setObjectName(QStringLiteral("EditCalendarTimeCell"));
    auto* grid = new QGridLayout(this);
    timeSegmentedControl = new QTabBar(this);
    // Tabs follow triggerTimeTypes, so a tab's index is the rule's position.
    for (const auto type : triggerTimeTypes)
        timeSegmentedControl->addTab(QString::fromLatin1(
            triggerTimeTypeText(type).data(), qsizetype(triggerTimeTypeText(type).size())));
    minusButton = new QPushButton(QStringLiteral("+"), this);
    hoursButton = new QPushButton(QStringLiteral("00"), this);
    minutesButton = new QPushButton(QStringLiteral("00"), this);
    grid->addWidget(timeSegmentedControl, 0, 0, 1, 3);
    grid->addWidget(minusButton, 1, 0);
    grid->addWidget(hoursButton, 1, 1);
    grid->addWidget(minutesButton, 1, 2);
    // Connected after the tabs are added: the first addTab already emits currentChanged, which
    // would call the delegate during construction.
    connect(timeSegmentedControl, &QTabBar::currentChanged, this,
            [this](int index) { timeTriggerSegmentedAction(index); });
    connect(hoursButton, &QPushButton::clicked, this, [this] { hoursButtonAction(); });
    connect(minutesButton, &QPushButton::clicked, this, [this] { minutesButtonAction(); });
    connect(minusButton, &QPushButton::clicked, this, [this] { minusPlusButtonAction(); });
}

void EditCalendarTimeCell::configure(int64_t position) {
    const auto type = triggerTimeTypeAt(position);
    // Without the blocker, showing a stored rule would be reported as the user choosing it.
    const QSignalBlocker quiet(timeSegmentedControl);
    // An unknown position shows tab 0 and, being treated as TIME, hides the sign button.
    timeSegmentedControl->setCurrentIndex(type ? int(position) : 0);
    minusButton->setVisible(type.value_or(TriggerTimeType::TIME) != TriggerTimeType::TIME);
}

void EditCalendarTimeCell::updateSign() {
    minusButton->setText(isNegatifTime ? QStringLiteral("-") : QStringLiteral("+"));
    delegate.timeSignDidChange(isNegatifTime);
}

void EditCalendarTimeCell::timeTriggerSegmentedAction(int index) {
    // QTabBar reports -1 when no tab is current.
    if (index < 0) return;
    {
        const QSignalBlocker quiet(timeSegmentedControl);
        timeSegmentedControl->setCurrentIndex(index);
    }
    delegate.timeTypeDidChange(index);
    // Runs after the delegate has switched rules, as the delegate may have set the sign itself.
    if (triggerTimeTypeAt(index) == TriggerTimeType::TIME && isNegatifTime) {
        isNegatifTime = false;
        updateSign();
    }
}

namespace {
void tapped(EditCalendarTimeCellDelegate& delegate, QWidget* cell, QPushButton* button, int field) {
    const QRect frame(button->mapTo(cell, QPoint(0, 0)), button->size());
    // QRect::bottom() is y + height - 1, so the 1 gives the true lower edge: y 40 and height 30
    // make 70.
    delegate.timeFieldTapped(field, frame.center().x(), frame.bottom() + 1);
}
}  // namespace

void EditCalendarTimeCell::hoursButtonAction() { tapped(delegate, this, hoursButton, 0); }

void EditCalendarTimeCell::minutesButtonAction() { tapped(delegate, this, minutesButton, 1); }

void EditCalendarTimeCell::minusPlusButtonAction() {
    isNegatifTime = !isNegatifTime;
    updateSign();
}

}  // namespace Plendra
