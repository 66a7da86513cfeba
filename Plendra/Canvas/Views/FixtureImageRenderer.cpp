#include "Canvas/Views/FixtureImageRenderer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

#include "Effects/FixtureValuesHelper.h"

namespace Plendra {

namespace {

QColor toQColor(const RgbaColor& c) {
    auto part = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; };
    return QColor::fromRgbF(float(part(c.red)), float(part(c.green)), float(part(c.blue)),
                            float(part(c.alpha)));
}

QRectF toQRect(const CanvasRect& r) { return {r.x, r.y, r.width, r.height}; }

// Fill, then outline, in one call: the raster engine's own rectangle and
// ellipse drawing is much cheaper than general paths.
void fillThenStroke(QPainter& p, const QRectF& r, bool round, const QColor& fill,
                    const QColor& stroke, double width) {
    p.setPen(QPen(stroke, width));
    p.setBrush(fill.alpha() ? QBrush(fill) : QBrush(Qt::NoBrush));
    if (round)
        p.drawEllipse(r);
    else
        p.drawRect(r);
}

void strokeOnly(QPainter& p, const QRectF& r, bool round, const QColor& stroke, double width) {
    fillThenStroke(p, r, round, Qt::transparent, stroke, width);
}

// Shape outlines are bounded to the painted area: a view far off the image
// is not drawn at all rather than rasterised at huge sizes.
bool offImage(const CanvasRect& f, const QSize& size) {
    constexpr double kMargin = 1000;
    return f.maxX() < -kMargin || f.maxY() < -kMargin || f.x > size.width() + kMargin ||
           f.y > size.height() + kMargin;
}

// A cell's 1-point outline and its smoothing reach under two points past its frame: a cell
// whose turned frame lies further out leaves no pixel, so the painter is not asked.
bool cellOffImage(const QRectF& onImage, const QSize& size) {
    constexpr double kMargin = 2;
    return onImage.right() < -kMargin || onImage.bottom() < -kMargin ||
           onImage.left() > size.width() + kMargin || onImage.top() > size.height() + kMargin;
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
    // Two images in turn: the one handed out last may still be on screen, the one before is
    // painted over once nobody holds it, which spares a fresh 8 MB and its page faults a frame.
    QImage image = std::move(m_spare);
    m_spare = QImage();
    if (image.size() != m_size * m_ratio || !image.isDetached())
        image = QImage(m_size * m_ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(m_ratio);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        if (showSnapGrid && !showMiniView && grid) drawSnapGrid(p);
        auto order = FixtureValuesHelper::selectedFixtureViewsInSelectionOrder(m_model);
        const bool labels = showLabel && currentZoom >= 0.3 && !showMiniView;
        if (labels) {
            // Label sizes are in canvas points, which are the image's pixels.
            const double size = std::max(0.5, currentZoom * 40 * 0.28);
            m_textFontSize = size;
            QFont font("DejaVu Sans");
            font.setPointSizeF(size * 72.0 / std::max(1, image.logicalDpiY()));
            font.setWeight(QFont::Medium);
            p.setFont(font);
        }
        std::unordered_map<const TessaroTouchMoveView*, int> positions;
        if (labels)
            for (size_t i = 0; i < order.size(); ++i) positions.emplace(order[i].get(), int(i));
        for (const auto& e : m_model.fixturesDictionary) {
            if (!e.view) continue;
            drawFixture(p, *e.view);
            if (labels && e.view->isEnabled) {
                auto it = positions.find(e.view.get());
                drawLabel(p, e, it == positions.end() ? -1 : it->second);
            }
        }
    }
    m_spare = std::exchange(m_image, std::move(image));
    if (imageReady) imageReady(m_image);
}

void FixtureImageRenderer::drawSnapGrid(QPainter& p) const {
    const FixtureSnapGridView& g = *grid;
    const QColor line(159, 159, 159);
    // Whole-pixel lines along the axes: no smoothing needed, and far cheaper.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    auto alphaFor = [&](long i) {
        const bool fades = g.partyallyVisibleUnit != 0 && (i % 2 != 0);
        return fades ? std::clamp(g.alpha, 0.0, 1.0) : 1.0;
    };
    for (long i = g.firstColumn; i <= g.firstColumn + g.numberColumn; ++i) {
        QColor c = line;
        c.setAlphaF(float(alphaFor(i)));
        p.fillRect(QRectF(double(i) * g.unit + g.minX, 0, 1, g.viewHeight), c);
    }
    for (long j = g.firstLine; j <= g.firstLine + g.numberLine; ++j) {
        QColor c = line;
        c.setAlphaF(float(alphaFor(j)));
        p.fillRect(QRectF(0, double(j) * g.unit + g.minY, g.viewWidth, 1), c);
    }
    p.restore();
}

void FixtureImageRenderer::drawFixture(QPainter& p, const TessaroTouchMoveView& v) const {
    if (offImage(v.frame(), m_size)) return;
    const QColor stroke = toQColor(v.selectedColor);
    const bool selected = v.tessaroSelectedMode == TessaroSelectedMode::Selected;
    switch (v.shape) {
        case TessaroTouchMoveShape::Circle:
        case TessaroTouchMoveShape::Square: {
            const bool round = v.shape == TessaroTouchMoveShape::Circle;
            fillThenStroke(p, toQRect(v.frame()), round, toQColor(v.fixtureFillColor), stroke, 1);
            if (selected)
                strokeOnly(p, toQRect(v.selectionOutlineFrame()), round, stroke,
                           selectedLineWidth());
            break;
        }
        case TessaroTouchMoveShape::Matrix:
        case TessaroTouchMoveShape::Bar:
            // A matrix turns on screen as its cells turn for the effects.
            drawTurned(p, v);
            break;
        case TessaroTouchMoveShape::MatrixSub:
            break;
    }
}

