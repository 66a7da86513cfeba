#pragma once

#include <QTableWidget>
#include <QWidget>

#include "HardwareLink/InfoDeviceViewModel.h"
#include "HardwareLink/Views/InfoDeviceCell.h"

namespace Plendra {

// The five rows describing a device, read anew at every reload.
class InfoDevicePopoverViewcontroller : public QWidget {
    Q_OBJECT
public:
    // The rows of `device`, shown at once.
    explicit InfoDevicePopoverViewcontroller(
        std::shared_ptr<const InfoDeviceViewModel::Device> device, QWidget* parent = nullptr);
    InfoDeviceViewModel model;
    QTableWidget* infoDeviceTableView;
    void reload();
    InfoDeviceCell* cell(int row) const;
};

}  // namespace Plendra
