#pragma once

#include "Controls/Views/TessaroSliderDelegate.h"
#include "EffectEditors/Views/EffectParameterPageCell.h"

class QLabel;

namespace Plendra {

class EffectParameterCellPhoneDelegate;
class TessaroSliderView;

// A percentage row of the phone's parameter page: its name, its value and the slider that
// edits it, each movement told to the screen at once.
class EffectParameterCellPhone : public EffectParameterPageCell, public TessaroSliderDelegate {
public:
    static constexpr const char* reuseIdentifier = "parameterEffectCellPhone";

    explicit EffectParameterCellPhone(QWidget* parent = nullptr);

    QLabel* parameterName;
    QLabel* parameterValue;
    TessaroSliderView* sliderView;
    // The screen that filled the cell.
    EffectParameterCellPhoneDelegate* delegate = nullptr;

    // The slider's value, the fraction dropped.
    void sliderViewDidChangeValue(TessaroSliderView* view) override;
};

}  // namespace Plendra
