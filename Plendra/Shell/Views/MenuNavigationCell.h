#pragma once

#include <QLabel>
#include <QToolButton>
#include <QWidget>

#include "Shell/Views/MenuNavigationCellDelegate.h"

namespace Plendra {

// The round dot of a device row: green while the device is open.
class ConnectionDot : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    QColor fill{211, 211, 211};

protected:
    void paintEvent(QPaintEvent*) override;
};

// One side-menu row: icon, title, the device's dot, a spinner and the info button, which asks
// `delegate` (none: nothing) for the device's information.
class MenuNavigationCell : public QWidget {
    Q_OBJECT
public:
    explicit MenuNavigationCell(MenuNavigationCellDelegate* delegate, QWidget* parent = nullptr);

    QLabel* titleLabel;
    QLabel* titleIcon;
    ConnectionDot* deviceConnected;
    QLabel* connectionActivityIndicator;
    QToolButton* infoButton;
    MenuNavigationCellDelegate* const delegate;
    bool isConnected = false;

    void setSpinning(bool on);
    // Colours for isConnected: grey row, white title and green dot while open.
    void updateConnectionLook();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_background = Qt::white;
};

}  // namespace Plendra
