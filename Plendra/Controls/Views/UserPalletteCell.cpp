/*
 * Shows one of two stacked children, the colour disc or the add sign, and turns mouse input into
 * tapped or longPressed with the cell's row. A press starts a timer; whichever comes first, the
 * timeout or the release, decides which signal is sent.
 */
#include "Controls/Views/UserPalletteCell.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <utility>

#include "Controls/Views/TessaroCircleShadowView.h"
#include "HardwareLink/Views/AreaColorDot.h"

namespace Plendra {

UserPalletteCell::UserPalletteCell(int row, QWidget* parent, int side)
    : QWidget(parent),
      userColor(new TessaroCircleShadowView(this)),
      addColorRoundView(new QLabel(QStringLiteral("+"), this)),
      m_row(row) {
    setFixedSize(side, side);
    // Leaves 2 free on every side: a side of 35 gives a disc of 31, and the label's corner radius
    // is 31 / 2 = 15 in whole numbers.
    const int disc = side - 4;
    userColor->setGeometry(2, 2, disc, disc);
    userColor->setBorderColor(Qt::black);
    userColor->setBorderWidth(2);
    addColorRoundView->setGeometry(2, 2, disc, disc);
    addColorRoundView->setAlignment(Qt::AlignCenter);
    addColorRoundView->setStyleSheet(
        QStringLiteral("border: 2px solid rgb(175, 175, 175); border-radius: %1px;"
                       " color: rgb(175, 175, 175); background: white;")
            .arg(disc / 2));
    QFont plus = addColorRoundView->font();
    plus.setPixelSize(18);
    addColorRoundView->setFont(plus);
    // Both children let the mouse through, so presses and releases reach the cell itself.
    userColor->setAttribute(Qt::WA_TransparentForMouseEvents);
    addColorRoundView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_hold.setSingleShot(true);
    m_hold.setInterval(500);
    connect(&m_hold, &QTimer::timeout, this, [this] {
        // Marks the press as used up, so the release that follows is not also a tap.
        m_held = true;
        emit longPressed(m_row);
    });
}

// Sets what the cell shows, not whether it is visible; it hides QWidget's show() for callers using
// this type.
void UserPalletteCell::show(Look look, const RgbaColor& colour) {
    m_look = look;
    userColor->setShadowLayerFillColor(AreaColorDot::toQColor(colour));
    userColor->setVisible(look == Look::Colour);
    addColorRoundView->setVisible(look == Look::Add);
    setAttribute(Qt::WA_TransparentForMouseEvents, look == Look::Full);
}

void UserPalletteCell::mousePressEvent(QMouseEvent*) {
    if (m_look == Look::Full) return;
    m_held = false;
    m_pressed = true;
    m_hold.start();
}

void UserPalletteCell::mouseReleaseEvent(QMouseEvent* e) {
    m_hold.stop();
    // Cleared before any return, so one press can give at most one tap. A release outside the cell
    // gives none.
    const bool pressed = std::exchange(m_pressed, false);
    if (!pressed || m_look == Look::Full || m_held || !rect().contains(e->position().toPoint()))
        return;
    emit tapped(m_row);
}

void UserPalletteCell::contextMenuEvent(QContextMenuEvent* e) {
    // Accepted even when full, so the request doesn't go on to the parent.
    e->accept();
    if (m_look != Look::Full) emit longPressed(m_row);
}

}  // namespace Plendra
