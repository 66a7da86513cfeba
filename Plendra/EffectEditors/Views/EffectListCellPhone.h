#pragma once

#include "EffectEditors/Views/EffectParameterPageCell.h"

class QLabel;

namespace Plendra {

// A choice row of the phone's parameter page: its name beside the chosen text; a tap opens
// the list of choices.
class EffectListCellPhone : public EffectParameterPageCell {
public:
    static constexpr const char* reuseIdentifier = "effectListCell";

    explicit EffectListCellPhone(QWidget* parent = nullptr);

    QLabel* parametreName;
    QLabel* parameterValue;
};

}  // namespace Plendra
