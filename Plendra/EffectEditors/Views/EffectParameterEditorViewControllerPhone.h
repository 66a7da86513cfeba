#pragma once

#include "EffectEditors/Views/EffectEditDirectionCellPhoneDelegate.h"
#include "EffectEditors/Views/EffectParameterCellPhoneDelegate.h"
#include "EffectEditors/Views/EffectParameterEditorViewController.h"
#include "EffectEditors/Views/EffectSwitchCellPhoneDelegate.h"

namespace Plendra {

// The phone's parameter page: one row per parameter on the bottom edge, a
// percentage edited with the slider in its row, a choice from the list.
class EffectParameterEditorViewControllerPhone : public EffectParameterEditorViewController,
                                                 public EffectSwitchCellPhoneDelegate,
                                                 public EffectEditDirectionCellPhoneDelegate,
                                                 public EffectParameterCellPhoneDelegate {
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

    using EffectParameterEditorViewController::directionCellChanged;
    using EffectParameterEditorViewController::switchCellChanged;
    void switchCellChanged(EffectSwitchCellPhone* cell, int value) override;
    void directionCellChanged(EffectEditDirectionCellPhone* cell, int segment) override;
    void parameterCellChanged(EffectParameterCellPhone* cell, int value) override;

protected:
    EffectParameterPageCell* makeCell(ParameterStyle style) override;
    void fillCell(EffectParameterPageCell& cell, size_t p, const QString& name,
                  int64_t value) override;
};

}  // namespace Plendra
