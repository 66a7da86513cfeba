#pragma once

#include "EffectEditors/Views/EffectParameterPageCell.h"

class QLabel;

namespace Plendra {

// A choice column of the tablet's parameter page: its name over the chosen text; a tap opens
// the list of choices.
class EffectListCell : public EffectParameterPageCell {
public:
    static constexpr const char* reuseIdentifier = "effectListCell";

    explicit EffectListCell(QWidget* parent = nullptr);

    QLabel* parametreName;
    QLabel* parameterValue;
};

}  // namespace Plendra
