#pragma once

#include <QtGlobal>

class QEvent;
class QImage;
class QWidget;

namespace Plendra {

// A widget's pictures are drawn at its device pixel ratio, which moves without a resize: on a
// move to a screen of another scale, and (told from Qt 6.6 on) when its screen's scale changes.
// Either makes them again.
class PixelRatioWatch {
public:
    // Whether `event` is one that can give a widget another ratio.
    static bool mayChange(const QEvent& event);
    // Whether a picture drawn at `drawnAt` is off `widget`'s ratio now.
    static bool outdated(const QWidget& widget, qreal drawnAt);
    // The same of an image; one not drawn yet is not.
    static bool outdated(const QWidget& widget, const QImage& picture);
    // Whether `event` moved `widget`'s ratio off `drawnAt`.
    static bool changed(const QEvent& event, const QWidget& widget, qreal drawnAt) {
        return mayChange(event) && outdated(widget, drawnAt);
    }
};

}  // namespace Plendra
