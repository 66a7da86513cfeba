#include "Canvas/Views/FixtureImageRenderer.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "Canvas/Views/FixtureSpriteBlend.h"
#include "Canvas/Views/OpaquePixelLanes.h"
#include "Canvas/Views/PixelLanes.h"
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

// Whether two texts are the same, compared in line: a drag compares a thousand short names an
// image, and a call to the library's compare for each cost more than the rest of their looks.
bool sameText(const std::string& a, const std::string& b) {
    // The look compares a label field by field with this for its name: a field added to the
    // label must be compared there too.
    static_assert(sizeof(FixtureImageRenderer::Label) == 2 * sizeof(int) + sizeof(std::string));
    const size_t n = a.size();
    if (n != b.size()) return false;
    const char *x = a.data(), *y = b.data();
    // Words read from both, the last overlapping the one before where the length is not a
    // multiple of theirs.
    auto differ = [&](auto word, size_t at) {
        decltype(word) u, v;
        std::memcpy(&u, x + at, sizeof u);
        std::memcpy(&v, y + at, sizeof v);
        return uint64_t(u ^ v);
    };
    if (n >= 8) {
        uint64_t d = differ(uint64_t{}, n - 8);
        for (size_t k = 0; k + 8 <= n; k += 8) d |= differ(uint64_t{}, k);
        return d == 0;
    }
    if (n >= 4) return (differ(uint32_t{}, 0) | differ(uint32_t{}, n - 4)) == 0;
    uint64_t d = 0;
    for (size_t k = 0; k < n; ++k) d |= differ(uint8_t{}, k);
    return d == 0;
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

// What each way of noting a look notes of a rectangle and of a colour: their numbers in order.
template <class Note>
struct NotesParts {
    void rect(const CanvasRect& r) {
        for (double v : {r.x, r.y, r.width, r.height}) self()(v);
    }
    void colour(const RgbaColor& c) {
        for (double v : {c.red, c.green, c.blue, c.alpha}) self()(v);
    }

private:
    Note& self() { return static_cast<Note&>(*this); }
};

// A look's words in order, in an array of `N`.
template <size_t N>
struct LookWords : NotesParts<LookWords<N>> {
    std::array<uint64_t, N> words{};
    size_t at = 0;
    template <typename T>
    void operator()(T value) {
        words[at++] = lookWord(value);
    }
};

// A look's words noted beside the kept ones, noting whether any differed, and written over them
// only then: a drag keeps 900 of a thousand views' words, whose lines then stay clean instead of
// being written back each image.
template <size_t N>
class WordsOver : public NotesParts<WordsOver<N>> {
public:
    explicit WordsOver(std::array<uint64_t, N>& kept) : m_kept(kept) {}
    template <typename T>
    void operator()(T value) {
        const uint64_t v = lookWord(value);
        m_differs |= m_kept[m_at] ^ v;
        m_words[m_at++] = v;
    }
    // Whether any word differed, the words not noted being zeros.
    bool changed() {
        for (size_t k = m_at; k < N; ++k) {
            m_differs |= m_kept[k];
            m_words[k] = 0;
        }
        if (m_differs != 0) m_kept = m_words;
        return m_differs != 0;
    }

private:
    std::array<uint64_t, N>& m_kept;
    std::array<uint64_t, N> m_words;
    size_t m_at = 0;
    uint64_t m_differs = 0;
};

// Notes a look over the one kept, word by word in place, and whether any word differed: no
// branch on each word, so a view's notes stay a few instructions whether its look changed or not.
class LookNotes : public NotesParts<LookNotes> {
public:
    explicit LookNotes(std::vector<uint64_t>& kept)
        : m_kept(kept), m_at(kept.data()), m_end(kept.data() + kept.size()) {}
    template <typename T>
    void operator()(T value) {
        const uint64_t v = lookWord(value);
        if (m_at == m_end) return add(v);
        const uint64_t differs = *m_at ^ v;
        m_differs |= differs;
        // Written only where it differs: a look kept whole leaves its lines clean, not 40 bytes
        // a cell to write back each frame.
        if (__builtin_expect(differs != 0, 0)) *m_at = v;
        ++m_at;
    }
    // A rectangle's four words together: one look for room and one branch, not one a word.
    void rect(const CanvasRect& r) {
        const uint64_t w[] = {lookWord(r.x), lookWord(r.y), lookWord(r.width), lookWord(r.height)};
        if (m_end - m_at < 4) {
            for (const uint64_t v : w) (*this)(v);
            return;
        }
        const uint64_t differs =
            (m_at[0] ^ w[0]) | (m_at[1] ^ w[1]) | (m_at[2] ^ w[2]) | (m_at[3] ^ w[3]);
        m_differs |= differs;
        if (__builtin_expect(differs != 0, 0)) std::copy_n(w, 4, m_at);
        m_at += 4;
    }
    // Whether the look differs from the kept one, which from now on is this look.
    bool changed() {
        const auto at = size_t(m_at - m_kept.data());
        if (at != m_kept.size()) {
            m_kept.resize(at);
            return true;
        }
        return m_differs != 0;
    }

private:
    // A look longer than the kept one.
    void add(uint64_t v) {
        const auto at = size_t(m_at - m_kept.data());
        m_kept.push_back(v);
        m_at = m_kept.data() + at + 1;
        m_end = m_kept.data() + m_kept.size();
        m_differs = 1;
    }
    std::vector<uint64_t>& m_kept;
    uint64_t* m_at;
    uint64_t* m_end;
    uint64_t m_differs = 0;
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
    // The last image is painted over when nobody else holds it: it differs least from the new
    // one, and one image stays in cache where two would not. Else the one before it is, once
    // nobody holds that either, which spares a fresh 8 MB and its page faults a frame.
    const bool inPlace = m_image.isDetached() && m_image.size() == m_size * m_ratio;
    QImage image = std::move(inPlace ? m_image : m_spare);
    Held held = std::move(inPlace ? m_imageHeld : m_spareHeld);
    (inPlace ? m_image : m_spare) = QImage();
    if (image.size() != m_size * m_ratio || !image.isDetached()) {
        image = QImage(m_size * m_ratio, QImage::Format_ARGB32_Premultiplied);
        held.layer = 0;
        held.marks.clear();
    }
    image.setDevicePixelRatio(m_ratio);
    takeLook();
    m_coloursNoted = false;
    // While the two views that kept the layer from being made still overlap, nothing else can
    // make it usable: the look, which reads every view, is not noted (a drag mostly moves other
    // views, or these without parting them).
    if (useCellLayer && !(m_layerBlocked && blockersOverlap(labelFont(image)))) {
        const bool lookChanged = noteLayerLook();
        if (lookChanged || m_labelStamp != m_layerLabelStamp) {
            m_layerLabelStamp = m_labelStamp;
            m_layerUsable = buildLayer(image);
        }
    }
    if (useCellLayer && m_layerUsable &&
        m_layer.takeColours(m_coloursNoted ? &m_notedPixels : nullptr)) {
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
    if (inPlace) {
        m_image = std::move(image);
        m_imageHeld = std::move(held);
    } else {
        m_spare = std::exchange(m_image, std::move(image));
        m_spareHeld = std::exchange(m_imageHeld, std::move(held));
    }
    if (imageReady) imageReady(m_image);
}

namespace {

// A running hash of a look, word by word.
struct LookHash : NotesParts<LookHash> {
    uint64_t h = 0x9e3779b97f4a7c15ull;
    template <typename T>
    void operator()(T value) {
        const uint64_t v = lookWord(value);
        h = (h ^ v) * 0x100000001b3ull;
        h ^= h >> 29;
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

size_t FixtureImageRenderer::ShapeKeyHash::operator()(const ShapeKey& k) const {
    LookHash h;
    for (uint64_t w : k) h(w);
    return size_t(h.h);
}

bool FixtureImageRenderer::shapeSprite(size_t index, const TessaroTouchMoveView& v) {
    if (v.shape != TessaroTouchMoveShape::Circle && v.shape != TessaroTouchMoveShape::Square)
        return false;
    if (offImage(v.frame(), m_size)) return false;
    const double r = m_ratio;
    const QRectF box = drawnBox(v);
    const double left = std::floor(box.left() * r), top = std::floor(box.top() * r);
    const double right = std::ceil(box.right() * r), bottom = std::ceil(box.bottom() * r);
    // Only views of a sensible size at sensible places are kept as pixels.
    // Past 256 pixels a side (a few fixtures zoomed far in) the painter draws them: each
    // view's sprite is kept, so their pixels stay bounded.
    constexpr double kLargest = 256, kFurthest = 1e6;
    if (!std::isfinite(left + top + right + bottom) || !(right - left <= kLargest) ||
        !(bottom - top <= kLargest) || std::abs(left) > kFurthest || std::abs(top) > kFurthest)
        return false;
    const QSize size(int(right - left), int(bottom - top));
    if (size.isEmpty()) return false;
    // Painted from the frame's place within the sprite: a view moved by whole pixels finds
    // its sprite again.
    const CanvasRect& f = v.frame();
    const double x = f.x - left / r, y = f.y - top / r;
    const bool selected = v.tessaroSelectedMode == TessaroSelectedMode::Selected;
    const double e = selected ? (v.currentZoom >= 1 ? 3.0 : 3.0 * v.currentZoom) : 0;
    const RgbaColor &fill = v.fixtureFillColor, &stroke = v.selectedColor;
    LookWords<std::tuple_size_v<ShapeKey>> key;
    key(int(v.shape));
    key(selected);
    key.colour(fill);
    key.colour(stroke);
    for (double w : {selectedLineWidth(), r, x, y, f.width, f.height, e}) key(w);
    key(size.width());
    key(size.height());
    ShapeSprite& kept = m_shapes[index];
    if (!kept.image || kept.key != key.words) {
        auto& found = m_shapeSprites[key.words];
        if (!found) {
            auto image = std::make_shared<QImage>(size, QImage::Format_ARGB32_Premultiplied);
            image->setDevicePixelRatio(r);
            image->fill(Qt::transparent);
            QPainter p(image.get());
            p.setRenderHint(QPainter::Antialiasing);
            const bool round = v.shape == TessaroTouchMoveShape::Circle;
            const QColor line = toQColor(stroke);
            fillThenStroke(p, {x, y, f.width, f.height}, round, toQColor(fill), line, 1);
            if (selected)
                strokeOnly(p, {x - 1 - e, y - 1 - e, f.width + 2 + 2 * e, f.height + 2 + 2 * e},
                           round, line, selectedLineWidth());
            found = std::move(image);
        }
        kept = {key.words, ShapeKeyHash{}(key.words), found, m_spriteChanges.shown(*found)};
        // The views keep theirs; the others are made again when asked for.
        constexpr size_t kMostSprites = 1024;
        if (m_shapeSprites.size() > kMostSprites) m_shapeSprites.clear();
    }
    ViewDraw& draw = m_draws[index];
    draw.shape = kept.image.get();
    draw.shapeAt = QPoint(int(left), int(top));
    return true;
}

const FixtureImageRenderer::LabelPlace& FixtureImageRenderer::labelPlace(const QFont& font,
                                                                         size_t index) {
    LabelPlace& kept = m_labelPlaces[index];
    const CanvasRect& f = m_model.fixturesDictionary[index].view->frame();
    if (!kept.sprite.isNull() && kept.spritesGeneration == m_spritesGeneration &&
        kept.stamp == m_labelStamps[index]) {
        // The same sprite at the view's new place.
        if (!(kept.frame == f)) kept.frame = f, kept.at = labelAt(f, kept.offset);
        return kept;
    }
    const auto [at, sprite] = placedLabel(font, index);
    LookHash h;
    h(qHash(m_labels[index].first));
    h(qHash(m_labels[index].name));
    h(m_spritesGeneration);
    kept = {m_labelStamps[index],
            m_spritesGeneration,
            f,
            at,
            sprite->offset,
            sprite->image,
            sprite->alike,
            sprite->alikeFrom,
            sprite->alikeTo,
            h.h,
            sprite->image.cacheKey(),
            m_spriteChanges.shown(sprite->image)};
    return kept;
}

void FixtureImageRenderer::markViews(const QImage& image) {
    const auto& entries = m_model.fixturesDictionary;
    LookHash whole;
    noteFrameLook(whole);
    m_wholeLook = whole.h;
    ++m_markings;
    if (m_marks.size() != entries.size()) {
        m_marks.resize(entries.size());
        m_unbounded = size_t(std::count_if(m_marks.begin(), m_marks.end(),
                                           [](const ViewMark& m) { return !m.bounded; }));
    }
    m_markedAt.resize(entries.size());
    m_draws.resize(entries.size());
    m_markInputs.resize(entries.size());
    m_laidAsSprites.resize(entries.size());
    m_shapes.resize(entries.size());
    m_labelPlaces.resize(entries.size());
    const QFont font = labelFont(image);
    takeSpriteLook(font);
    const double r = m_ratio;
    for (size_t i = 0; i < entries.size(); ++i) {
        const TessaroTouchMoveView* v = entries[i].view.get();
        // A view laid as sprites whose inputs stay keeps its mark: a drag marks the moved
        // views only.
        WordsOver input(m_markInputs[i]);
        if (v) {
            input(v);
            input(int(v->shape));
            input.rect(v->frame());
            input(int(v->tessaroSelectedMode));
            input.colour(v->fixtureFillColor);
            input.colour(v->selectedColor);
            input(v->currentZoom);
            input(m_wholeLook);
            input(m_spritesGeneration);
            input(m_labelStamps[i]);
        }
        if (!input.changed() && m_laidAsSprites[i]) continue;
        m_markedAt[i] = m_markings;
        m_laidAsSprites[i] = false;
        ViewMark& mark = m_marks[i];
        m_unbounded -= mark.bounded ? 0 : 1;
        mark = ViewMark{};
        m_draws[i] = ViewDraw{};
        LookHash look;
        look(v);
        if (!v) {
            mark.look = look.h;
            continue;
        }
        ViewDraw& draw = m_draws[i];
        if (shapeSprite(i, *v)) {
            m_laidAsSprites[i] = true;
            look(m_shapes[i].hash);
            look(draw.shapeAt.x());
            look(draw.shapeAt.y());
            mark.shape = QRect(draw.shapeAt, draw.shape->size());
        } else {
            look(int(v->shape));
            look.rect(v->frame());
            look(v->rotationAngle);
            look.colour(v->selectedColor);
            look.colour(v->fixtureFillColor);
            look(int(v->tessaroSelectedMode));
            look(v->isEnabled);
            look(v->currentZoom);
            look(v->cells().size());
            for (const auto& cell : v->cells()) {
                look(cell.get());
                if (!cell) continue;
                look.rect(cell->frame());
                look.colour(cell->fixtureFillColor);
            }
            const QRectF b = drawnBox(*v);
            if (!std::isfinite(b.x() + b.y() + b.width() + b.height()) || std::abs(b.x()) > 1e6 ||
                std::abs(b.y()) > 1e6 || b.width() > 1e6 || b.height() > 1e6)
                mark.bounded = false;
            else if (!b.isEmpty())
                // A pixel past each side: the smoothing of edges off whole pixels.
                mark.shape = QRectF(b.x() * r, b.y() * r, b.width() * r, b.height() * r)
                                 .toAlignedRect()
                                 .adjusted(-1, -1, 1, 1);
        }
        look(m_labels[i].shown);
        if (m_labels[i].shown) {
            const LabelPlace& label = labelPlace(font, i);
            const double x = label.at.x() * r, y = label.at.y() * r;
            if (std::isfinite(x + y) && std::abs(x) < 1e6 && std::abs(y) < 1e6) {
                draw.label = &label.sprite;
                draw.labelKey = label.key;
                draw.labelAt = QPoint(int(std::lround(x)), int(std::lround(y)));
                look(label.hash);
                look(draw.labelAt.x());
                look(draw.labelAt.y());
                mark.label = QRect(draw.labelAt, label.sprite.size());
            } else {
                mark.bounded = false;
            }
        }
        mark.look = look.h;
        m_unbounded += mark.bounded ? 0 : 1;
        if (mark.bounded)
            mark.box = mark.shape | mark.label;
        else
            mark.shape = mark.label = {};
        // The parts of its sprites that are not transparent, as the changes lay them.
        auto layerOf = [](const QImage* sprite, QPoint at, const QRect& shown) {
            if (!sprite || shown.isEmpty()) return FixtureSpriteBlend::Layer{nullptr, 0, {}};
            return FixtureSpriteBlend::Layer{
                sprite->constBits() + shown.top() * sprite->bytesPerLine() + shown.left() * 4,
                sprite->bytesPerLine(), shown.translated(at)};
        };
        draw.shapeLayer = layerOf(draw.shape, draw.shapeAt, m_shapes[i].shown);
        const LabelPlace& label = m_labelPlaces[i];
        const int width = label.sprite.width();
        const QRect own(0, label.alikeTo, width, label.alikeFrom - label.alikeTo);
        draw.labelLayer = layerOf(draw.label, draw.labelAt, label.shown & own);
        if (draw.label && !label.alike.isNull()) {
            draw.labelAlikeLayer =
                layerOf(&label.alike, draw.labelAt,
                        label.shown & QRect(0, label.alikeFrom, width,
                                            label.sprite.height() - label.alikeFrom));
            draw.labelAlikeTopLayer = layerOf(&label.alike, draw.labelAt,
                                              label.shown & QRect(0, 0, width, label.alikeTo));
        }
    }
}

namespace {

// Whether two rectangles share a pixel, worked out here: the library's own is a call.
bool meets(const QRect& a, const QRect& b) {
    return a.left() <= a.right() && a.top() <= a.bottom() && b.left() <= b.right() &&
           b.top() <= b.bottom() && a.left() <= b.right() && b.left() <= a.right() &&
           a.top() <= b.bottom() && b.top() <= a.bottom();
}

// The pixels two rectangles share (none: an empty one), worked out here for the same reason.
QRect cut(const QRect& a, const QRect& b) {
    if (!meets(a, b)) return {};
    return QRect(QPoint(std::max(a.left(), b.left()), std::max(a.top(), b.top())),
                 QPoint(std::min(a.right(), b.right()), std::min(a.bottom(), b.bottom())));
}

// The pixels of `rect` from `from`, which holds those of `fromRect`, into `to`.
void copyPixels(uchar* to, qsizetype stride, const QImage& from, QPoint fromAt, const QRect& rect) {
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        std::memcpy(to + y * stride + rect.left() * 4,
                    from.constScanLine(y - fromAt.y()) + (rect.left() - fromAt.x()) * 4,
                    size_t(rect.width()) * 4);
}

}  // namespace

void FixtureImageRenderer::composeView(QImage& image, uchar* bits, std::optional<QPainter>& p,
                                       size_t index, const QRect& clip) const {
    const ViewDraw& draw = m_draws[index];
    const TessaroTouchMoveView& v = *m_model.fixturesDictionary[index].view;
    const qsizetype stride = image.bytesPerLine();
    if (draw.shape) {
        composeSprites(bits, stride, image.rect(), index, clip);
        return;
    } else if (!offImage(v.frame(), m_size)) {
        if (!p) {
            p.emplace(&image);
            p->setRenderHint(QPainter::Antialiasing);
        }
        p->setClipRect(QRectF(clip.x() / m_ratio, clip.y() / m_ratio, clip.width() / m_ratio,
                              clip.height() / m_ratio));
        drawFixture(*p, v, false);
    }
    if (draw.label)
        FixtureSpriteBlend::over(bits, stride, image.rect(), *draw.label, draw.labelAt, clip);
}

void FixtureImageRenderer::composeSprites(uchar* to, qsizetype stride, const QRect& toRect,
                                          size_t index, const QRect& clip) const {
    const ViewDraw& draw = m_draws[index];
    if (draw.shape) FixtureSpriteBlend::over(to, stride, toRect, *draw.shape, draw.shapeAt, clip);
    if (draw.label) FixtureSpriteBlend::over(to, stride, toRect, *draw.label, draw.labelAt, clip);
}

void FixtureImageRenderer::paintWhole(QImage& image, Held& held) {
    markViews(image);
    const QRect all = image.rect();
    // The snap grid alone, which every whole frame starts from.
    if (m_ground.size() != image.size() || m_groundLook != m_wholeLook) {
        m_ground = QImage(image.size(), QImage::Format_ARGB32_Premultiplied);
        m_ground.setDevicePixelRatio(m_ratio);
        m_ground.fill(Qt::transparent);
        if (showSnapGrid && !showMiniView && grid) {
            QPainter p(&m_ground);
            p.setRenderHint(QPainter::Antialiasing);
            drawSnapGrid(p);
        }
        m_groundLook = m_wholeLook;
        m_groundLines.clear();
    }
    const bool partial = m_ratio == 1.0 && held.layer == 0 && held.wholeLook == m_wholeLook &&
                         held.marks.size() == m_marks.size() &&
                         held.sprites.size() == m_marks.size() && findChanges(held, all);
    const auto& entries = m_model.fixturesDictionary;
    uchar* bits = image.bits();
    std::optional<QPainter> p;
    if (!partial) {
        std::memcpy(bits, m_ground.constBits(), size_t(m_ground.sizeInBytes()));
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].view) composeView(image, bits, p, i, all);
    } else if (!m_changes.empty()) {
        paintChanges(image, p);
    }
    held.layer = 0;
    held.wholeLook = m_wholeLook;
    // Only the views marked since the image's marks differ from them.
    const bool fewer = held.marks.size() == m_marks.size() && held.sprites.size() == m_draws.size();
    const uint64_t since = fewer ? held.markings : 0;
    if (!fewer) held.marks = m_marks;
    held.markings = m_markings;
    // The sprites the image now holds, kept alive for the next frame's comparison.
    held.sprites.resize(m_draws.size());
    for (size_t i = 0; i < m_draws.size(); ++i) {
        if (m_markedAt[i] <= since) continue;
        held.marks[i] = m_marks[i];
        const ViewDraw& d = m_draws[i];
        HeldSprites& h = held.sprites[i];
        if (!d.shape)
            h.shape.reset();
        else if (h.shape.get() != d.shape)
            h.shape = m_shapes[i].image;
        h.shapeAt = d.shapeAt;
        if (!d.label) {
            if (!h.label.isNull()) h.label = QImage(), h.labelKey = 0;
        } else if (h.labelKey != d.labelKey) {
            h.label = *d.label;
            h.labelKey = d.labelKey;
        }
        h.labelAt = d.labelAt;
    }
}

bool FixtureImageRenderer::findChanges(const Held& held, const QRect& all) {
    m_changes.clear();
    m_changedRects.clear();
    int64_t area = 0;
    // A view of no known box may paint anywhere.
    if (m_unbounded > 0) return false;
    for (size_t i = 0; i < m_marks.size(); ++i) {
        // A view not marked since holds the image's mark.
        if (m_markedAt[i] <= held.markings) continue;
        const ViewMark& now = m_marks[i];
        const ViewMark& before = held.marks[i];
        if (!before.bounded) return false;
        if (now.look == before.look && now.box == before.box) continue;
        const HeldSprites& was = held.sprites[i];
        const ViewDraw& is = m_draws[i];
        for (const bool shape : {true, false}) {
            const QRect ViewMark::*part = shape ? &ViewMark::shape : &ViewMark::label;
            QRect from = before.*part & all, to = now.*part & all;
            const QImage* wasSprite = shape                ? was.shape.get()
                                      : was.label.isNull() ? nullptr
                                                           : &was.label;
            const QImage* isSprite = shape ? is.shape : is.label;
            if (wasSprite && isSprite) {
                // Both laid as pixels: only where their pixels differ.
                Change c{from | to, m_changedRects.size(), 0, true};
                m_spriteChanges.between(*wasSprite, shape ? was.shapeAt : was.labelAt, *isSprite,
                                        shape ? is.shapeAt : is.labelAt, m_changedRects);
                c.rectsEnd = m_changedRects.size();
                for (size_t k = c.rectsBegin; k < c.rectsEnd; ++k) {
                    QRect& r = m_changedRects[k];
                    r &= all;
                    area += int64_t(r.width()) * r.height();
                }
                if (!c.area.isEmpty()) m_changes.push_back(c);
                continue;
            }
            // A view moved a little: its old and new places as one.
            if (from.intersects(to)) {
                from |= to;
                to = {};
            }
            for (const QRect& r : {from, to})
                if (!r.isEmpty()) {
                    m_changes.push_back({r});
                    area += int64_t(r.width()) * r.height();
                }
        }
    }
    // Beyond half the image, painting it whole is as cheap.
    return area * 2 <= int64_t(all.width()) * all.height();
}

void FixtureImageRenderer::askForImageLines(uchar* bits, qsizetype stride, size_t rect) const {
    if (rect >= m_changedRects.size()) return;
    // A place's lines are stored a few pixels at a time, each waiting on its cache line, which
    // the images between drags leave beyond the core's cache.
    const QRect& r = m_changedRects[rect];
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const uchar* line = bits + y * stride;
        __builtin_prefetch(line + r.left() * 4, 1, 3);
        __builtin_prefetch(line + r.right() * 4, 1, 3);
    }
}

void FixtureImageRenderer::paintChanges(QImage& image, std::optional<QPainter>& p) {
    const QRect all = image.rect();
    const auto& entries = m_model.fixturesDictionary;
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    // The views in each square of the image, to find those under a changed place; kept from
    // frame to frame, so that only the views whose boxes moved are filed again.
    if (!m_squares.fits(all.size(), m_marks.size())) {
        m_squares.reset(all.size(), m_marks.size());
        m_filedAt = 0;
    }
    // Only the views marked since they were filed may have moved.
    for (size_t i = 0; i < m_marks.size(); ++i)
        if (m_markedAt[i] > m_filedAt)
            m_squares.file(uint32_t(i), entries[i].view ? cut(m_marks[i].box, all) : QRect());
    m_filedAt = m_markings;
    std::vector<uint32_t>& under = m_under;
    // The views meeting a place, in drawing order.
    auto find = [&](const QRect& r, std::vector<uint32_t>& found) {
        m_squares.find(cut(r, all), found);
    };
    std::vector<FixtureSpriteBlend::Layer>& layers = m_layers;
    // The ground's lines, each of those alike read from one: the grid's lines between its
    // lines are all one, so laying the ground again reads a few lines in cache.
    if (m_groundLines.size() != size_t(m_ground.height())) {
        m_groundLines.resize(size_t(m_ground.height()));
        std::unordered_map<std::string_view, const uchar*> distinct;
        const auto bytes = size_t(m_ground.width()) * 4;
        for (int y = 0; y < m_ground.height(); ++y) {
            const uchar* line = m_ground.constScanLine(y);
            if (y > 0 && std::memcmp(line, m_groundLines[size_t(y) - 1], bytes) == 0) {
                m_groundLines[size_t(y)] = m_groundLines[size_t(y) - 1];
                continue;
            }
            m_groundLines[size_t(y)] =
                distinct.try_emplace({reinterpret_cast<const char*>(line), bytes}, line)
                    .first->second;
        }
    }
    const uchar* const* ground = m_groundLines.data();
    // The sprites over each change's place, in drawing order, all found before any is laid: the
    // views' squares and draws are then read one after the other, not each between the
    // sprites' lines that push them out of the cache.
    constexpr uint32_t kPainted = std::numeric_limits<uint32_t>::max();
    layers.clear();
    m_changeLayers.clear();
    for (const Change& c : m_changes) {
        const auto first = uint32_t(layers.size());
        if (!c.exact) {
            m_changeLayers.push_back({kPainted, kPainted});
            continue;
        }
        find(c.area, under);
        const bool painted = std::any_of(under.begin(), under.end(), [&](uint32_t i) {
            return !m_draws[i].shape && !m_marks[i].shape.isEmpty();
        });
        if (!painted)
            for (uint32_t i : under)
                for (const FixtureSpriteBlend::Layer* l :
                     {&m_draws[i].shapeLayer, &m_draws[i].labelAlikeTopLayer,
                      &m_draws[i].labelLayer, &m_draws[i].labelAlikeLayer})
                    if (meets(l->rect, c.area)) layers.push_back(*l);
        m_changeLayers.push_back(painted ? std::pair{kPainted, kPainted}
                                         : std::pair{first, uint32_t(layers.size())});
    }
    for (size_t changed = 0; changed < m_changes.size(); ++changed) {
        const Change& c = m_changes[changed];
        QRect r = c.area;
        if (const auto [first, end] = m_changeLayers[changed]; first != kPainted) {
            for (size_t k = c.rectsBegin; k < c.rectsEnd; ++k) {
                askForImageLines(bits, stride, k + kRectsAhead);
                FixtureSpriteBlend::stack(ground, bits, stride, m_changedRects[k],
                                          layers.data() + first, end - first);
            }
            continue;
        }
        // A view the painter draws is drawn whole: its smoothing cut by the clip may differ
        // from the whole frame's by a level.
        for (bool grown = true; grown;) {
            grown = false;
            find(r, under);
            for (uint32_t i : under) {
                const QRect box = m_marks[i].box & all;
                if (!m_draws[i].shape && !r.contains(box)) {
                    r |= box;
                    grown = true;
                }
            }
        }
        copyPixels(bits, stride, m_ground, {0, 0}, r);
        for (uint32_t i : under) composeView(image, bits, p, i, r);
    }
}

void FixtureImageRenderer::takeLook() {
    const auto& entries = m_model.fixturesDictionary;
    m_labelsShown = showLabel && currentZoom >= 0.3 && !showMiniView;
    // Label sizes are in canvas points, which are the image's pixels.
    m_textFontSize = std::max(0.5, currentZoom * 40 * 0.28);
    m_labels.resize(entries.size());
    m_labelInputs.resize(entries.size());
    m_labelStamps.resize(entries.size());
    // The selected views in the order they were selected (the dictionary's among equals); a
    // view listed twice has its first place.
    // Made again only when the selection differs from the one it was made from: a drag keeps
    // it, and sorting it costs more than looking at it.
    std::vector<Selected>& selected = m_selectedNow;
    selected.clear();
    if (m_labelsShown)
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].view &&
                entries[i].view->tessaroSelectedMode == TessaroSelectedMode::Selected)
                selected.push_back({entries[i].view->timeSelected, i, entries[i].view.get()});
    if (selected != m_selected) {
        m_selected = selected;
        std::stable_sort(selected.begin(), selected.end(),
                         [](const Selected& a, const Selected& b) { return a.time < b.time; });
        m_positions.clear();
        for (size_t k = 0; k < selected.size(); ++k)
            m_positions.emplace_back(selected[k].view, int(k));
        std::sort(m_positions.begin(), m_positions.end());
    }
    const auto& positions = m_positions;
    auto positionOf = [&](const TessaroTouchMoveView* v) {
        const auto it = std::lower_bound(positions.begin(), positions.end(),
                                         std::make_pair(v, std::numeric_limits<int>::min()));
        return it != positions.end() && it->first == v ? it->second : -1;
    };
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        LabelInput input;
        if (m_labelsShown && e.view && e.view->isEnabled && !offImage(e.view->frame(), m_size)) {
            // Only a selected view has a place in the order.
            const bool selected = e.view->tessaroSelectedMode == TessaroSelectedMode::Selected;
            input = {true, selected ? positionOf(e.view.get()) : -1,
                     labelOf ? labelOf(e) : Label{}};
        }
        // Laying the texts out anew costs more than the rest of a view's look: they are made
        // again only when what they are made from changed.
        LabelInput& kept = m_labelInputs[i];
        if (input.shown == kept.shown && input.position == kept.position &&
            input.label.patched == kept.label.patched &&
            input.label.address == kept.label.address &&
            sameText(input.label.name, kept.label.name))
            continue;
        m_labelStamps[i] = ++m_labelStamp;
        m_labels[i] =
            input.shown
                ? FrameLabel{true,
                             QString::fromStdString(labelFirstLine(input.position, input.label)),
                             QString::fromStdString(input.label.name)}
                : FrameLabel{};
        kept = std::move(input);
    }
}

