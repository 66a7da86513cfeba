/*
 * Makes slider images in code. Sizes given in points become device pixels in one place, and the
 * ratio stored in the image lets the thumb be painted in points. The shadow works on raw pixels
 * instead: it takes an image's alpha, blurs it with repeated box passes and colours the result. A
 * null image stays null throughout.
 */
#include "Controls/Views/ControlImages.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace Plendra {

QImage ControlImages::blank(double width, double height, qreal scale) {
    // Written as negated comparisons so that NaN is refused along with zero and negative sizes.
    if (!(width > 0) || !(height > 0) || !std::isfinite(width * height)) return {};
    // Rounded up so a fraction of a pixel is not cut off: 10.2 points at scale 1.5 are 15.3
    // pixels, stored as 16.
    QImage image(QSize(int(std::ceil(width * scale)), int(std::ceil(height * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return image;
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    return image;
}

QImage ControlImages::thumb(double size, const QColor& fill, const QColor& ring, qreal scale) {
    QImage image = blank(size, size, scale);
    // The ring straddles the circle's edge, so size 30 gives radius 12, a ring from 10.5 to 13.5
    // and 1.5 points clear. At size 6 or less the image stays transparent.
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

namespace {

// One box pass over the alpha plane, along rows or columns.
void boxPass(std::vector<int>& alpha, int w, int h, int r, bool rows) {
    // Results go to a second buffer because the sliding sum still has to subtract original values
    // it has passed.
    std::vector<int> out(alpha.size());
    const int lines = rows ? h : w;
    const int length = rows ? w : h;
    const auto at = [&](int line, int i) -> int& {
        return rows ? alpha[size_t(line) * size_t(w) + size_t(i)]
                    : alpha[size_t(i) * size_t(w) + size_t(line)];
    };
    for (int line = 0; line < lines; ++line) {
        int sum = 0;
        for (int i = -r; i <= r; ++i) sum += i >= 0 && i < length ? at(line, i) : 0;
        for (int i = 0; i < length; ++i) {
            const size_t o =
                rows ? size_t(line) * size_t(w) + size_t(i) : size_t(i) * size_t(w) + size_t(line);
            out[o] = sum / (2 * r + 1);
            const int leaving = i - r;
            const int entering = i + r + 1;
            if (leaving >= 0) sum -= at(line, leaving);
            if (entering < length) sum += at(line, entering);
        }
    }
    alpha.swap(out);
}

}  // namespace

QImage ControlImages::softShadow(const QImage& image, const QColor& colour, int radius) {
    if (image.isNull()) return {};
    const int r = std::clamp(radius, 0, 64);
    const int w = image.width() + 2 * r;
    const int h = image.height() + 2 * r;
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    std::vector<int> alpha(size_t(w) * size_t(h), 0);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            alpha[size_t(y + r) * size_t(w) + size_t(x + r)] = qAlpha(source.pixel(x, y));
    // Three passes of a third each stay within the margin from radius 3 up: radius 10 gives 3 per
    // pass, a reach of 9.
    const int pass = std::max(1, r / 3);
    if (r > 0)
        for (int i = 0; i < 3; ++i) {
            boxPass(alpha, w, h, pass, true);
            boxPass(alpha, w, h, pass, false);
        }
    QImage out(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            QColor c = colour;
            c.setAlphaF(float(colour.alphaF() * alpha[size_t(y) * size_t(w) + size_t(x)] / 255.0));
            out.setPixelColor(x, y, c);
        }
    // Without the source's ratio the shadow would be drawn at a different scale from the image it
    // belongs to.
    out.setDevicePixelRatio(image.devicePixelRatio());
    return out;
}

}  // namespace Plendra
