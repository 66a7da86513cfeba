/*
 * Sets up a percentage cell from base class parts; the page hides its line when the column is
 * last.
 */
#include "EffectEditors/Views/EffectParameterCell.h"

namespace Plendra {

EffectParameterCell::EffectParameterCell(QWidget* parent)
    : EffectParameterPageCell(ParameterStyle::percent, false, reuseIdentifier, parent),
      parameterName(addNameLabel("parameterName")),
      parameterValue(addValueLabel()) {
    addLineView();
}

}  // namespace Plendra
