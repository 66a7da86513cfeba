/*
 * Builds a name label, a switch and a line, and passes each user click on the switch to the
 * delegate, if one is set.
 */
#include "EffectEditors/Views/EffectSwitchCell.h"

#include <QCheckBox>

#include "EffectEditors/Views/EffectSwitchCellDelegate.h"

namespace Plendra {

EffectSwitchCell::EffectSwitchCell(QWidget* parent)
    : EffectParameterPageCell(ParameterStyle::toggle, false, reuseIdentifier, parent),
      parametreName(addNameLabel("parametreName")),
      switchControl(addSwitch()) {
    addLineView();
    // Unlike toggled, clicked stays silent on setChecked, so code that fills the cell triggers no
    // report.
    connect(switchControl, &QCheckBox::clicked, this, &EffectSwitchCell::switchValueChanged);
}

void EffectSwitchCell::switchValueChanged() {
    if (delegate) delegate->switchCellChanged(this, switchControl->isChecked() ? 1 : 0);
}

}  // namespace Plendra
