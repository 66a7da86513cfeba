#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Canvas/Views/FixtureCellLayer.h"
#include "Canvas/Views/FixtureSpriteBlend.h"
#include "Canvas/Views/FixtureSpriteChanges.h"
#include "Canvas/Views/FixtureViewSquares.h"
#include "Stage/FixtureModel.h"
#include "Stage/FixtureSnapGridView.h"

namespace Plendra {

// Paints the snap grid, every fixture view and its label into one transparent
// image of the window's size, at the screen's pixel ratio. What stays from frame to frame is
// painted once into a layer, kept until a view, the zoom, a label or the size changes; a frame
// then only writes the colours of the cells on whole pixels and paints the other views.
class FixtureImageRenderer {
public:
    struct Label {
        bool patched = false;
        int address = 0;  // counted from 0
        std::string name;
        bool operator==(const Label&) const = default;
    };

    using LabelOf = std::function<Label(const FixtureModel::Entry&)>;
    using ImageReady = std::function<void(const QImage&)>;
    // The snap grid it draws (null: none), the stored fixtures' labels (null: "[-]") and who
    // hears of each image (null: nobody).
    FixtureImageRenderer(FixtureModel& model, const FixtureSnapGridView* grid, LabelOf labelOf,
                         ImageReady imageReady)
        : grid(grid),
          labelOf(std::move(labelOf)),
          imageReady(std::move(imageReady)),
          m_model(model) {}
    // No grid, no labels, no listener.
    explicit FixtureImageRenderer(FixtureModel& model)
        : FixtureImageRenderer(model, nullptr, nullptr, nullptr) {}

    void setSize(QSize size, qreal devicePixelRatio = 1.0);
    qreal pixelRatio() const { return m_ratio; }
    // Draws the image and hands it to `imageReady`.
    void updateFixturesImage();
    const QImage& image() const { return m_image; }

    // First line of a label: "#2 [001]" or "[-]".
    static std::string labelFirstLine(int selectionPosition, const Label& label);

    bool showSnapGrid = false;
    bool showLabel = true;
    bool showMiniView = false;
    double currentZoom = 1.0;
    double fixtureFrameHeight = 700;
    const FixtureSnapGridView* const grid;
    // Off: every frame painted whole by the painter.
    bool useCellLayer = true;
    // How many times the kept layer has been painted.
    uint64_t layerBuilds() const { return m_layer.generation(); }
    // The stored fixture's label; none given, or an empty answer, gives "[-]".
    const LabelOf labelOf;
    const ImageReady imageReady;

private:
    // What a frame paints of a view besides the layer.
    enum class Plan : uint8_t { InLayer, CellsFilled, Painted };
    // Everything; the layer (cells on whole pixels left transparent, no painted views); or
    // the painted views alone.
    enum class Pass { Whole, Layer, PaintedViews };
    struct FrameLabel {
        bool shown = false;
        QString first, name;
        bool operator==(const FrameLabel&) const = default;
    };

    // The labels' texts for this frame.
    void takeLook();
    // Notes what the layer is made from over the kept look; true if it differed.
    bool noteLayerLook();
    // A cell of the layer, and where its view's colour is among the noted ones.
    struct LayerCell {
        const TessaroTouchMoveView* view;
        QRect pixels;
        uint32_t noted;
    };
    using LayerCells = std::vector<LayerCell>;
    // Where the colour `offset` on from view i's own (its cell offset - 1) was noted.
    uint32_t notedAt(size_t i, size_t offset) const {
        if (i >= m_notedAt.size() || m_notedAt[i] == FixtureCellLayer::kNotNoted)
            return FixtureCellLayer::kNotNoted;
        const size_t at = m_notedAt[i] + offset;
        return at < m_notedPixels.size() ? uint32_t(at) : FixtureCellLayer::kNotNoted;
    }
    // How a frame draws view `i` over the layer; the cells it fills are added to `cells`.
    Plan planOf(size_t i, LayerCells& cells) const;
    // View `i`'s box with its label's, as the layer's plan asks whether views overlap.
    QRectF layerBox(const QFont& font, size_t i) const;
    // Whether the two views that last kept the layer from being made still do.
    bool blockersOverlap(const QFont& font);
    bool buildLayer(const QImage& image);
    // Clipped: only the views whose marks meet the clip are drawn, over the clip cleared.
    void paint(QImage& image, Pass pass, const QRegion* clip = nullptr) const;
    void markViews(const QImage& image);
    // Draws view `index` as the composed frame has it, only within `clip` (device pixels);
    // the painter is made on the first view that needs one.
    void composeView(QImage& image, uchar* bits, std::optional<QPainter>& p, size_t index,
                     const QRect& clip) const;
    // The sprites of view `index` into pixels `to` of `toRect`, only within `clip`.
    void composeSprites(uchar* to, qsizetype stride, const QRect& toRect, size_t index,
                        const QRect& clip) const;
    // What every view's look shares: the size, zoom, labels and grid.
    template <class Note>
    void noteFrameLook(Note& note) const;
    QFont labelFont(const QImage& image) const;
    void drawSnapGrid(QPainter& p) const;
    void drawFixture(QPainter& p, const TessaroTouchMoveView& v, bool clearCells) const;
    // A matrix or bar with its cells, turned about its centre by its angle.
    void drawTurned(QPainter& p, const TessaroTouchMoveView& v, bool clearCells) const;
    void drawLabel(QPainter& p, size_t index) const;
    // The label's sprite and where it goes, in the image's points.
    struct LabelSprite;
    std::pair<QPointF, const LabelSprite*> placedLabel(const QFont& font, size_t index) const;
    // Where a label's sprite drawn `offset` from its box's corner goes for a view at `f`.
    QPointF labelAt(const CanvasRect& f, QPointF offset) const;
    // The views' box on the image, their labels' not included.
    QRectF drawnBox(const TessaroTouchMoveView& v) const;
    double selectedLineWidth() const { return currentZoom >= 1 ? 3.0 : 3.0 * currentZoom; }

