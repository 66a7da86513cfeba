/*
 * Lays out four time fields and maps between a button, its label and its time property by a shared
 * index from 0 to 3. Values come in through show and are written to the labels; taps go out
 * through the callback with the button as sender. The owner can then ask which property that
 * button stands for and where its centre lies.
 */
#include "Controls/Views/EffectTimeFields.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Plendra {

EffectTimeFields::EffectTimeFields(std::function<void(QObject* sender)> tapped, QWidget* parent)
    : QWidget(parent), m_tapped(std::move(tapped)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The order must match both TimeProperty and TimeFields, since the index is cast to the one
    // and looks up the other.
    static const char* const names[] = {"hours", "minutes", "seconds", "hundredths"};
    for (size_t f = 0; f < 4; ++f) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("%1Button").arg(QLatin1String(names[f])));
        button->setFlat(true);
        button->setMinimumSize(44, 44);
        auto* label = new QLabel(QStringLiteral("00"), button);
        label->setObjectName(QStringLiteral("%1Value").arg(QLatin1String(names[f])));
        label->setAlignment(Qt::AlignCenter);
        // The label covers the button, so it has to let mouse events through for the tap to reach
        // the button.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* inner = new QVBoxLayout(button);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->addWidget(label);
        values[f] = label;
        buttons[f] = button;
        layout->addWidget(button);
        // Colons go only between fields, three for the four.
        if (f < 3) layout->addWidget(new QLabel(QStringLiteral(":"), this));
        connect(button, &QPushButton::clicked, this, [this, button] {
            if (m_tapped) m_tapped(button);
        });
    }
}

QString EffectTimeFields::fieldText(int64_t value) {
    const QString digits = QString::number(value);
    return value < 10 ? QStringLiteral("0") + digits : digits;
}

void EffectTimeFields::show(const TimeFields& fields) {
    for (size_t f = 0; f < 4; ++f) values[f]->setText(fieldText(fields[f]));
}

std::optional<TimeProperty> EffectTimeFields::propertyOf(const QObject* sender) const {
    // The position found is itself the property's code, so the third button gives TimeProperty(2).
    for (size_t f = 0; f < 4; ++f)
        if (sender == buttons[f]) return TimeProperty(f);
    return std::nullopt;
}

QPointF EffectTimeFields::centreIn(const QObject* sender, const QWidget* cell) {
    const auto* w = qobject_cast<const QWidget*>(sender);
    // Only a widget inside the cell has a place in it.
    if (!w || !cell || !cell->isAncestorOf(w)) return {};
    // Halved as doubles to keep half pixels: a button 45 wide and 44 high, placed at (50, 20) in
    // the cell, gives (72.5, 42).
    return w->mapTo(cell, QPointF(w->width() / 2.0, w->height() / 2.0));
}

// Copies the pointers at once, so the fields widget must be non-null and fully built; the widgets
// stay owned by their Qt parents.
EffectTimeFieldOutlets::EffectTimeFieldOutlets(EffectTimeFields* f)
    : fields(f),
      hoursValue(f->values[0]),
      minutesValue(f->values[1]),
      secondsValue(f->values[2]),
      hundredthsValue(f->values[3]),
      hoursButton(f->buttons[0]),
      minutesButton(f->buttons[1]),
      secondsButton(f->buttons[2]),
      hundredthsButton(f->buttons[3]) {}

}  // namespace Plendra
