#include "Controls/Views/ControlImages.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace Plendra {

QImage ControlImages::blank(double width, double height, qreal scale) {
    if (!(width > 0) || !(height > 0) || !std::isfinite(width * height)) return {};
    QImage image(QSize(int(std::ceil(width * scale)), int(std::ceil(height * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return image;
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    return image;
}

QImage ControlImages::thumb(double size, const QColor& fill, const QColor& ring, qreal scale) {
    QImage image = blank(size, size, scale);
    const double r = size / 2 - 3;
    if (image.isNull() || !(r > 0)) return image;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(QPointF(size / 2, size / 2), r, r);
    p.fillPath(circle, fill);
    p.strokePath(circle, QPen(ring, 3));
    return image;
}

}  // namespace Plendra
