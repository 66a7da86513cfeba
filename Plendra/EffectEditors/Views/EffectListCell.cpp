/*
 * Sets up a choice cell from base class parts; the page hides its line when the column is last.
 */
#include "EffectEditors/Views/EffectListCell.h"

namespace Plendra {

EffectListCell::EffectListCell(QWidget* parent)
    : EffectParameterPageCell(ParameterStyle::choice, false, reuseIdentifier, parent),
      parametreName(addNameLabel("parametreName")),
      parameterValue(addValueLabel()) {
    addLineView();
}

}  // namespace Plendra
