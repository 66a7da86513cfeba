/*
 * Sets up a percentage row that is its own slider's delegate and passes each value on to the
 * screen together with itself.
 */
#include "EffectEditors/Views/EffectParameterCellPhone.h"

#include <cmath>

#include "Controls/Views/TessaroSliderView.h"
#include "EffectEditors/Views/EffectParameterCellPhoneDelegate.h"

namespace Plendra {

EffectParameterCellPhone::EffectParameterCellPhone(QWidget* parent)
    : EffectParameterPageCell(ParameterStyle::percent, true, reuseIdentifier, parent),
      parameterName(addNameLabel("parameterName")),
      parameterValue(addValueLabel()),
      sliderView(addSlider()) {
    sliderView->delegate = this;
}

void EffectParameterCellPhone::sliderViewDidChangeValue(TessaroSliderView* view) {
    // Truncation goes toward zero, so 49.9 is told as 49. Without a delegate the change is
    // dropped.
    if (delegate) delegate->parameterCellChanged(this, int(std::trunc(view->value())));
}

}  // namespace Plendra
