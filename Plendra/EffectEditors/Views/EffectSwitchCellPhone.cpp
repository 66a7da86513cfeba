/*
 * Builds a name label and a switch, and passes each user click on the switch to the delegate, if
 * one is set.
 */
#include "EffectEditors/Views/EffectSwitchCellPhone.h"

#include <QCheckBox>

#include "EffectEditors/Views/EffectSwitchCellPhoneDelegate.h"

namespace Plendra {

EffectSwitchCellPhone::EffectSwitchCellPhone(QWidget* parent)
    : EffectParameterPageCell(ParameterStyle::toggle, true, reuseIdentifier, parent),
      parameterName(addNameLabel("parameterName")),
      switchControl(addSwitch()) {
    // The clicked signal is not emitted by setChecked, so setting the state from code reports
    // nothing back.
    connect(switchControl, &QCheckBox::clicked, this, &EffectSwitchCellPhone::switchValueChanged);
}

void EffectSwitchCellPhone::switchValueChanged() {
    if (delegate) delegate->switchCellChanged(this, switchControl->isChecked() ? 1 : 0);
}

}  // namespace Plendra
