/*
 * Splits the question of a stale picture in two: a cheap test of the event's type, and a
 * comparison of the ratio drawn at with the widget's present one.
 */
#include "Presentation/Views/PixelRatioWatch.h"

#include <QEvent>
#include <QImage>
#include <QWidget>

namespace Plendra {

bool PixelRatioWatch::mayChange(const QEvent& event) {
    switch (event.type()) {
        case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        case QEvent::DevicePixelRatioChange:
#endif
            return true;
        default:
            return false;
    }
}

bool PixelRatioWatch::outdated(const QWidget& widget, qreal drawnAt) {
    return drawnAt != widget.devicePixelRatioF();
}

bool PixelRatioWatch::outdated(const QWidget& widget, const QImage& picture) {
    // A null image has nothing drawn to go stale.
    return !picture.isNull() && outdated(widget, picture.devicePixelRatio());
}

}  // namespace Plendra