namespace {

// The loop of noteLayerLook, `pixelOf` making each colour noted its opaquePixelOf: a macro,
// written out in each function so that it takes that function's instructions. Everything the
// painter reads of a view but the cells' and round views' fill colours is noted in the look.
// The notes and the pixels' end are the function's own while it runs: kept in the caller's
// records, every word's note would be stored and read back, as the pixels' stores may alias
// them.
#define PLENDRA_NOTE_VIEWS(pixelOf)                                                       \
    do {                                                                                  \
        LookNotes note = given;                                                           \
        size_t most = 0;                                                                  \
        for (const auto& e : entries) most += e.view ? 1 + e.view->cells().size() : 0;    \
        pixels.resize(most);                                                              \
        uint32_t* const first = pixels.data();                                            \
        uint32_t* out = first;                                                            \
        const uint32_t none = pixelOf(RgbaColor{}); /* a missing cell's */                \
        for (size_t i = 0; i < entries.size(); ++i) {                                     \
            const TessaroTouchMoveView* v = entries[i].view.get();                        \
            note(v);                                                                      \
            if (!v) continue;                                                             \
            notedAt[i] = uint32_t(out - first);                                           \
            *out++ = pixelOf(v->fixtureFillColor);                                        \
            note(int(v->shape));                                                          \
            note.rect(v->frame());                                                        \
            note(v->rotationAngle);                                                       \
            const RgbaColor& s = v->selectedColor;                                        \
            for (double part : {s.red, s.green, s.blue, s.alpha}) note(part);             \
            note(int(v->tessaroSelectedMode));                                            \
            note(v->isEnabled);                                                           \
            /* Read once: the look's stores could be the list's for the compiler. */      \
            const auto* const cells = v->cells().data();                                  \
            const size_t count = v->cells().size();                                       \
            note(count);                                                                  \
            for (size_t k = 0; k < count; ++k) {                                          \
                /* The cells lie apart in memory: the frame and colour a few cells on are \
                   asked for now (mostly on two lines). */                                \
                constexpr size_t kAhead = 8;                                              \
                if (k + kAhead < count && cells[k + kAhead]) {                            \
                    __builtin_prefetch(&cells[k + kAhead]->frame());                      \
                    __builtin_prefetch(&cells[k + kAhead]->fixtureFillColor);             \
                }                                                                         \
                const TessaroTouchMoveView* cell = cells[k].get();                        \
                note(cell);                                                               \
                *out++ = cell ? pixelOf(cell->fixtureFillColor) : none;                   \
                if (cell) note.rect(cell->frame());                                       \
            }                                                                             \
        }                                                                                 \
        pixels.resize(size_t(out - first));                                               \
        return note.changed();                                                            \
    } while (false)

// Each returns whether the look differs from the kept one, `given` having noted the frame's.
template <class Entries>
bool noteViews(const Entries& entries, const LookNotes& given, std::vector<uint32_t>& pixels,
               std::vector<uint32_t>& notedAt) {
    PLENDRA_NOTE_VIEWS(FixtureCellLayer::opaquePixelOf);
}

#if defined(__x86_64__)
// The colours made pixels four parts at once.
template <class Entries>
__attribute__((target("avx2"))) bool noteViewsAvx2(const Entries& entries, const LookNotes& given,
                                                   std::vector<uint32_t>& pixels,
                                                   std::vector<uint32_t>& notedAt) {
    PLENDRA_NOTE_VIEWS(opaquePixelAvx2);
}
#endif

#undef PLENDRA_NOTE_VIEWS

}  // namespace

