/*
 * Puts a name label and direction segments into a tablet column and passes each value change on to
 * the delegate, together with the cell it came from.
 */
#include "EffectEditors/Views/EffectEditDirectionCell.h"

#include <QLabel>

#include "Controls/Views/TessaroSegmentedControl.h"
#include "EffectEditors/Views/EffectEditDirectionCellDelegate.h"

namespace Plendra {

EffectEditDirectionCell::EffectEditDirectionCell(QWidget* parent)
    : EffectParameterPageCell(ParameterStyle::segments, false, reuseIdentifier, parent),
      parametreName(addNameLabel("parametreName")),
      directionSegmentedControl(addDirectionSegments()) {
    connect(directionSegmentedControl, &TessaroSegmentedControl::valueChanged, this,
            &EffectEditDirectionCell::directionValueChanged);
}

void EffectEditDirectionCell::directionValueChanged() {
    // Without a delegate the change is dropped; the segment stays chosen in the control.
    if (delegate)
        delegate->directionCellChanged(this, directionSegmentedControl->selectedSegmentIndex());
}

}  // namespace Plendra
