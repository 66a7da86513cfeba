/*
 * Paints shapes into a working image, m_image, and serves cell colours from a separate copy,
 * m_data. Drawing calls build up in the working image, while renderColors() replaces it whole.
 * Cell reads see none of this until loadPixelData() refreshes the copy, so it has to follow the
 * drawing of each frame. snapshot() is different: it takes the working image as it stands.
 */
#include "Effects/Views/QtMatrixPainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace Plendra {

namespace {

// Parts that are not finite become 0, infinity included; std::clamp alone would let NaN through.
QColor qtColor(const RgbaColor& c) {
    auto part = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; };
    return QColor::fromRgbF(float(part(c.red)), float(part(c.green)), float(part(c.blue)),
                            float(part(c.alpha)));
}

// Stops of a gradient; false when the lists cannot make one.
bool setStops(QGradient& g, const MatrixPainter::Colors& colors,
              const MatrixPainter::Locations& locations) {
    // On false the gradient has no stops set, and the callers draw nothing.
    if (colors.empty() || colors.size() != locations.size()) return false;
    QGradientStops stops;
    for (size_t i = 0; i < colors.size(); ++i) {
        const double at = locations[i];
        if (!std::isfinite(at)) return false;
        stops.push_back({std::clamp(at, 0.0, 1.0), qtColor(colors[i])});
    }
    g.setStops(stops);
    // Padding carries the end colours on past both ends, so each caller limits the area it fills.
    g.setSpread(QGradient::PadSpread);
    return true;
}

// A byte of a loaded pixel as the picture's colour part: exactly the byte over 255.
constexpr std::array<double, 256> kByteParts = [] {
    std::array<double, 256> parts{};
    for (size_t i = 0; i < parts.size(); ++i) parts[i] = double(i) / 255.0;
    return parts;
}();

// Used as a local in each drawing method, so its destructor ends the painting before the image is
// next copied or replaced.
class CellPainter : public QPainter {
public:
    explicit CellPainter(QImage& image) : QPainter(&image) {
        setRenderHint(QPainter::Antialiasing, true);
        setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
};

}  // namespace

QtMatrixPainter::QtMatrixPainter(int64_t width, int64_t height)
    : MatrixPainter(width, height),
      m_image(int(widthMatrix), int(heightMatrix), QImage::Format_ARGB32_Premultiplied) {
    // A new QImage holds uninitialised memory, so it has to be cleared before anything is blended
    // onto it.
    m_image.fill(Qt::transparent);
}

void QtMatrixPainter::fillRect(const RgbaColor& color, int64_t x, int64_t y, int64_t w, int64_t h) {
    const QColor c = qtColor(color);
    // An opaque colour over whole pixels inside the picture covers them with its own pixel,
    // as the raster engine's solid fill does, without a painter's set-up each call.
    if (c.rgba64().isOpaque() && m_image.format() == QImage::Format_ARGB32_Premultiplied &&
        x >= 0 && y >= 0 && w > 0 && h > 0 && w <= m_image.width() - x &&
        h <= m_image.height() - y) {
        // At full alpha the premultiplied pixel equals the plain one, so it can be stored
        // directly.
        const QRgb pixel = c.rgba64().toArgb32();
        // bits() detaches first, so a copy of the picture taken through matrixImage() keeps its
        // old pixels.
        uchar* bits = m_image.bits();
        const auto stride = size_t(m_image.bytesPerLine());
        for (int64_t row = y; row < y + h; ++row)
            std::fill_n(reinterpret_cast<QRgb*>(bits + size_t(row) * stride) + x, size_t(w), pixel);
        return;
    }
    // Translucent colours and rectangles reaching outside the picture come here, to be blended and
    // clipped.
    CellPainter p(m_image);
    p.fillRect(QRectF(double(x), double(y), double(w), double(h)), c);
}

