#pragma once

#include "EffectEditors/Views/EffectParameterPageCell.h"

class QLabel;

namespace Plendra {

class EffectEditDirectionCellPhoneDelegate;
class TessaroSegmentedControl;

// A segments row of the phone's parameter page (the rainbow's direction): its label, laid out with
// the row, beside the segments.
class EffectEditDirectionCellPhone : public EffectParameterPageCell {
public:
    static constexpr const char* reuseIdentifier = "effectDirectionCell";

    explicit EffectEditDirectionCellPhone(QWidget* parent = nullptr);

    QLabel* parameterName;
    TessaroSegmentedControl* directionSegmentedControl;
    // The screen that filled the cell.
    EffectEditDirectionCellPhoneDelegate* delegate = nullptr;

    // The segments' action: the segment chosen.
    void directionValueChanged();
};

}  // namespace Plendra
