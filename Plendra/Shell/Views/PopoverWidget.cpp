/*
 * Wraps one content widget in a frameless popup that places itself at a global point, may refuse
 * to close, and is deleted once a close is accepted.
 */
#include "Shell/Views/PopoverWidget.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace Plendra {

PopoverWidget::PopoverWidget(QWidget* parent)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
}

void PopoverWidget::setContent(QWidget* content) {
    m_content = content;
    content->setParent(this);
    layout()->addWidget(content);
}

void PopoverWidget::showAt(QPoint anchor) {
    adjustSize();
    QPoint topLeft(anchor.x(), anchor.y() - height() / 2);
    if (QScreen* screen = QGuiApplication::screenAt(anchor)) {
        // For a 300 wide popup and an area from 0 to 1919, x is at most 1619. The inner max keeps
        // the upper bound from falling below the lower one, which std::clamp requires, when the
        // popup is larger than the screen.
        const QRect area = screen->availableGeometry();
        topLeft.setX(
            std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - width())));
        topLeft.setY(
            std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() - height())));
    }
    move(topLeft);
    show();
}

void PopoverWidget::closeEvent(QCloseEvent* event) {
    if (shouldDismiss && !shouldDismiss()) {
        event->ignore();
        return;
    }
    QFrame::closeEvent(event);
    emit dismissed();
}

}  // namespace Plendra