bool FixtureImageRenderer::noteLayerLook() {
    const auto& entries = m_model.fixturesDictionary;
    LookNotes note(m_layerLook);
    noteFrameLook(note);
    m_notedAt.assign(entries.size(), FixtureCellLayer::kNotNoted);
    bool changed;
#if defined(__x86_64__)
    if (PixelLanes::widest() != PixelLanes::Lanes::Plain)
        changed = noteViewsAvx2(entries, note, m_notedPixels, m_notedAt);
    else
#endif
        changed = noteViews(entries, note, m_notedPixels, m_notedAt);
    // Offsets are 32-bit: past them the layer reads its views' colours itself.
    m_coloursNoted = m_notedPixels.size() < FixtureCellLayer::kNotNoted;
    return changed;
}

FixtureImageRenderer::Plan FixtureImageRenderer::planOf(size_t i, LayerCells& cells) const {
    const TessaroTouchMoveView* v = m_model.fixturesDictionary[i].view.get();
    if (!v || offImage(v->frame(), m_size)) return Plan::InLayer;
    const size_t before = cells.size();
    bool whole = false;
    switch (v->shape) {
        case TessaroTouchMoveShape::Square:
            if (auto px = wholePixels(toQRect(v->frame()), m_ratio)) {
                cells.push_back({v, *px, notedAt(i, 0)});
                whole = true;
            }
            break;
        case TessaroTouchMoveShape::Matrix:
        case TessaroTouchMoveShape::Bar: {
            const QTransform turn = turnOf(*v);
            whole = keepsAxes(turn);
            const auto& own = v->cells();
            for (size_t k = 0; k < own.size(); ++k) {
                const auto& cell = own[k];
                if (!whole) break;
                const QRectF onImage = turn.mapRect(localCell(*cell, v->center()));
                if (cellOffImage(onImage, m_size)) continue;
                const auto px = wholePixels(onImage, m_ratio);
                whole = px.has_value();
                if (whole) cells.push_back({cell.get(), *px, notedAt(i, 1 + k)});
            }
            break;
        }
        case TessaroTouchMoveShape::Circle:
            break;
        case TessaroTouchMoveShape::MatrixSub:
            whole = true;
            break;
    }
    if (whole)
        return v->shape == TessaroTouchMoveShape::MatrixSub ? Plan::InLayer : Plan::CellsFilled;
    cells.resize(before);
    return Plan::Painted;
}

