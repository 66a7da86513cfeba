#pragma once

#include <QLabel>
#include <QWidget>

namespace Plendra {

// One row of the device information popover: a caption and a value.
class InfoDeviceCell : public QWidget {
    Q_OBJECT
public:
    explicit InfoDeviceCell(QWidget* parent = nullptr);
    QLabel* infoType;
    QLabel* infoValue;
};

}  // namespace Plendra
