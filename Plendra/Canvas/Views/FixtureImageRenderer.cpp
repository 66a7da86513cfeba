#include "Canvas/Views/FixtureImageRenderer.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "Canvas/FixtureValuesHelper.h"

namespace Plendra {

namespace {

QColor toQColor(const RgbaColor& c) {
    auto part = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; };
    return QColor::fromRgbF(float(part(c.red)), float(part(c.green)), float(part(c.blue)),
                            float(part(c.alpha)));
}

QRectF toQRect(const CanvasRect& r) { return {r.x, r.y, r.width, r.height}; }

void fillThenStroke(QPainter& p, const QPainterPath& path, const QColor& fill, const QColor& stroke,
                    double width) {
    p.fillPath(path, fill);
    p.strokePath(path, QPen(stroke, width));
}

QPainterPath rectPath(const QRectF& r) {
    QPainterPath path;
    path.addRect(r);
    return path;
}

QPainterPath ellipsePath(const QRectF& r) {
    QPainterPath path;
    path.addEllipse(r);
    return path;
}

// Shape outlines are bounded to the painted area: a view far off the image
// is not drawn at all rather than rasterised at huge sizes.
bool offImage(const CanvasRect& f, const QSize& size) {
    constexpr double kMargin = 1000;
    return f.maxX() < -kMargin || f.maxY() < -kMargin || f.x > size.width() + kMargin ||
           f.y > size.height() + kMargin;
}

}  // namespace

void FixtureImageRenderer::setSize(QSize size, qreal ratio) {
    m_size = size.boundedTo({16384, 16384}).expandedTo({1, 1});
    m_ratio = std::isfinite(ratio) ? std::clamp<qreal>(ratio, 0.5, 4.0) : 1.0;
}

std::string FixtureImageRenderer::labelFirstLine(int position, const Label& label) {
    std::string line;
    if (position >= 0) line = "#" + std::to_string(position + 1) + " ";
    if (!label.patched) return line + "[-]";
    return line + "[" + FixtureValuesHelper::addressText(label.address + 1) + "]";
}

void FixtureImageRenderer::updateFixturesImage() {
    QImage image(m_size * m_ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(m_ratio);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        if (showSnapGrid && !showMiniView && grid) drawSnapGrid(p);
        auto order = FixtureValuesHelper::selectedFixtureViewsInSelectionOrder(m_model);
        const bool labels = showLabel && currentZoom >= 0.3 && !showMiniView;
        for (const auto& e : m_model.fixturesDictionary) {
            if (!e.view) continue;
            drawFixture(p, *e.view);
            if (labels && e.view->isEnabled) {
                auto it = std::find(order.begin(), order.end(), e.view);
                drawLabel(p, e, it == order.end() ? -1 : int(it - order.begin()));
            }
        }
    }
    m_image = std::move(image);
    if (imageReady) imageReady(m_image);
}

void FixtureImageRenderer::drawSnapGrid(QPainter& p) const {
    const FixtureSnapGridView& g = *grid;
    const QColor line(159, 159, 159);
    auto alphaFor = [&](long i) {
        const bool fades = g.partyallyVisibleUnit != 0 && (i % 2 != 0);
        return fades ? std::clamp(g.alpha, 0.0, 1.0) : 1.0;
    };
    for (long i = g.firstColumn; i <= g.firstColumn + g.numberColumn; ++i) {
        p.setOpacity(alphaFor(i));
        p.fillRect(QRectF(double(i) * g.unit + g.minX, 0, 1, g.viewHeight), line);
    }
    for (long j = g.firstLine; j <= g.firstLine + g.numberLine; ++j) {
        p.setOpacity(alphaFor(j));
        p.fillRect(QRectF(0, double(j) * g.unit + g.minY, g.viewWidth, 1), line);
    }
    p.setOpacity(1);
}

