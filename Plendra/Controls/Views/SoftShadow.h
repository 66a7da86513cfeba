#pragma once

#include <QColor>

class QWidget;

namespace Plendra {

// The blurred shadow a panel or button casts beneath itself, outside its bounds, from what
// it draws.
class SoftShadow {
public:
    struct Look {
        QColor colour;
        double radius;
        // Beyond 1 it counts as 1.
        double opacity;
        double offsetX;
        double offsetY;
    };
    // Makes or updates the shadow of `target`.
    static void cast(QWidget& target, const Look& look);
    // The shadow `target` casts, if any.
    static bool casts(const QWidget& target);
    static Look of(const QWidget& target);
};

}  // namespace Plendra
