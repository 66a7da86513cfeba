#pragma once

#include "EffectEditors/Views/EffectSpeedTimeEditorViewController.h"

namespace Plendra {

// The phone's speed and time page: the rows stacked on the bottom edge, the
// speed row first; its time row tells the model of a tap itself.
class EffectSpeedTimeEditorViewControllerPhone : public EffectSpeedTimeEditorViewController {
public:
    static constexpr double rowHeight = 60;

    EffectSpeedTimeEditorViewControllerPhone(EffectEngine& engine, EffectSpeedTimeViewModel& model,
                                             QWidget* parent = nullptr);

    QWidget* speedTimeTableView;

    // A tap while the popover is open only moves the anchor.
    void showSlider() override;

protected:
    void reloadCollectionView() override;
    void updateContainerView() override;
    void placeSliderAnchor() override;
};

}  // namespace Plendra