void FixtureImageRenderer::drawTurned(QPainter& p, const TessaroTouchMoveView& v) const {
    const QColor stroke = toQColor(v.selectedColor);
    const CanvasPoint c = v.center();
    const CanvasRect& f = v.frame();
    p.save();
    p.translate(c.x, c.y);
    p.rotate(TessaroTouchMoveView::normalizedDegrees(v.rotationAngle));
    strokeOnly(p, {-f.width / 2, -f.height / 2, f.width, f.height}, false, stroke, 1);
    // Every cell has the outline's pen: only the fill changes from one to the next.
    const QTransform turned = p.worldTransform();
    for (const auto& cell : v.cells()) {
        const CanvasRect& r = cell->frame();
        // Cells keep canvas frames; drawn about the fixture's centre.
        const QRectF local(r.x - c.x, r.y - c.y, r.width, r.height);
        if (cellOffImage(turned.mapRect(local), m_size)) continue;
        const QColor fill = toQColor(cell->fixtureFillColor);
        p.setBrush(fill.alpha() ? QBrush(fill) : QBrush(Qt::NoBrush));
        p.drawRect(local);
    }
    if (v.tessaroSelectedMode == TessaroSelectedMode::Selected) {
        const double w = selectedLineWidth();
        strokeOnly(p,
                   {-f.width / 2 - 1 - w, -f.height / 2 - 1 - w, f.width + 2 * w + 2,
                    f.height + 2 * w + 2},
                   false, stroke, w);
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
    // The fade is carried in each colour's alpha: painter opacity sends text
    // down a much slower path.
    const float alpha = float(std::clamp(z < 0.4 ? (z - 0.3) * 10 : 0.91, 0.0, 1.0));
    const auto look = std::make_tuple(w, h, m_textFontSize, alpha, p.font().key());
    if (look != m_spriteLook) {
        m_sprites.clear();
        m_spriteLook = look;
    }
    constexpr size_t kMaxSprites = 4096;
    if (m_sprites.size() > kMaxSprites) m_sprites.clear();
    const QString first = QString::fromStdString(labelFirstLine(position, label));
    const QString name = QString::fromStdString(label.name);
    const QString key = first + QChar(0x1f) + name;
    auto it = m_sprites.find(key);
    if (it == m_sprites.end())
        it = m_sprites.emplace(key, makeLabel(p.font(), first, name, w, h, alpha)).first;
    // Whole device pixels: the label is laid out once and only copied.
    const CanvasRect& f = v.frame();
    const QPointF at(f.x + f.width * 0.5 - w * 0.5 + it->second.offset.x(),
                     f.maxY() - h / 7 + it->second.offset.y());
    p.drawImage(
        QPointF(std::round(at.x() * m_ratio) / m_ratio, std::round(at.y() * m_ratio) / m_ratio),
        it->second.image);
}

FixtureImageRenderer::LabelSprite FixtureImageRenderer::makeLabel(const QFont& font,
                                                                  const QString& first,
                                                                  const QString& name, double w,
                                                                  double h, float alpha) const {
    auto faded = [alpha](QColor c) {
        c.setAlphaF(alpha);
        return c;
    };
    const QFontMetricsF metrics(font);
    const double s = h * 0.28;
    const QRectF box(0, 0, w, h);
    const QRectF firstRect(0, 0.1 * h, w, s + 0.1 * h);
    const double firstWidth = metrics.horizontalAdvance(first);
    const double x0 = firstRect.center().x() - firstWidth / 2;
    const QRectF nameRect(0.1 * w, s + 0.2 * h, 0.8 * w, s + 0.1 * h);
    const int nameFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere;
    QRectF bounds = box.united(QRectF(x0, firstRect.y(), firstWidth, metrics.height()));
    if (!name.isEmpty()) bounds = bounds.united(metrics.boundingRect(nameRect, nameFlags, name));
    bounds = QRectF(QPointF(std::floor(bounds.left()) - 1, std::floor(bounds.top()) - 1),
                    QPointF(std::ceil(bounds.right()) + 1, std::ceil(bounds.bottom()) + 1));
    const QSize pixels = (bounds.size() * m_ratio).toSize().boundedTo({4096, 4096});

    LabelSprite sprite{QImage(pixels, QImage::Format_ARGB32_Premultiplied), bounds.topLeft()};
    sprite.image.setDevicePixelRatio(m_ratio);
    sprite.image.fill(Qt::transparent);
    QPainter q(&sprite.image);
    q.setRenderHint(QPainter::Antialiasing);
    q.translate(-bounds.topLeft());
    q.setFont(font);
    q.setPen(Qt::NoPen);
    q.setBrush(faded(QColor(51, 51, 51)));
    q.drawRoundedRect(box, 3, 3);
    // White text with the two brackets in light grey.
    const qsizetype k = first.indexOf('[');
    const std::pair<QString, QColor> parts[] = {
        {first.left(k), faded(Qt::white)},
        {QStringLiteral("["), faded(QColor(175, 175, 175))},
        {first.mid(k + 1).chopped(1), faded(Qt::white)},
        {QStringLiteral("]"), faded(QColor(175, 175, 175))}};
    double x = x0;
    const double baseline = firstRect.y() + metrics.ascent();
    for (const auto& [text, colour] : parts) {
        if (text.isEmpty()) continue;
        q.setPen(colour);
        q.drawText(QPointF(x, baseline), text);
        x += metrics.horizontalAdvance(text);
    }
    if (!name.isEmpty()) {
        q.setPen(faded(QColor(153, 153, 153)));
        q.drawText(nameRect, nameFlags, name);
    }
    return sprite;
}

}  // namespace Plendra
