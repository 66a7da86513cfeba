/*
 * Builds the layer row with the tablet flag off, so selecting it moves nothing, and hides the
 * extra button.
 */
#include "Scenes/Views/LayerSelectorCellPhone.h"

namespace Plendra {

LayerSelectorCellPhone::LayerSelectorCellPhone(QWidget* parent)
    : LayerSelectorCell(false, parent), deleteLayerButton(new QPushButton(this)) {
    deleteLayerButton->setObjectName(QStringLiteral("deleteLayerButton"));
    deleteLayerButton->hide();
}

}  // namespace Plendra