void QtMatrixPainter::drawLinearGradient(const Colors& colors, const Locations& locations,
                                         int64_t x, int64_t y, int64_t w, int64_t h) {
    const double len = std::hypot(double(w), double(h));
    // With both w and h zero there is no direction to run along, and the divisions by len below
    // would fail.
    if (!(len > 0)) return;
    QLinearGradient g(QPointF(double(x), double(y)), QPointF(double(x + w), double(y + h)));
    if (!setStops(g, colors, locations)) return;
    // The band between the lines through both ends, across the whole picture.
    const double far = 4.0 * double(widthMatrix + heightMatrix) + len;
    // A unit vector along the gradient, then its perpendicular stretched to far. With w 3, h 4 and
    // a 20 by 10 picture, len is 5, far is 125, along is (0.6, 0.8) and across is (-100, 75).
    const QPointF along(double(w) / len, double(h) / len);
    const QPointF across(-along.y() * far, along.x() * far);
    const QPointF a{double(x), double(y)}, b{double(x + w), double(y + h)};
    QPainterPath band;
    band.moveTo(a + across);
    band.lineTo(b + across);
    band.lineTo(b - across);
    band.lineTo(a - across);
    band.closeSubpath();
    CellPainter p(m_image);
    p.setClipPath(band);
    p.fillRect(m_image.rect(), g);
}

void QtMatrixPainter::drawRadialGradient(const Colors& colors, const Locations& locations,
                                         double cx, double cy, double r0, double r1) {
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r0) || !std::isfinite(r1))
        return;
    if (r0 < 0) r0 = 0;
    if (!(r1 > r0)) return;
    const QPointF c(cx, cy);
    // Location 0 lies on the inner circle and 1 on the outer: with radii 2 and 6, a stop at 0.5
    // falls at radius 4.
    QRadialGradient g(c, r1, c, r0);
    if (!setStops(g, colors, locations)) return;
    QPainterPath ring;
    // Odd-even filling turns the inner circle into a hole; with winding fill, two ellipses drawn
    // the same way round would leave it filled.
    ring.setFillRule(Qt::OddEvenFill);
    ring.addEllipse(c, r1, r1);
    if (r0 > 0) ring.addEllipse(c, r0, r0);
    CellPainter p(m_image);
    p.fillPath(ring, g);
}

void QtMatrixPainter::drawClippedVerticalGradient(const Colors& colors, const Locations& locations,
                                                  int64_t x, int64_t y, int64_t w, int64_t h) {
    if (w <= 0 || h <= 0) return;
    // Both points share one x, so the colour changes only with y, and the rectangle below ends
    // exactly where the stops do.
    QLinearGradient g(QPointF(0, double(y)), QPointF(0, double(y + h)));
    if (!setStops(g, colors, locations)) return;
    CellPainter p(m_image);
    p.fillRect(QRectF(double(x), double(y), double(w), double(h)), g);
}

// Colours run inward from both ends of the fan and meet in the middle, so count / 2 + 1 of them
// are enough. With 8 sectors, colours 0 to 4 fill sectors 0 to 4, and colours 1 to 4 fill sectors
// 7 down to 4.
void QtMatrixPainter::drawSectorFan(const Colors& colors, int64_t count, double a0, double a1,
                                    double r0, double r1, double cx, double cy) {
    if (count < 1 || colors.size() < size_t(count / 2 + 1)) return;
    const double step = (a1 - a0) / double(count);
    auto point = [&](double angle, double r) {
        return QPointF(cx + r * std::cos(angle), cy + r * std::sin(angle));
    };
    CellPainter p(m_image);
    auto quad = [&](double from, double to, const RgbaColor& color) {
        // The corners are joined by straight lines, so a sector's inner and outer edges are
        // chords, not arcs.
        QPainterPath path;
        path.moveTo(point(from, r0));
        path.lineTo(point(to, r0));
        path.lineTo(point(to, r1));
        path.lineTo(point(from, r1));
        path.closeSubpath();
        const QColor c = qtColor(color);
        // An outline in the fill's own colour reaches half a pixel past each side and covers the
        // antialiased seams between neighbours; bevelled joins keep sharp corners from growing
        // spikes.
        QPen pen(c, 1);
        pen.setJoinStyle(Qt::BevelJoin);
        p.setPen(pen);
        p.setBrush(c);
        p.drawPath(path);
    };
    for (int64_t i = 0; i <= count / 2; ++i) {
        const RgbaColor& c = colors[size_t(i)];
        const double t = a0 + double(i) * step;
        quad(t, t + step, c);
        // Index 0 has no mirrored sector: its second quad has no width and leaves just an outline
        // at a1.
        const double u = i == 0 ? a1 : a1 - double(i - 1) * step;
        quad(u, i == 0 ? a1 : u - step, c);
    }
}

