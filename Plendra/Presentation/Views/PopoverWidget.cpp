#include "Presentation/Views/PopoverWidget.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace Plendra {

PopoverWidget::PopoverWidget(QWidget* parent, std::function<bool()> shouldDismissAsked)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint),
      shouldDismiss(std::move(shouldDismissAsked)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
}

PopoverWidget::~PopoverWidget() {
    for (const auto& connection : m_comingBack) disconnect(connection);
    // Its content and a question over it go while it is still a popover, which their holds
    // on it let go of as they go.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void PopoverWidget::setContent(QWidget* content) {
    m_content = content;
    content->setParent(this);
    layout()->addWidget(content);
}

QWidget* PopoverWidget::appWindowOf(QWidget* w) {
    QWidget* host = w ? w->window() : nullptr;
    while (host && (host->windowFlags() & Qt::Popup) == Qt::Popup && host->parentWidget())
        host = host->parentWidget()->window();
    return host;
}

QRect PopoverWidget::allowedArea(QPoint anchor) const {
    // The app's window, also for a popover opened from another popover.
    const QWidget* host = appWindowOf(parentWidget());
    if (host && host->isVisible()) return QRect(host->mapToGlobal(QPoint(0, 0)), host->size());
    if (QScreen* screen = QGuiApplication::screenAt(anchor)) return screen->availableGeometry();
    return {};
}

void PopoverWidget::showAt(QPoint anchor, Corner corner) {
    m_anchor = nullptr;
    m_globalAnchor = anchor;
    m_corner = corner;
    watchWindows();
    place();
    show();
}

void PopoverWidget::showAt(QWidget* anchor, QPoint pointInAnchor, Corner corner) {
    if (!anchor) return showAt(pointInAnchor, corner);
    showAt(anchor->mapToGlobal(pointInAnchor), corner);
    m_anchor = anchor;
    m_pointInAnchor = pointInAnchor;
    watchWindows();
}

void PopoverWidget::watchWindows() {
    // The app's window, and the popover an anchor inside another popover lies in.
    for (QWidget* w : {appWindowOf(parentWidget()), m_anchor ? m_anchor->window() : nullptr})
        if (w && w != this) w->installEventFilter(this);
}

bool PopoverWidget::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (watched == m_awayHost && (type == QEvent::Show || type == QEvent::WindowStateChange)) {
        const QPointer<QWidget> host = m_awayHost;
        // Once the window has shown itself.
        QTimer::singleShot(0, this, [this, host] {
            if (host && host == m_awayHost) comeBackOver(host);
        });
    }
    if ((type == QEvent::Resize || type == QEvent::Move) && isVisible() && !m_placeAsked) {
        // After the window's own layout has placed the anchor anew.
        m_placeAsked = true;
        QTimer::singleShot(0, this, [this] {
            m_placeAsked = false;
            if (isVisible()) place();
        });
    }
    return QFrame::eventFilter(watched, event);
}

void PopoverWidget::place() {
    // An anchor gone leaves the popover where it was, kept inside the window.
    if (m_anchor) m_globalAnchor = m_anchor->mapToGlobal(m_pointInAnchor);
    const QPoint anchor = m_globalAnchor;
    const Corner corner = m_corner;
    const QRect area = allowedArea(anchor);
    // Never larger than the window it opens over: its content is squeezed, not cut off.
    if (area.isValid()) setMaximumSize(area.size());
    adjustSize();
    // adjustSize also keeps a window within two thirds of the screen, which on a phone's
    // screen squeezes a popover the window has room for: it takes what its content asks.
    if (area.isValid())
        resize(size().expandedTo(sizeHint().expandedTo(minimumSizeHint()).boundedTo(area.size())));
    QPoint topLeft(anchor.x(), anchor.y() - height() / 2);
    if (corner == Corner::TopRight) topLeft = {anchor.x() - width(), anchor.y()};
    if (corner == Corner::BottomMiddle) topLeft = {anchor.x() - width() / 2, anchor.y() - height()};
    if (area.isValid()) {
        topLeft.setX(std::clamp(topLeft.x(), area.left(),
                                std::max(area.left(), area.left() + area.width() - width())));
        topLeft.setY(std::clamp(topLeft.y(), area.top(),
                                std::max(area.top(), area.top() + area.height() - height())));
    }
    move(topLeft);
}

void PopoverWidget::stepAsideFor(QWidget* modal) {
    if (!modal || !isVisible()) return;
    m_steppedAside = true;
    hide();
    m_comingBack.push_back(connect(modal, &QObject::destroyed, this, [this] {
        if (!m_steppedAside) return;
        // The modal's window goes with no window of the app active, which shuts every popup
        // as it is told: the app's window takes it first, and the popover comes back after.
        const QPointer<QWidget> host = appWindowOf(parentWidget());
        if (host && host->isVisible() &&
            QGuiApplication::applicationState() == Qt::ApplicationActive)
            host->activateWindow();
        QTimer::singleShot(0, this, [this, host] { comeBackOver(host); });
    }));
}

bool PopoverWidget::isAway(const QWidget* host) {
    return host && (!host->isVisible() || host->isMinimized());
}

void PopoverWidget::comeBackOver(const QPointer<QWidget>& host) {
    if (!m_steppedAside) return;
    // Over a window away (hidden, minimized, or going) it would stand alone on the screen:
    // it waits for the window to be back.
    // The filter stays: the window is watched for its resizes as well.
    if (isAway(host)) {
        if (m_awayHost != host) {
            m_awayHost = host;
            host->installEventFilter(this);
        }
        return;
    }
    m_awayHost = nullptr;
    m_steppedAside = false;
    // Placed anew: the window may have changed meanwhile.
    place();
    show();
}

void PopoverWidget::dismiss() {
    m_dismissing = true;
    close();
}

void PopoverWidget::closeEvent(QCloseEvent* event) {
    if (!m_dismissing) {
        if (heldOpen() || (shouldDismiss && !shouldDismiss())) {
            event->ignore();
            return;
        }
        emit dismissAgreed();
    }
    m_steppedAside = false;
    if (m_awayHost) m_awayHost->removeEventFilter(this);
    m_awayHost = nullptr;
    QFrame::closeEvent(event);
    emit dismissed();
}

}  // namespace Plendra
