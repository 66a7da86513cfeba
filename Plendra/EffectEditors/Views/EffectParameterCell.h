#pragma once

#include "EffectEditors/Views/EffectParameterPageCell.h"

class QLabel;

namespace Plendra {

// A percentage column of the tablet's parameter page: its name over its value; a tap opens
// the slider popover.
class EffectParameterCell : public EffectParameterPageCell {
public:
    static constexpr const char* reuseIdentifier = "effectParameterCell";

    explicit EffectParameterCell(QWidget* parent = nullptr);

    QLabel* parameterName;
    QLabel* parameterValue;
};

}  // namespace Plendra