    // A label drawn once and copied while its look stays: laying text out
    // costs far more than copying its pixels.
    struct LabelSprite {
        QImage image;
        QPointF offset;  // of the image from the label box's corner
        // The first label of its size, and the line of this one's from which on their lines
        // are alike: the labels' names and plates are then read from one picture, in cache.
        QImage alike;
        int alikeFrom = 0;
        int alikeTo = 0;  // its lines before this one are alike too
    };
    LabelSprite makeLabel(const QFont& font, const QString& first, const QString& name, double w,
                          double h, float alpha) const;

    FixtureModel& m_model;
    // What the layer was painted from: the views' places and looks, and the labels (once noted,
    // this frame's).
    std::vector<uint64_t> m_layerLook;
    // The views' colours as the layer's pixels (0: not opaque), made as their look is noted
    // (each view's, then its cells'), and where view i's is: the layer's colours are taken
    // from them without reading the views again.
    std::vector<uint32_t> m_notedPixels;
    std::vector<uint32_t> m_notedAt;
    bool m_coloursNoted = false;  // this frame
    std::vector<FrameLabel> m_labels;
    uint64_t m_layerLabelStamp = 0;  // the labels' stamp the layer was painted with
    bool m_labelsShown = false;
    std::vector<Plan> m_plan;
    FixtureCellLayer m_layer;
    bool m_layerUsable = false;
    bool m_anyPainted = false;
    // What a view painted into a whole frame: its look, and its box on the image with its
    // label's, in pixels (null: not known, so the frame is painted whole).
    struct ViewMark {
        uint64_t look = 0;
        QRect box;
        QRect shape, label;  // the parts of the box the view and its label paint
        bool bounded = true;
    };
    // A round or square view's fill and outlines as kept pixels, which a whole frame lays over
    // what lies under it at whole pixels: a drag then copies pixels instead of painting shapes.
    // The key is all the sprite is painted from, its place within the sprite included.
    using ShapeKey = std::array<uint64_t, 21>;
    struct ShapeSprite {
        ShapeKey key{};
        uint64_t hash = 0;
        std::shared_ptr<const QImage> image;
        QRect shown;  // its part that is not transparent
    };
    struct ShapeKeyHash {
        size_t operator()(const ShapeKey& k) const;
    };
    // How a whole frame draws a view: its shape's sprite at `shapeAt` (none: the painter
    // draws the view), then its label's sprite at `labelAt`, both in device pixels.
    struct ViewDraw {
        const QImage* shape = nullptr;
        QPoint shapeAt;
        const QImage* label = nullptr;
        QPoint labelAt;
        qint64 labelKey = 0;
        // Their parts that are not transparent, on the image (none: no such part); the label's
        // lines alike those of the first label of its size from that label's pixels.
        FixtureSpriteBlend::Layer shapeLayer{nullptr, 0, {}}, labelLayer{nullptr, 0, {}},
            labelAlikeLayer{nullptr, 0, {}}, labelAlikeTopLayer{nullptr, 0, {}};
    };
    // What a view's mark and draw were made from, kept while a view laid as sprites stays.
    using MarkInput = std::array<uint64_t, 19>;
    std::vector<MarkInput> m_markInputs;
    // Whether view i's shape is a sprite (its mark then kept while its inputs stay), beside the
    // inputs: a drag reads no thousand draws to find the moved views.
    std::vector<uint8_t> m_laidAsSprites;
    // The shape's sprite of view `index`, made or found; false if the view is to be painted.
    bool shapeSprite(size_t index, const TessaroTouchMoveView& v);
    // The label's sprite of view `index`, found again only when its label or look changed.
    struct LabelPlace {
        uint64_t stamp = 0;  // of the label it shows
        uint64_t spritesGeneration = 0;
        CanvasRect frame;
        QPointF at, offset;
        QImage sprite;
        QImage alike;  // as the sprite's
        int alikeFrom = 0, alikeTo = 0;
        uint64_t hash = 0;
        qint64 key = 0;  // the sprite's cache key
        QRect shown;     // its part that is not transparent
    };
    const LabelPlace& labelPlace(const QFont& font, size_t index);
    // The sprites a whole frame laid for a view, and where.
    struct HeldSprites {
        std::shared_ptr<const QImage> shape;
        QPoint shapeAt;
        QImage label;
        QPoint labelAt;
        qint64 labelKey = 0;
    };
    // What each image holds: the layer's generation (0 for none) and the cells' colours; or
    // a whole frame, its look, its views' marks and sprites (none: not a whole frame).
    struct Held {
        uint64_t layer = 0;
        std::vector<uint32_t> colours;
        uint64_t wholeLook = 0;
        std::vector<ViewMark> marks;
        uint64_t markings = 0;  // the marking its marks are from
        std::vector<HeldSprites> sprites;
    };
    // A frame painted whole: only where a view's look or place differs from what the image
    // holds, when it holds a whole frame of the same look and the changes are small.
    void paintWhole(QImage& image, Held& held);
    // A place to paint again: where a view's part was and is. When both are sprites, only
    // `m_changedRects` [rectsBegin, rectsEnd) within it, where their pixels differ.
    struct Change {
        QRect area;
        size_t rectsBegin = 0, rectsEnd = 0;
        bool exact = false;
    };
    // The places that differ from what the image holds; false if painting it whole is cheaper.
    bool findChanges(const Held& held, const QRect& all);
    void paintChanges(QImage& image, std::optional<QPainter>& p);
    // The image's lines of the changed place `rect` asked for, to be written, a few places
    // before they are stacked.
    static constexpr size_t kRectsAhead = 2;
    void askForImageLines(uchar* bits, qsizetype stride, size_t rect) const;
    std::vector<Change> m_changes;
    std::vector<QRect> m_changedRects;
    FixtureSpriteChanges m_spriteChanges;
    uint64_t m_wholeLook = 0;
    std::vector<ViewMark> m_marks;
    // How many times the views were marked, and at which marking each view's mark was last made:
    // a view not marked since a frame keeps that frame's mark.
    uint64_t m_markings = 0;
    std::vector<uint64_t> m_markedAt;
    size_t m_unbounded = 0;  // marks of no known box
    uint64_t m_filedAt = 0;  // the marking the squares were filed at
    Held m_imageHeld, m_spareHeld;
    std::vector<ViewDraw> m_draws;
    std::vector<ShapeSprite> m_shapes;  // each view's last
    std::unordered_map<ShapeKey, std::shared_ptr<const QImage>, ShapeKeyHash> m_shapeSprites;
    std::vector<LabelPlace> m_labelPlaces;
    FixtureViewSquares m_squares;  // the views in each square of the image
    std::vector<uint32_t> m_under;
    std::vector<FixtureSpriteBlend::Layer> m_layers;
    // The layers of each change laid as sprites, [first, second) of m_layers (none: painted).
    std::vector<std::pair<uint32_t, uint32_t>> m_changeLayers;
    // The snap grid alone, what a whole frame starts from, and what it was painted from.
    QImage m_ground;
    uint64_t m_groundLook = 0;
    // Each of its lines' address, lines alike sharing the first of them (none: not found yet).
    std::vector<const uchar*> m_groundLines;
    // The labels' inputs each view had, their texts kept while those stay.
    struct LabelInput {
        bool shown = false;
        int position = -1;
        Label label;
    };
    std::vector<LabelInput> m_labelInputs;
    // The selected views as the order of selection was last made from (when selected, where
    // listed, which view), and that order: each view's place in it, by view.
    struct Selected {
        double time;
        size_t index;
        const TessaroTouchMoveView* view;
        bool operator==(const Selected&) const = default;
    };
    std::vector<Selected> m_selected, m_selectedNow;
    std::vector<std::pair<const TessaroTouchMoveView*, int>> m_positions;
    // When each view's label text was last made anew.
    std::vector<uint64_t> m_labelStamps;
    uint64_t m_labelStamp = 0;
    // The two views whose boxes last kept the layer from being made.
    std::pair<size_t, size_t> m_layerBlockers{0, 0};
    bool m_layerBlocked = false;  // the last layer was not made as two views overlapped
    mutable std::unordered_map<QString, LabelSprite> m_sprites;
    mutable QImage m_firstLabel;  // the first of m_sprites, which the others' alike lines share
    mutable uint64_t m_spritesGeneration = 1;
    mutable std::tuple<double, double, double, float, qreal, QString> m_spriteLook;
    // Clears the label sprites when their look changed; before placedLabel.
    void takeSpriteLook(const QFont& font) const;
    double m_textFontSize = 0;
    QImage m_image;
    QImage m_spare;  // the image handed out before m_image
    QSize m_size{1280, 800};
    qreal m_ratio = 1.0;
};

}  // namespace Plendra
