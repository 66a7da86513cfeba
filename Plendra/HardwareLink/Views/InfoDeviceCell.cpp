#include "HardwareLink/Views/InfoDeviceCell.h"

#include <QHBoxLayout>

#include "Presentation/Views/ElidedLabel.h"

namespace Plendra {

InfoDeviceCell::InfoDeviceCell(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 12, 0);
    infoType = new QLabel(this);
    // A long value (a device's name) ends with an ellipsis; its tooltip tells it whole.
    infoValue = new ElidedLabel(this);
    infoValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    infoValue->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(infoType);
    layout->addWidget(infoValue, 1);
}

}  // namespace Plendra
