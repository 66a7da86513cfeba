#pragma once

#include <QColor>
#include <QImage>

namespace Plendra {

// The images the app's sliders draw their thumbs and tracks into, at the screen's scale.
class ControlImages {
public:
    // Transparent, width × height points; null for an empty or endless size.
    static QImage blank(double width, double height, qreal scale);
    // A size × size image holding a circle of radius size / 2 - 3, filled, then ringed 3 wide.
    static QImage thumb(double size, const QColor& fill, const QColor& ring, qreal scale);
    // `image`'s shape in `colour`, softened by about `radius` pixels (three box passes); the
    // image grows by the radius on every side.
    static QImage softShadow(const QImage& image, const QColor& colour, int radius);
};

}  // namespace Plendra
