#pragma once

#include "EffectEditors/Views/EffectParameterPageCell.h"

class QCheckBox;
class QLabel;

namespace Plendra {

class EffectSwitchCellDelegate;

// An on/off column of the tablet's parameter page: its name over its switch.
class EffectSwitchCell : public EffectParameterPageCell {
public:
    static constexpr const char* reuseIdentifier = "effectSwitchCell";

    explicit EffectSwitchCell(QWidget* parent = nullptr);

    QLabel* parametreName;
    QCheckBox* switchControl;
    // The screen that filled the cell.
    EffectSwitchCellDelegate* delegate = nullptr;

    // The switch's action: 1 on, 0 off.
    void switchValueChanged();
};

}  // namespace Plendra
