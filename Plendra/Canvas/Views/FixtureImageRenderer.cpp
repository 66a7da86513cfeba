#include "Canvas/Views/FixtureImageRenderer.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <type_traits>
#include <utility>

#include "Stage/FixtureValuesHelper.h"

namespace Plendra {

namespace {

QColor toQColor(const RgbaColor& c) { return FixtureCellLayer::colourOf(c); }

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

// The turn a matrix or bar is drawn with, about its centre.
QTransform turnOf(const TessaroTouchMoveView& v) {
    const CanvasPoint c = v.center();
    return QTransform().translate(c.x, c.y).rotate(
        TessaroTouchMoveView::normalizedDegrees(v.rotationAngle));
}

// Quarter turns keep rectangles rectangles; the transform holds exact zeros for them.
bool keepsAxes(const QTransform& t) {
    return (t.m12() == 0 && t.m21() == 0) || (t.m11() == 0 && t.m22() == 0);
}

// A cell's frame drawn about its fixture's centre.
QRectF localCell(const TessaroTouchMoveView& cell, CanvasPoint c) {
    const CanvasRect& r = cell.frame();
    return {r.x - c.x, r.y - c.y, r.width, r.height};
}

// The image's pixels a rectangle covers when its edges lie on whole pixels: the painter fills
// exactly those and no other.
std::optional<QRect> wholePixels(const QRectF& onImage, qreal ratio) {
    if (!(onImage.width() > 0 && onImage.height() > 0)) return std::nullopt;
    const double edges[] = {onImage.left() * ratio, onImage.top() * ratio, onImage.right() * ratio,
                            onImage.bottom() * ratio};
    int whole[4];
    for (int i = 0; i < 4; ++i) {
        const double v = edges[i];
        if (!std::isfinite(v) || std::abs(v) > 1e7 || std::abs(v - std::round(v)) > 1e-6)
            return std::nullopt;
        whole[i] = int(std::lround(v));
    }
    const QRect pixels(QPoint(whole[0], whole[1]), QPoint(whole[2] - 1, whole[3] - 1));
    if (pixels.isEmpty()) return std::nullopt;
    return pixels;
}

// Leaves a cell's pixels transparent for the frames to fill.
void clearPixels(QPainter& p, const QRect& pixels, qreal ratio) {
    p.save();
    p.resetTransform();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRectF(pixels.x() / ratio, pixels.y() / ratio, pixels.width() / ratio,
                      pixels.height() / ratio),
               Qt::transparent);
    p.restore();
}

// A value of a look as one word: a number's bits, or a pointer's address.
template <typename T>
uint64_t lookWord(T value) {
    if constexpr (std::is_floating_point_v<T>)
        return std::bit_cast<uint64_t>(double(value));
    else if constexpr (std::is_pointer_v<T>)
        return uint64_t(reinterpret_cast<uintptr_t>(value));
    else
        return uint64_t(value);
}

// Notes a look over the one kept: while each note equals the kept one nothing is written, and
// from the first that differs on the kept look is the new one. A steady frame thus reads the
// kept look once instead of writing it anew and comparing the two.
class LookNotes {
public:
    explicit LookNotes(std::vector<uint64_t>& kept) : m_kept(kept) {}
    template <typename T>
    void operator()(T value) {
        const uint64_t v = lookWord(value);
        if (m_same) {
            if (m_at < m_kept.size() && m_kept[m_at] == v) {
                ++m_at;
                return;
            }
            m_same = false;
            m_kept.resize(m_at);
        }
        m_kept.push_back(v);
    }
    void rect(const CanvasRect& r) {
        for (double v : {r.x, r.y, r.width, r.height}) (*this)(v);
    }
    // Whether the look differs from the kept one, which from now on is this look.
    bool changed() {
        if (m_same && m_at != m_kept.size()) {
            m_same = false;
            m_kept.resize(m_at);
        }
        return !m_same;
    }

private:
    std::vector<uint64_t>& m_kept;
    size_t m_at = 0;
    bool m_same = true;
};

}  // namespace

void FixtureImageRenderer::setSize(QSize size, qreal ratio) {
    m_size = size.boundedTo({16384, 16384}).expandedTo({1, 1});
    m_ratio = std::isfinite(ratio) ? std::clamp<qreal>(ratio, 0.5, 4.0) : 1.0;
}

std::string FixtureImageRenderer::labelFirstLine(int position, const Label& label) {
    std::string line;
    if (position >= 0) line.append("#").append(std::to_string(position + 1)).append(" ");
    if (!label.patched) return line + "[-]";
    return line + "[" + FixtureValuesHelper::addressText(label.address + 1) + "]";
}

