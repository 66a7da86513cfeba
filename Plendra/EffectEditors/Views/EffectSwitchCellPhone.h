#pragma once

#include "EffectEditors/Views/EffectParameterPageCell.h"

class QCheckBox;
class QLabel;

namespace Plendra {

class EffectSwitchCellPhoneDelegate;

// An on/off row of the phone's parameter page: its name beside its switch.
class EffectSwitchCellPhone : public EffectParameterPageCell {
public:
    static constexpr const char* reuseIdentifier = "effectSwitchCell";

    explicit EffectSwitchCellPhone(QWidget* parent = nullptr);

    QLabel* parameterName;
    QCheckBox* switchControl;
    // The screen that filled the cell.
    EffectSwitchCellPhoneDelegate* delegate = nullptr;

    // The switch's action: 1 on, 0 off.
    void switchValueChanged();
};

}  // namespace Plendra