QRectF FixtureImageRenderer::layerBox(const QFont& font, size_t i) const {
    QRectF box = drawnBox(*m_model.fixturesDictionary[i].view);
    if (m_labels[i].shown) {
        const auto [at, sprite] = placedLabel(font, i);
        box = box.united(QRectF(at, QSizeF(sprite->image.size()) / m_ratio));
    }
    return box;
}

bool FixtureImageRenderer::blockersOverlap(const QFont& font) {
    const auto& entries = m_model.fixturesDictionary;
    const auto [a, b] = m_layerBlockers;
    LayerCells cells;
    if (!(a < b && b < entries.size() && entries[b].view && planOf(a, cells) == Plan::Painted))
        return false;
    takeSpriteLook(font);
    const QRectF boxA = layerBox(font, a);
    return !boxA.isEmpty() && boxA.intersects(layerBox(font, b));
}

bool FixtureImageRenderer::buildLayer(const QImage& image) {
    const auto& entries = m_model.fixturesDictionary;
    m_plan.assign(entries.size(), Plan::InLayer);
    m_anyPainted = false;
    m_layerBlocked = false;
    LayerCells cells;
    const QFont font = labelFont(image);
    // A view painted over the layer each frame must lie under nothing drawn after it. While a
    // drag moves views, the two that overlapped last mostly still do: they are looked at
    // before the plan of every view is made.
    if (blockersOverlap(font)) {
        m_layerBlocked = true;
        m_layer.clear();
        return false;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        m_plan[i] = planOf(i, cells);
        m_anyPainted |= m_plan[i] == Plan::Painted;
    }
    if (m_anyPainted) {
        takeSpriteLook(font);
        // Boxes as the search asks for them: a plan of overlapping views finds a pair among
        // its first few, where laying its labels out for every box would cost more.
        std::vector<std::optional<QRectF>> boxes(entries.size());
        auto box = [&](size_t i) -> const QRectF& {
            if (!boxes[i]) boxes[i] = entries[i].view ? layerBox(font, i) : QRectF();
            return *boxes[i];
        };
        for (size_t i = 0; i < entries.size(); ++i) {
            if (m_plan[i] != Plan::Painted || box(i).isEmpty()) continue;
            for (size_t j = i + 1; j < entries.size(); ++j)
                if (box(i).intersects(box(j))) {
                    m_layerBlockers = {i, j};
                    m_layerBlocked = true;
                    m_layer.clear();
                    return false;
                }
        }
        for (size_t i = 0; i < entries.size(); ++i) {
            const QRectF& b = box(i);
            if (!std::isfinite(b.x() + b.y() + b.width() + b.height())) {
                m_layer.clear();
                return false;
            }
        }
    }
    QImage& layer = m_layer.begin(m_size * m_ratio, m_ratio);
    paint(layer, Pass::Layer);
    for (const auto& [view, pixels, noted] : cells) m_layer.addCell(view, pixels, noted);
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
    if (m_labelsShown) {
        p.setFont(labelFont(image));
        takeSpriteLook(p.font());
    }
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
    // A point's width of whole pixels from a whole pixel: at a scale between whole numbers a
    // line between pixels would come out one pixel wide or two.
    const double r = m_ratio;
    const double width = std::max(1.0, std::round(r)) / r;
    auto onPixel = [r](double at) { return std::round(at * r) / r; };
    for (long i = g.firstColumn; i <= g.firstColumn + g.numberColumn; ++i) {
        QColor c = line;
        c.setAlphaF(float(alphaFor(i)));
        p.fillRect(QRectF(onPixel(double(i) * g.unit + g.minX), 0, width, g.viewHeight), c);
    }
    for (long j = g.firstLine; j <= g.firstLine + g.numberLine; ++j) {
        QColor c = line;
        c.setAlphaF(float(alphaFor(j)));
        p.fillRect(QRectF(0, onPixel(double(j) * g.unit + g.minY), g.viewWidth, width), c);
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
    p.drawImage(at, sprite->image);
}

void FixtureImageRenderer::takeSpriteLook(const QFont& font) const {
    const double z = currentZoom;
    const double w = fixtureFrameHeight / 15 * z * 1.1, h = z * 40;
    const float alpha = float(std::clamp(z < 0.4 ? (z - 0.3) * 10 : 0.91, 0.0, 1.0));
    // The pixel ratio too: a sprite is made at the image's.
    auto look = std::make_tuple(w, h, m_textFontSize, alpha, m_ratio, font.key());
    if (look == m_spriteLook) return;
    m_sprites.clear();
    m_firstLabel = QImage();
    ++m_spritesGeneration;
    m_spriteLook = std::move(look);
}

std::pair<QPointF, const FixtureImageRenderer::LabelSprite*> FixtureImageRenderer::placedLabel(
    const QFont& font, size_t index) const {
    const TessaroTouchMoveView& v = *m_model.fixturesDictionary[index].view;
    const FrameLabel& label = m_labels[index];
    const double z = currentZoom;
    const double w = fixtureFrameHeight / 15 * z * 1.1, h = z * 40;
    // The fade is carried in each colour's alpha: painter opacity sends text
    // down a much slower path.
    const float alpha = float(std::clamp(z < 0.4 ? (z - 0.3) * 10 : 0.91, 0.0, 1.0));
    constexpr size_t kMaxSprites = 4096;
    if (m_sprites.size() > kMaxSprites) {
        m_sprites.clear();
        m_firstLabel = QImage();
        ++m_spritesGeneration;
    }
    const QString key = label.first + QChar(0x1f) + label.name;
    auto it = m_sprites.find(key);
    if (it == m_sprites.end()) {
        LabelSprite made = makeLabel(font, label.first, label.name, w, h, alpha);
        made.alikeFrom = made.image.height();
        if (m_firstLabel.isNull()) {
            m_firstLabel = made.image;
        } else if (m_firstLabel.size() == made.image.size() &&
                   m_firstLabel.format() == made.image.format()) {
            const auto bytes = size_t(made.image.bytesPerLine());
            while (made.alikeFrom > 0 &&
                   std::memcmp(made.image.constScanLine(made.alikeFrom - 1),
                               m_firstLabel.constScanLine(made.alikeFrom - 1), bytes) == 0)
                --made.alikeFrom;
            while (made.alikeTo < made.alikeFrom &&
                   std::memcmp(made.image.constScanLine(made.alikeTo),
                               m_firstLabel.constScanLine(made.alikeTo), bytes) == 0)
                ++made.alikeTo;
            if (made.alikeFrom < made.image.height() || made.alikeTo > 0) made.alike = m_firstLabel;
        }
        it = m_sprites.emplace(key, std::move(made)).first;
    }
    // Whole device pixels: the label is laid out once and only copied.
    return {labelAt(v.frame(), it->second.offset), &it->second};
}

QPointF FixtureImageRenderer::labelAt(const CanvasRect& f, QPointF offset) const {
    const double z = currentZoom;
    const double w = fixtureFrameHeight / 15 * z * 1.1, h = z * 40;
    const QPointF at(f.x + f.width * 0.5 - w * 0.5 + offset.x(), f.maxY() - h / 7 + offset.y());
    return {std::round(at.x() * m_ratio) / m_ratio, std::round(at.y() * m_ratio) / m_ratio};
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

    LabelSprite sprite{
        QImage(pixels, QImage::Format_ARGB32_Premultiplied), bounds.topLeft(), {}, 0, 0};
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
