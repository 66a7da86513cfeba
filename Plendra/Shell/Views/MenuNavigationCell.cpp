/*
 * Draws one row of the side menu and passes info clicks to its delegate. The owner sets the public
 * widgets and `isConnected` directly, then calls updateConnectionLook, which turns the flag into
 * colours that the paint handlers use.
 */
#include "Shell/Views/MenuNavigationCell.h"

#include <QHBoxLayout>
#include <QPainter>

#include "Presentation/Views/ElidedLabel.h"

namespace Plendra {

namespace {
const QColor kGrey(51, 51, 51);  // 0.2, 0.2, 0.2
const QColor kGreen(65, 191, 27);
const QColor kLightGrey(211, 211, 211);
}  // namespace

void ConnectionDot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // Leaves a margin around the circle, so its smoothed edge is not cut off. At 14 by 14 the
    // diameter is 12 and the offset 1 on each side.
    const int d = std::min(width(), height()) - 2;
    p.drawEllipse(QRectF((width() - d) / 2.0, (height() - d) / 2.0, d, d));
}

MenuNavigationCell::MenuNavigationCell(MenuNavigationCellDelegate* delegate, QWidget* parent)
    : QWidget(parent), delegate(delegate) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 0, 12, 0);
    titleIcon = new QLabel(this);
    titleIcon->setFixedSize(28, 28);
    titleLabel = new ElidedLabel(this);
    deviceConnected = new ConnectionDot(this);
    deviceConnected->setFixedSize(14, 14);
    // The dot, activity mark and info button start hidden, so a plain row shows just its icon and
    // title until the owner reveals them.
    deviceConnected->hide();
    connectionActivityIndicator = new QLabel(QStringLiteral("…"), this);
    connectionActivityIndicator->hide();
    infoButton = new QToolButton(this);
    infoButton->setText(QStringLiteral("i"));
    infoButton->setFixedSize(28, 28);
    infoButton->hide();
    layout->addWidget(titleIcon);
    layout->addWidget(deviceConnected);
    layout->addWidget(titleLabel, 1);
    layout->addWidget(connectionActivityIndicator);
    layout->addWidget(infoButton);
    connect(infoButton, &QToolButton::clicked, this, [this] {
        // The tag is read at the click, not when connecting, so a row given a new tag reports the
        // new one. An unset tag reads as 0.
        if (this->delegate) this->delegate->showDeviceInfo(infoButton->property("tag").toInt());
    });
    updateConnectionLook();
}

void MenuNavigationCell::setSpinning(bool on) { connectionActivityIndicator->setVisible(on); }

// Must be called after each change of `isConnected`, a plain field that triggers nothing itself.
void MenuNavigationCell::updateConnectionLook() {
    m_background = isConnected ? kGrey : QColor(Qt::white);
    titleLabel->setStyleSheet(isConnected ? QStringLiteral("color: white")
                                          : QStringLiteral("color: rgb(51, 51, 51)"));
    deviceConnected->fill = isConnected ? kGreen : kLightGrey;
    // The dot paints itself from `fill`, so it needs its own repaint request besides the row's.
    deviceConnected->update();
    update();
}

// Fills the whole row, and the child widgets are then painted on top.
void MenuNavigationCell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_background);
}

}  // namespace Plendra
