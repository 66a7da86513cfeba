#pragma once

#include "EffectEditors/Views/EffectParameterEditorViewController.h"

namespace Plendra {

// The phone's parameter page: one row per parameter on the bottom edge, a
// percentage edited with the slider in its row, a choice from the list.
class EffectParameterEditorViewControllerPhone : public EffectParameterEditorViewController {
public:
    static constexpr double rowHeight = 60;

    EffectParameterEditorViewControllerPhone(EffectEngine& engine,
                                             EffectParameterEditorViewModel& model,
                                             QWidget* parent = nullptr);

    QWidget* parameterTableView;
    QWidget* curvePopoverAnchor;

    void reloadData() override;
    void didSelectItem(size_t position) override;
    // A segmented control's change goes to the rainbow's direction, position 2.
    void directionIsChanged(int segment);
};

}  // namespace Plendra
