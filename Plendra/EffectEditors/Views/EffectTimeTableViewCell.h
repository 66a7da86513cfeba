#pragma once

#include <QWidget>
#include <cstdint>

#include "Controls/Views/EffectTimeFields.h"

namespace Plendra {

class EffectSpeedTimeViewModel;

// The phone's time row ("EffectTimeTableViewCell"): it tells the shared speed
// and time model of a tapped field itself and asks it for the popover.
class EffectTimeTableViewCell : public QWidget, public EffectTimeFieldOutlets {
public:
    static constexpr const char* reuseIdentifier = "EffectTimeTableViewCell";

    explicit EffectTimeTableViewCell(EffectSpeedTimeViewModel& model, QWidget* parent = nullptr);

    int64_t index = 0;

    // The tapped row and place are recorded for any sender; only one of the
    // four buttons picks a field and opens the popover.
    void showSliderWithSender(QObject* sender);

private:
    EffectSpeedTimeViewModel& m_model;
};

}  // namespace Plendra
