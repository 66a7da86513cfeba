/*
 * Sets up a choice row from the base class labels and, unlike the tablet's cell, adds no line
 * view.
 */
#include "EffectEditors/Views/EffectListCellPhone.h"

namespace Plendra {

EffectListCellPhone::EffectListCellPhone(QWidget* parent)
    : EffectParameterPageCell(ParameterStyle::choice, true, reuseIdentifier, parent),
      parametreName(addNameLabel("parametreName")),
      parameterValue(addValueLabel()) {}

}  // namespace Plendra
