#pragma once

#include "EffectEditors/Views/EffectParameterPageCell.h"

class QLabel;

namespace Plendra {

class EffectEditDirectionCellDelegate;
class TessaroSegmentedControl;

// A segments column of the tablet's parameter page (the rainbow's direction): its name over the
// segments; the screen fills the name.
class EffectEditDirectionCell : public EffectParameterPageCell {
public:
    static constexpr const char* reuseIdentifier = "effectDirectionCell";

    explicit EffectEditDirectionCell(QWidget* parent = nullptr);

    QLabel* parametreName;
    TessaroSegmentedControl* directionSegmentedControl;
    // The screen that filled the cell.
    EffectEditDirectionCellDelegate* delegate = nullptr;

    // The segments' action: the segment chosen.
    void directionValueChanged();
};

}  // namespace Plendra
