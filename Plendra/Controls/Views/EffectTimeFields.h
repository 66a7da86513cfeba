#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "Ground/TimeProperty.h"

class QLabel;
class QPushButton;

namespace Plendra {

// A time's four fields side by side, each a value label under a tappable
// button; both time row cells are built on it.
class EffectTimeFields : public QWidget {
public:
    // `tapped` is told the button that was pressed.
    explicit EffectTimeFields(std::function<void(QObject* sender)> tapped,
                              QWidget* parent = nullptr);

    // Two digits at least: 7 shows as 07, 12 as 12, 123 as 123.
    static QString fieldText(int64_t value);

    std::array<QLabel*, 4> values;
    std::array<QPushButton*, 4> buttons;

    void show(const TimeFields& fields);
    // Which field a sender is, the buttons compared hours first; none for any other.
    std::optional<TimeProperty> propertyOf(const QObject* sender) const;
    // The button's centre in the coordinates of `cell`.
    static QPointF centreIn(const QObject* sender, const QWidget* cell);

private:
    const std::function<void(QObject* sender)> m_tapped;
};

// The four labels and buttons of a time row by name, as both row cells show them.
struct EffectTimeFieldOutlets {
    explicit EffectTimeFieldOutlets(EffectTimeFields* fields);
    EffectTimeFields* fields;
    QLabel *hoursValue, *minutesValue, *secondsValue, *hundredthsValue;
    QPushButton *hoursButton, *minutesButton, *secondsButton, *hundredthsButton;
};

}  // namespace Plendra