void FixtureImageRenderer::drawFixture(QPainter& p, const TessaroTouchMoveView& v) const {
    if (offImage(v.frame(), m_size)) return;
    const QColor stroke = toQColor(v.selectedColor);
    const bool selected = v.tessaroSelectedMode == TessaroSelectedMode::Selected;
    switch (v.shape) {
        case TessaroTouchMoveShape::Circle:
        case TessaroTouchMoveShape::Square: {
            const bool round = v.shape == TessaroTouchMoveShape::Circle;
            auto path = [&](const CanvasRect& r) {
                return round ? ellipsePath(toQRect(r)) : rectPath(toQRect(r));
            };
            fillThenStroke(p, path(v.frame()), toQColor(v.fixtureFillColor), stroke, 1);
            if (selected)
                p.strokePath(path(v.selectionOutlineFrame()), QPen(stroke, selectedLineWidth()));
            break;
        }
        case TessaroTouchMoveShape::Matrix:
            p.strokePath(rectPath(toQRect(v.frame())), QPen(stroke, 1));
            for (const auto& c : v.cells())
                fillThenStroke(p, rectPath(toQRect(c->frame())), toQColor(c->fixtureFillColor),
                               stroke, 1);
            if (selected)
                p.strokePath(rectPath(toQRect(v.selectionOutlineFrame())),
                             QPen(stroke, selectedLineWidth()));
            break;
        case TessaroTouchMoveShape::Bar:
            drawBar(p, v);
            break;
        case TessaroTouchMoveShape::MatrixSub:
            break;
    }
}

void FixtureImageRenderer::drawBar(QPainter& p, const TessaroTouchMoveView& v) const {
    const QColor stroke = toQColor(v.selectedColor);
    const CanvasPoint c = v.center();
    const CanvasRect& f = v.frame();
    p.save();
    p.translate(c.x, c.y);
    p.rotate(TessaroTouchMoveView::normalizedDegrees(v.rotationAngle));
    p.strokePath(rectPath({-f.width / 2, -f.height / 2, f.width, f.height}), QPen(stroke, 1));
    for (const auto& cell : v.cells()) {
        const CanvasRect& r = cell->frame();
        // Cells keep canvas frames; drawn about the bar's centre.
        fillThenStroke(p, rectPath({r.x - c.x, r.y - c.y, r.width, r.height}),
                       toQColor(cell->fixtureFillColor), stroke, 1);
    }
    if (v.tessaroSelectedMode == TessaroSelectedMode::Selected) {
        const double w = selectedLineWidth();
        p.strokePath(rectPath({-f.width / 2 - 1 - w, -f.height / 2 - 1 - w, f.width + 2 * w + 2,
                               f.height + 2 * w + 2}),
                     QPen(stroke, w));
    }
    p.restore();
}

void FixtureImageRenderer::drawLabel(QPainter& p, const FixtureModel::Entry& e,
                                     int position) const {
    const TessaroTouchMoveView& v = *e.view;
    if (offImage(v.frame(), m_size)) return;
    const Label label = labelOf ? labelOf(e) : Label{};
    const double z = currentZoom;
    const double w = fixtureFrameHeight / 15 * z * 1.1, h = z * 40;
    const CanvasRect& f = v.frame();
    const QRectF box(f.x + f.width * 0.5 - w * 0.5, f.maxY() - h / 7, w, h);
    p.setOpacity(z < 0.4 ? (z - 0.3) * 10 : 0.91);
    QPainterPath rounded;
    rounded.addRoundedRect(box, 3, 3);
    p.fillPath(rounded, QColor(51, 51, 51));

    const double s = h * 0.28;
    QFont font("DejaVu Sans");
    font.setPointSizeF(std::max(0.5, s));
    font.setWeight(QFont::Medium);
    p.setFont(font);
    const QString first = QString::fromStdString(labelFirstLine(position, label));
    const QRectF firstRect(box.x(), box.y() + 0.1 * h, w, s + 0.1 * h);
    // White text with the two brackets in light grey.
    const qsizetype k = first.indexOf('[');
    const QFontMetricsF metrics(font);
    const std::pair<QString, QColor> parts[] = {{first.left(k + 1).chopped(1), Qt::white},
                                                {QStringLiteral("["), QColor(175, 175, 175)},
                                                {first.mid(k + 1).chopped(1), Qt::white},
                                                {QStringLiteral("]"), QColor(175, 175, 175)}};
    double x = firstRect.center().x() - metrics.horizontalAdvance(first) / 2;
    for (const auto& [text, colour] : parts) {
        const double advance = metrics.horizontalAdvance(text);
        p.setPen(colour);
        p.drawText(QRectF(x, firstRect.y(), advance + 1, firstRect.height()),
                   Qt::AlignLeft | Qt::AlignTop, text);
        x += advance;
    }

    p.setPen(QColor(153, 153, 153));
    p.drawText(QRectF(box.x() + 0.1 * w, box.y() + s + 0.2 * h, 0.8 * w, s + 0.1 * h),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere,
               QString::fromStdString(label.name));
    p.setOpacity(1);
}

}  // namespace Plendra