void FixtureImageRenderer::updateFixturesImage() {
    // Two images in turn: the one handed out last may still be on screen, the one before is
    // painted over once nobody holds it, which spares a fresh 8 MB and its page faults a frame.
    QImage image = std::move(m_spare);
    Held held = std::move(m_spareHeld);
    m_spare = QImage();
    if (image.size() != m_size * m_ratio || !image.isDetached()) {
        image = QImage(m_size * m_ratio, QImage::Format_ARGB32_Premultiplied);
        held.layer = 0;
        held.marks.clear();
    }
    image.setDevicePixelRatio(m_ratio);
    takeLook();
    if (useCellLayer && (m_lookChanged || m_labels != m_layerLabels)) {
        m_layerLabels = m_labels;
        m_layerUsable = buildLayer();
    }
    if (useCellLayer && m_layerUsable && m_layer.takeColours()) {
        m_layer.compose(image, held.layer == m_layer.generation(), held.colours);
        held.layer = m_layer.generation();
        held.marks.clear();
        if (m_anyPainted) {
            paint(image, Pass::PaintedViews);
            held.layer = 0;
        }
    } else if (useCellLayer) {
        paintWhole(image, held);
    } else {
        image.fill(Qt::transparent);
        paint(image, Pass::Whole);
        held.layer = 0;
        held.marks.clear();
    }
    m_spare = std::exchange(m_image, std::move(image));
    m_spareHeld = std::exchange(m_imageHeld, std::move(held));
    if (imageReady) imageReady(m_image);
}

