/*
 * Puts a fixed name and direction segments into a phone row. A value change in the control runs
 * directionValueChanged, which reports the cell and the chosen index to the delegate.
 */
#include "EffectEditors/Views/EffectEditDirectionCellPhone.h"

#include <QLabel>

#include "Controls/Views/TessaroSegmentedControl.h"
#include "EffectEditors/Views/EffectEditDirectionCellPhoneDelegate.h"

namespace Plendra {

EffectEditDirectionCellPhone::EffectEditDirectionCellPhone(QWidget* parent)
    : EffectParameterPageCell(ParameterStyle::segments, true, reuseIdentifier, parent),
      parameterName(addNameLabel("parameterName")),
      directionSegmentedControl(addDirectionSegments()) {
    // The row's label is laid out with it; the screen leaves it.
    parameterName->setText(QStringLiteral("Direction"));
    connect(directionSegmentedControl, &TessaroSegmentedControl::valueChanged, this,
            &EffectEditDirectionCellPhone::directionValueChanged);
}

// Reads the index from the control at the time of the call and does nothing while no delegate is
// set.
void EffectEditDirectionCellPhone::directionValueChanged() {
    if (delegate)
        delegate->directionCellChanged(this, directionSegmentedControl->selectedSegmentIndex());
}

}  // namespace Plendra
