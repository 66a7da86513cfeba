/*
 * Shapes a transparent container with a window mask, so that it takes clicks only where a live
 * child lies. The mask is a snapshot of the children's geometry, so it is rebuilt from the
 * container's own events, from children coming and going, and from the events filtered on each
 * child.
 */
#include "Presentation/Views/PassThroughView.h"

#include <QChildEvent>
#include <QEvent>
#include <QRegion>

namespace Plendra {

PassThroughView::PassThroughView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    updateMask();
}

// Asks the children directly instead of the mask, with the same conditions as updateMask(); change
// both together.
bool PassThroughView::claims(const QPoint& point) const {
    for (QObject* object : children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && child->isVisible() && child->isEnabled() &&
            !child->testAttribute(Qt::WA_TransparentForMouseEvents) &&
            child->rect().contains(child->mapFrom(this, point)))
            return true;
    }
    return false;
}

// The mask is the union of the live children, so the window system hands every
// other click to the widgets below.
void PassThroughView::updateMask() {
    QRegion region;
    for (QObject* object : children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && child->isVisible() && child->isEnabled() &&
            !child->testAttribute(Qt::WA_TransparentForMouseEvents))
            region += child->geometry();
    }
    // An empty mask would mean "no mask"; a one-pixel region outside keeps it passing through.
    setMask(region.isEmpty() ? QRegion(-1, -1, 1, 1) : region);
}

bool PassThroughView::event(QEvent* event) {
    // The base class handles the event first, and the mask is then taken from the children as they
    // stand.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show ||
        event->type() == QEvent::Resize)
        updateMask();
    return handled;
}

void PassThroughView::childEvent(QChildEvent* event) {
    QWidget::childEvent(event);
    // Without the filter, a child shown, moved or disabled later would leave the mask at its old
    // shape. Adding alone is not enough, as a new child is usually still hidden here.
    if (event->added() && event->child()->isWidgetType()) event->child()->installEventFilter(this);
    updateMask();
}

bool PassThroughView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::EnabledChange:
            updateMask();
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace Plendra