namespace {

// A running hash of a look, word by word.
struct LookHash {
    uint64_t h = 0x9e3779b97f4a7c15ull;
    template <typename T>
    void operator()(T value) {
        const uint64_t v = lookWord(value);
        h = (h ^ v) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    void rect(const CanvasRect& r) {
        for (double v : {r.x, r.y, r.width, r.height}) (*this)(v);
    }
    void colour(const RgbaColor& c) {
        for (double v : {c.red, c.green, c.blue, c.alpha}) (*this)(v);
    }
};

}  // namespace

template <class Note>
void FixtureImageRenderer::noteFrameLook(Note& note) const {
    for (int v : {m_size.width(), m_size.height()}) note(v);
    for (double v : {m_ratio, currentZoom, fixtureFrameHeight}) note(v);
    for (bool v : {showSnapGrid, showMiniView, m_labelsShown}) note(v);
    note(grid);
    if (grid) {
        const FixtureSnapGridView& g = *grid;
        for (double v :
             {g.unit, g.partyallyVisibleUnit, g.minX, g.minY, g.alpha, g.viewWidth, g.viewHeight})
            note(v);
        for (long v : {g.firstLine, g.firstColumn, g.numberLine, g.numberColumn}) note(v);
    }
    note(m_model.fixturesDictionary.size());
}

void FixtureImageRenderer::markViews(const QImage& image) {
    const auto& entries = m_model.fixturesDictionary;
    LookHash whole;
    noteFrameLook(whole);
    m_wholeLook = whole.h;
    m_marks.assign(entries.size(), ViewMark{});
    const QFont font = labelFont(image);
    for (size_t i = 0; i < entries.size(); ++i) {
        const TessaroTouchMoveView* v = entries[i].view.get();
        LookHash look;
        look(v);
        if (!v) {
            m_marks[i].look = look.h;
            continue;
        }
        look(int(v->shape));
        look.rect(v->frame());
        look(v->rotationAngle);
        look.colour(v->selectedColor);
        look.colour(v->fixtureFillColor);
        look(int(v->tessaroSelectedMode));
        look(v->isEnabled);
        look(v->cells().size());
        for (const auto& cell : v->cells()) {
            look(cell.get());
            if (!cell) continue;
            look.rect(cell->frame());
            look.colour(cell->fixtureFillColor);
        }
        const FrameLabel& label = m_labels[i];
        look(label.shown);
        look(qHash(label.first));
        look(qHash(label.name));
        m_marks[i].look = look.h;
        QRectF box = drawnBox(*v);
        if (label.shown) {
            const auto [at, sprite] = placedLabel(font, i);
            box = box.united(QRectF(at, QSizeF(sprite->size()) / m_ratio));
        }
        if (!std::isfinite(box.x() + box.y() + box.width() + box.height()) ||
            std::abs(box.x()) > 1e6 || std::abs(box.y()) > 1e6 || box.width() > 1e6 ||
            box.height() > 1e6) {
            m_marks[i].bounded = false;
            continue;
        }
        // A pixel past each side: the smoothing of edges off whole pixels.
        if (!box.isEmpty()) m_marks[i].box = box.toAlignedRect().adjusted(-1, -1, 1, 1);
    }
}

void FixtureImageRenderer::paintWhole(QImage& image, Held& held) {
    markViews(image);
    const QRect all = image.rect();
    bool partial = m_ratio == 1.0 && held.layer == 0 && held.wholeLook == m_wholeLook &&
                   held.marks.size() == m_marks.size();
    QRegion changed;
    for (size_t i = 0; partial && i < m_marks.size(); ++i) {
        const ViewMark& now = m_marks[i];
        const ViewMark& before = held.marks[i];
        // A view of no known box may paint anywhere.
        if (!now.bounded) partial = false;
        if (now.look == before.look && now.box == before.box) continue;
        changed += before.box.intersected(all);
        changed += now.box.intersected(all);
    }
    // Beyond half the image, painting it whole is as cheap.
    int64_t area = 0;
    for (const QRect& r : changed) area += int64_t(r.width()) * r.height();
    if (area * 2 > int64_t(all.width()) * all.height()) partial = false;
    if (partial) {
        if (!changed.isEmpty()) paint(image, Pass::Whole, &changed);
    } else {
        image.fill(Qt::transparent);
        paint(image, Pass::Whole);
    }
    held.layer = 0;
    held.wholeLook = m_wholeLook;
    held.marks = m_marks;
}

void FixtureImageRenderer::takeLook() {
    const auto& entries = m_model.fixturesDictionary;
    m_labelsShown = showLabel && currentZoom >= 0.3 && !showMiniView;
    // Label sizes are in canvas points, which are the image's pixels.
    m_textFontSize = std::max(0.5, currentZoom * 40 * 0.28);
    m_labels.assign(entries.size(), FrameLabel{});
    if (m_labelsShown) {
        const auto order = FixtureValuesHelper::selectedFixtureViewsInSelectionOrder(m_model);
        std::unordered_map<const TessaroTouchMoveView*, int> positions;
        for (size_t i = 0; i < order.size(); ++i) positions.emplace(order[i].get(), int(i));
        for (size_t i = 0; i < entries.size(); ++i) {
            const auto& e = entries[i];
            if (!e.view || !e.view->isEnabled || offImage(e.view->frame(), m_size)) continue;
            const auto it = positions.find(e.view.get());
            const Label label = labelOf ? labelOf(e) : Label{};
            m_labels[i] = {true,
                           QString::fromStdString(
                               labelFirstLine(it == positions.end() ? -1 : it->second, label)),
                           QString::fromStdString(label.name)};
        }
    }
    m_lookChanged = false;
    if (!useCellLayer) return;
    LookNotes note(m_layerLook);
    noteFrameLook(note);
    // Everything the painter reads of a view but the cells' and round views' fill colours.
    for (const auto& e : entries) {
        const TessaroTouchMoveView* v = e.view.get();
        note(v);
        if (!v) continue;
        note(int(v->shape));
        note.rect(v->frame());
        note(v->rotationAngle);
        const RgbaColor& s = v->selectedColor;
        for (double part : {s.red, s.green, s.blue, s.alpha}) note(part);
        note(int(v->tessaroSelectedMode));
        note(v->isEnabled);
        const auto& cells = v->cells();
        note(cells.size());
        for (size_t k = 0; k < cells.size(); ++k) {
            // The cells lie apart in memory: the frame a few cells on is asked for now.
            constexpr size_t kAhead = 8;
            if (k + kAhead < cells.size() && cells[k + kAhead])
                __builtin_prefetch(&cells[k + kAhead]->frame());
            const TessaroTouchMoveView* cell = cells[k].get();
            note(cell);
            if (cell) note.rect(cell->frame());
        }
    }
    m_lookChanged = note.changed();
}

bool FixtureImageRenderer::buildLayer() {
    const auto& entries = m_model.fixturesDictionary;
    m_plan.assign(entries.size(), Plan::InLayer);
    m_anyPainted = false;
    std::vector<std::pair<const TessaroTouchMoveView*, QRect>> cells;
    for (size_t i = 0; i < entries.size(); ++i) {
        const TessaroTouchMoveView* v = entries[i].view.get();
        if (!v || offImage(v->frame(), m_size)) continue;
        const size_t before = cells.size();
        bool whole = false;
        switch (v->shape) {
            case TessaroTouchMoveShape::Square:
                if (auto px = wholePixels(toQRect(v->frame()), m_ratio)) {
                    cells.emplace_back(v, *px);
                    whole = true;
                }
                break;
            case TessaroTouchMoveShape::Matrix:
            case TessaroTouchMoveShape::Bar: {
                const QTransform turn = turnOf(*v);
                whole = keepsAxes(turn);
                for (const auto& cell : v->cells()) {
                    if (!whole) break;
                    const QRectF onImage = turn.mapRect(localCell(*cell, v->center()));
                    if (cellOffImage(onImage, m_size)) continue;
                    const auto px = wholePixels(onImage, m_ratio);
                    whole = px.has_value();
                    if (whole) cells.emplace_back(cell.get(), *px);
                }
                break;
            }
            case TessaroTouchMoveShape::Circle:
                break;
            case TessaroTouchMoveShape::MatrixSub:
                whole = true;
                break;
        }
        if (whole) {
            m_plan[i] =
                v->shape == TessaroTouchMoveShape::MatrixSub ? Plan::InLayer : Plan::CellsFilled;
        } else {
            cells.resize(before);
            m_plan[i] = Plan::Painted;
            m_anyPainted = true;
        }
    }
    QImage& layer = m_layer.begin(m_size * m_ratio, m_ratio);
    if (m_anyPainted) {
        // A view painted over the layer each frame must lie under nothing drawn after it.
        const QFont font = labelFont(layer);
        std::vector<QRectF> boxes(entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            if (!entries[i].view) continue;
            boxes[i] = drawnBox(*entries[i].view);
            if (m_labels[i].shown) {
                const auto [at, sprite] = placedLabel(font, i);
                boxes[i] = boxes[i].united(QRectF(at, QSizeF(sprite->size()) / m_ratio));
            }
            const QRectF& b = boxes[i];
            if (!std::isfinite(b.x() + b.y() + b.width() + b.height())) return false;
        }
        for (size_t i = 0; i < entries.size(); ++i) {
            if (m_plan[i] != Plan::Painted || boxes[i].isEmpty()) continue;
            for (size_t j = i + 1; j < entries.size(); ++j)
                if (boxes[i].intersects(boxes[j])) {
                    m_layer.clear();
                    return false;
                }
        }
    }
    paint(layer, Pass::Layer);
    for (const auto& [view, pixels] : cells) m_layer.addCell(view, pixels);
    m_layer.finish();
    return m_layer.ready();
}

QRectF FixtureImageRenderer::drawnBox(const TessaroTouchMoveView& v) const {
    if (offImage(v.frame(), m_size)) return {};
    QRectF box;
    switch (v.shape) {
        case TessaroTouchMoveShape::Circle:
        case TessaroTouchMoveShape::Square:
            box = toQRect(v.frame()).united(toQRect(v.selectionOutlineFrame()));
            break;
        case TessaroTouchMoveShape::Matrix:
        case TessaroTouchMoveShape::Bar: {
            const QTransform turn = turnOf(v);
            const CanvasRect& f = v.frame();
            box = turn.mapRect(QRectF(-f.width / 2, -f.height / 2, f.width, f.height));
            for (const auto& cell : v.cells())
                box = box.united(turn.mapRect(localCell(*cell, v.center())));
            break;
        }
        case TessaroTouchMoveShape::MatrixSub:
            return {};
    }
    // The outlines' width, the selection's and the smoothing past them.
    const double m = selectedLineWidth() + 4;
    return box.adjusted(-m, -m, m, m);
}

QFont FixtureImageRenderer::labelFont(const QImage& image) const {
    QFont font("DejaVu Sans");
    font.setPointSizeF(m_textFontSize * 72.0 / std::max(1, image.logicalDpiY()));
    font.setWeight(QFont::Medium);
    return font;
}

void FixtureImageRenderer::paint(QImage& image, Pass pass, const QRegion* clip) const {
    QPainter p(&image);
    if (clip) {
        p.setClipRegion(*clip);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : *clip) p.fillRect(r, Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    p.setRenderHint(QPainter::Antialiasing);
    if (pass != Pass::PaintedViews && showSnapGrid && !showMiniView && grid) drawSnapGrid(p);
    if (m_labelsShown) p.setFont(labelFont(image));
    const auto& entries = m_model.fixturesDictionary;
    for (size_t i = 0; i < entries.size() && i < m_labels.size(); ++i) {
        const auto& e = entries[i];
        if (!e.view) continue;
        if (pass != Pass::Whole && (m_plan[i] == Plan::Painted) != (pass == Pass::PaintedViews))
            continue;
        if (clip && (i >= m_marks.size() || !clip->intersects(m_marks[i].box))) continue;
        drawFixture(p, *e.view, pass == Pass::Layer && m_plan[i] == Plan::CellsFilled);
        if (m_labels[i].shown) drawLabel(p, i);
    }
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

void FixtureImageRenderer::drawFixture(QPainter& p, const TessaroTouchMoveView& v,
                                       bool clearCells) const {
    if (offImage(v.frame(), m_size)) return;
    const QColor stroke = toQColor(v.selectedColor);
    const bool selected = v.tessaroSelectedMode == TessaroSelectedMode::Selected;
    switch (v.shape) {
        case TessaroTouchMoveShape::Circle:
        case TessaroTouchMoveShape::Square: {
            const bool round = v.shape == TessaroTouchMoveShape::Circle;
            QColor fill = toQColor(v.fixtureFillColor);
            if (clearCells) {
                if (auto px = wholePixels(toQRect(v.frame()), m_ratio))
                    clearPixels(p, *px, m_ratio);
                fill = Qt::transparent;
            }
            fillThenStroke(p, toQRect(v.frame()), round, fill, stroke, 1);
            if (selected)
                strokeOnly(p, toQRect(v.selectionOutlineFrame()), round, stroke,
                           selectedLineWidth());
            break;
        }
        case TessaroTouchMoveShape::Matrix:
        case TessaroTouchMoveShape::Bar:
            // A matrix turns on screen as its cells turn for the effects.
            drawTurned(p, v, clearCells);
            break;
        case TessaroTouchMoveShape::MatrixSub:
            break;
    }
}

void FixtureImageRenderer::drawTurned(QPainter& p, const TessaroTouchMoveView& v,
                                      bool clearCells) const {
    const QColor stroke = toQColor(v.selectedColor);
    const CanvasPoint c = v.center();
    const CanvasRect& f = v.frame();
    p.save();
    p.setWorldTransform(turnOf(v));
    strokeOnly(p, {-f.width / 2, -f.height / 2, f.width, f.height}, false, stroke, 1);
    // Every cell has the outline's pen: only the fill changes from one to the next.
    const QTransform turned = p.worldTransform();
    for (const auto& cell : v.cells()) {
        // Cells keep canvas frames; drawn about the fixture's centre.
        const QRectF local = localCell(*cell, c);
        const QRectF onImage = turned.mapRect(local);
        if (cellOffImage(onImage, m_size)) continue;
        if (clearCells) {
            // The layer leaves the fill to the frames, the outline over it kept.
            if (auto px = wholePixels(onImage, m_ratio)) clearPixels(p, *px, m_ratio);
            p.setBrush(Qt::NoBrush);
        } else {
            const QColor fill = toQColor(cell->fixtureFillColor);
            p.setBrush(fill.alpha() ? QBrush(fill) : QBrush(Qt::NoBrush));
        }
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

void FixtureImageRenderer::drawLabel(QPainter& p, size_t index) const {
    const auto [at, sprite] = placedLabel(p.font(), index);
    p.drawImage(at, *sprite);
}

std::pair<QPointF, const QImage*> FixtureImageRenderer::placedLabel(const QFont& font,
                                                                    size_t index) const {
    const TessaroTouchMoveView& v = *m_model.fixturesDictionary[index].view;
    const FrameLabel& label = m_labels[index];
    const double z = currentZoom;
    const double w = fixtureFrameHeight / 15 * z * 1.1, h = z * 40;
    // The fade is carried in each colour's alpha: painter opacity sends text
    // down a much slower path.
    const float alpha = float(std::clamp(z < 0.4 ? (z - 0.3) * 10 : 0.91, 0.0, 1.0));
    const auto look = std::make_tuple(w, h, m_textFontSize, alpha, font.key());
    if (look != m_spriteLook) {
        m_sprites.clear();
        m_spriteLook = look;
    }
    constexpr size_t kMaxSprites = 4096;
    if (m_sprites.size() > kMaxSprites) m_sprites.clear();
    const QString key = label.first + QChar(0x1f) + label.name;
    auto it = m_sprites.find(key);
    if (it == m_sprites.end())
        it = m_sprites.emplace(key, makeLabel(font, label.first, label.name, w, h, alpha)).first;
    // Whole device pixels: the label is laid out once and only copied.
    const CanvasRect& f = v.frame();
    const QPointF at(f.x + f.width * 0.5 - w * 0.5 + it->second.offset.x(),
                     f.maxY() - h / 7 + it->second.offset.y());
    return {QPointF(std::round(at.x() * m_ratio) / m_ratio, std::round(at.y() * m_ratio) / m_ratio),
            &it->second.image};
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
