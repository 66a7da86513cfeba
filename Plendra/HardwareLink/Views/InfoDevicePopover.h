#pragma once

#include <QLabel>
#include <QTableWidget>
#include <QWidget>

#include "HardwareLink/InfoDeviceViewModel.h"

namespace Plendra {

// One row of the device information popover: a caption and a value.
class InfoDeviceCell : public QWidget {
    Q_OBJECT
public:
    explicit InfoDeviceCell(QWidget* parent = nullptr);
    QLabel* infoType;
    QLabel* infoValue;
};

// The five rows describing a device, read anew at every reload.
class InfoDevicePopover : public QWidget {
    Q_OBJECT
public:
    // The rows of `device`, shown at once.
    explicit InfoDevicePopover(std::shared_ptr<const InfoDeviceViewModel::Device> device,
                               QWidget* parent = nullptr);
    InfoDeviceViewModel model;
    QTableWidget* infoDeviceTableView;
    void reload();
    InfoDeviceCell* cell(int row) const;
};

}  // namespace Plendra
