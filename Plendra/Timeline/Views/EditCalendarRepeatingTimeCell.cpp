/*
 * Lays out the repetition row and reports taps on its three buttons to the delegate as points in
 * the row's own coordinates. The cell keeps no time values: the owner writes the button texts and
 * the interval field, and connects the switch and the typed text itself. A tap runs from the
 * button's clicked signal through one of the two action methods to the delegate.
 */
#include "Timeline/Views/EditCalendarRepeatingTimeCell.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Ground/LocalizedTexts.h"

namespace Plendra {

namespace {
QString text(const char* key) { return QString::fromStdString(localizedText(key)); }
}  // namespace

EditCalendarRepeatingTimeCell::EditCalendarRepeatingTimeCell(
    EditCalendarRepeatingTimeCellDelegate& cellDelegate, QWidget* parent)
    : QWidget(parent), delegate(cellDelegate) {
    setObjectName(QStringLiteral("EditCalendarRepeatingTimeCell"));
    auto* grid = new QGridLayout(this);
    // A collapsed row's switch keeps a finger's room.
    const QMargins m = grid->contentsMargins();
    // The side margins stay the style's own; only top and bottom are set.
    grid->setContentsMargins(m.left(), 8, m.right(), 8);
    switchView = new QCheckBox(text("Repeat"), this);
    // Made in the order shown, which is the order Tab takes.
    minutesIntervalTextField = new QLineEdit(this);
    minutesIntervalTextField->setObjectName(QStringLiteral("minutesIntervalTextField"));
    minutesIntervalValue = new QPushButton(text("Minutes"), this);
    hourStopValue = new QPushButton(QStringLiteral("00"), this);
    minuteStopValue = new QPushButton(QStringLiteral("00"), this);
    grid->addWidget(switchView, 0, 0, 1, 3);
    grid->addWidget(new QLabel(text("Every"), this), 1, 0);
    grid->addWidget(minutesIntervalTextField, 1, 1);
    grid->addWidget(minutesIntervalValue, 1, 2);
    grid->addWidget(new QLabel(text("Until"), this), 2, 0);
    grid->addWidget(hourStopValue, 2, 1);
    grid->addWidget(minuteStopValue, 2, 2);
    connect(minutesIntervalValue, &QPushButton::clicked, this,
            [this] { intervalButtonAction(minutesIntervalValue); });
    // b is captured by value, as the loop variable is gone when a click comes.
    for (auto* b : {hourStopValue, minuteStopValue})
        connect(b, &QPushButton::clicked, this, [this, b] { stopRepeatingButtonAction(b); });
}

void EditCalendarRepeatingTimeCell::intervalButtonAction(QPushButton* sender) {
    if (!sender) return;
    // The point sent is the middle of the button's top edge: for a button at x 100 and 50 wide,
    // center().x() is (100 + 149) / 2 = 124.
    const QRect frame(sender->mapTo(this, QPoint(0, 0)), sender->size());
    delegate.intervalTapped(frame.center().x(), frame.top());
}

void EditCalendarRepeatingTimeCell::stopRepeatingButtonAction(QPushButton* sender) {
    if (!sender) return;
    const QRect frame(sender->mapTo(this, QPoint(0, 0)), sender->size());
    delegate.stopTimeFieldTapped(sender == hourStopValue ? 0 : 1, frame.center().x(), frame.top());
}

}  // namespace Plendra