void QtMatrixPainter::loadPixelData() {
    // The last copy's room is used again when it is the picture's size and nothing shares it.
    if (m_data.size() == m_image.size() && m_data.format() == m_image.format() &&
        m_data.bytesPerLine() == m_image.bytesPerLine() && m_data.isDetached())
        std::memcpy(m_data.bits(), m_image.constBits(), size_t(m_image.sizeInBytes()));
    else
        m_data = m_image.copy();
    // Set again on each load, since copy() gives m_data a new buffer. The stride counts pixels, at
    // 4 bytes each.
    m_loaded = {reinterpret_cast<const QRgb*>(m_data.constBits()), m_data.width(), m_data.height(),
                m_data.bytesPerLine() / 4};
}

void QtMatrixPainter::renderColors() {
    // A list that does not match the matrix leaves the picture as it was.
    if (colors.size() != size_t(widthMatrix * heightMatrix)) return;
    QImage image(int(widthMatrix), int(heightMatrix), QImage::Format_ARGB32_Premultiplied);
    for (int64_t y = 0; y < heightMatrix; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (int64_t x = 0; x < widthMatrix; ++x) {
            const RgbaColor& c = colors[size_t(x + y * widthMatrix)];
            auto part = [](double v) {
                return std::isfinite(v) ? int(std::clamp(v, 0.0, 1.0) * 255) : 0;
            };
            // Alpha is ignored and each pixel is opaque. Parts are truncated, not rounded: 0.5
            // becomes 127.
            row[x] = qRgba(part(c.red), part(c.green), part(c.blue), 255);
        }
    }
    m_image = std::move(image);
}

std::shared_ptr<const MatrixImage> QtMatrixPainter::snapshot() const {
    auto out = std::make_shared<MatrixImage>();
    out->width = m_image.width();
    out->height = m_image.height();
    // Rows are packed without padding, so pixel (x, y) is at y * width + x, still premultiplied.
    out->pixels.resize(size_t(out->width * out->height));
    for (int y = 0; y < m_image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(m_image.constScanLine(y));
        std::copy(row, row + m_image.width(), out->pixels.begin() + ptrdiff_t(y) * out->width);
    }
    return out;
}

RgbaColor QtMatrixPainter::loadedPixel(int64_t x, int64_t y) const {
    // Cells past the right or bottom edge, and every cell before the first load, read as
    // transparent black.
    if (!m_loaded.pixels || x >= m_loaded.width || y >= m_loaded.height) return {0, 0, 0, 0};
    // As stored: premultiplied.
    const QRgb px = m_loaded.pixels[y * m_loaded.stride + x];
    // White at half alpha therefore reads as about 0.5 in all four parts.
    return {qRed(px) / 255.0, qGreen(px) / 255.0, qBlue(px) / 255.0, qAlpha(px) / 255.0};
}

void QtMatrixPainter::loadedPixels(const Cell* cells, size_t count, RgbaColor* out) const {
    // loadedPixel() of each cell, its divisions read from a table of the 256 byte values.
    if (!m_loaded.pixels) {
        std::fill_n(out, count, RgbaColor{0, 0, 0, 0});
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        const int64_t x = cells[i].first, y = cells[i].second;
        if (x >= m_loaded.width || y >= m_loaded.height) {
            out[i] = {0, 0, 0, 0};
            continue;
        }
        // Has to stay in step with loadedPixel(), so that single and grouped reads give equal
        // colours.
        const QRgb px = m_loaded.pixels[y * m_loaded.stride + x];
        out[i] = {kByteParts[size_t(qRed(px))], kByteParts[size_t(qGreen(px))],
                  kByteParts[size_t(qBlue(px))], kByteParts[size_t(qAlpha(px))]};
    }
}

}  // namespace Plendra
