#pragma once

#include <QPushButton>

#include "Scenes/Views/LayerSelectorCell.h"

namespace Plendra {

// The phone's layer row: the unselected and selected looks change colours only, never
// frames. Its delete button is laid out but no behaviour uses it.
class LayerSelectorCellPhone : public LayerSelectorCell {
    Q_OBJECT
public:
    explicit LayerSelectorCellPhone(QWidget* parent = nullptr);
    QPushButton* deleteLayerButton;
};

}  // namespace Plendra
