/*
 * Draws a row of equally wide segments, tracks the selected one and reports taps. Most style
 * setters refresh one of three things: the cached gradient and divider images, the cached title
 * fonts, or the glow, which is a separate widget placed in the parent because it reaches past the
 * control's own edges. paintEvent works from those caches and the current selection, where -1
 * means none. Resizing and showing rebuild the fonts and the glow but not the images, which are
 * stretched to fit when painted.
 */
#include "Controls/Views/ORBSegmentedControl.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "Controls/SegmentGeometry.h"
#include "Controls/Views/ControlImages.h"
#include "Controls/Views/SegmentGlowLayer.h"

namespace Plendra {

ORBSegmentedControl::ORBSegmentedControl(const QStringList& items, QWidget* parent)
    : QWidget(parent), m_titles(items) {
    // Three items give 180 × 29; an empty list still gets the width of one segment, 60.
    resize(std::max(60, 60 * int(items.size())), 29);
}

void ORBSegmentedControl::setSelectedSegmentIndex(int index) {
    // An index outside the range clears the selection: with three segments, 3 becomes -1. Setting
    // it from code emits no valueChanged; only a mouse release does.
    m_selected = index >= 0 && index < count() ? index : -1;
    updateGlow();
    update();
}

void ORBSegmentedControl::setImageForSegment(const QImage& image, int segment) {
    if (segment < 0 || segment >= count()) return;
    // A null image stored here brings the title back, since paintEvent draws an image only when it
    // is not null.
    m_segmentImages[segment] = image;
    update();
}

QImage ORBSegmentedControl::imageForSegment(int segment) const {
    const auto found = m_segmentImages.find(segment);
    return found == m_segmentImages.end() ? QImage() : found->second;
}

void ORBSegmentedControl::setHeight(double h) {
    m_height = h;
    applyHeight();
}

void ORBSegmentedControl::applyHeight() {
    double side = m_screenLongSide;
    if (side <= 0)
        if (const QScreen* s = QGuiApplication::primaryScreen())
            side = std::max(s->geometry().width(), s->geometry().height());
    // Taken before the height changes, and through QRectF because QRect's own centre falls on
    // whole pixels. At y 100 and height 29 the centre is 114.5, so a height of 39 puts the top at
    // 95.
    const QPointF centre = QRectF(geometry()).center();
    m_height = SegmentGeometry::heightForScreen(m_height, side);
    QRectF frame(x(), y(), width(), m_height);
    frame.moveCenter(centre);
    setGeometry(frame.toRect());
}

// Each generated setter stores its value, even an unchanged one, then runs its one refresh. The
// first call in the applySegmentImages group, even for a border size alone, builds all three
// images from the current colours and so ends the plain look.
#define ORB_SETTER(name, member, type, then) \
    void ORBSegmentedControl::name(type v) { \
        member = v;                          \
        then();                              \
    }
ORB_SETTER(setOnTopGradientColor, m_onTop, const QColor&, applySegmentImages)
ORB_SETTER(setOnBotGradientColor, m_onBot, const QColor&, applySegmentImages)
ORB_SETTER(setOffTopGradientColor, m_offTop, const QColor&, applySegmentImages)
ORB_SETTER(setOffBotGradientColor, m_offBot, const QColor&, applySegmentImages)
ORB_SETTER(setBorderColor, m_borderColor, const QColor&, applySegmentImages)
ORB_SETTER(setBorderSize, m_borderSize, double, applySegmentImages)
ORB_SETTER(setBorderSizeInternal, m_borderInternal, double, applySegmentImages)
ORB_SETTER(setOffFontFamily, m_offFamily, const QString&, applyTitleAttributes)
ORB_SETTER(setOffFontSize, m_offSize, double, applyTitleAttributes)
ORB_SETTER(setOffFontColor, m_offColor, const QColor&, applyTitleAttributes)
ORB_SETTER(setOnFontFamily, m_onFamily, const QString&, applyTitleAttributes)
ORB_SETTER(setOnFontSize, m_onSize, double, applyTitleAttributes)
ORB_SETTER(setOnFontColor, m_onColor, const QColor&, applyTitleAttributes)
ORB_SETTER(setGlowColor, m_glowColor, const QColor&, updateGlow)
ORB_SETTER(setGlowSize, m_glowSize, double, updateGlow)
ORB_SETTER(setGlowOpacity, m_glowOpacity, double, updateGlow)
#undef ORB_SETTER

QImage ORBSegmentedControl::verticalGradientImage(const QColor& top, const QColor& bottom,
                                                  double width, double height) {
    // Whole points at scale 1; nothing for an empty or endless size.
    if (!(width >= 1) || !(height >= 1) || !std::isfinite(width * height)) return {};
    // Fractions are cut, so a width of 2.9 gives 2 pixels. NaN never gets here, as it fails the
    // comparisons above.
    QImage image(QSize(int(width), int(height)), QImage::Format_ARGB32_Premultiplied);
    // QImage is null when its memory can't be had, and a painter can't draw on a null image.
    if (image.isNull()) return image;
    image.fill(Qt::transparent);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, image.height());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(image.rect(), g);
    return image;
}

void ORBSegmentedControl::makeSegmentImages() {
    // Made at the whole control's width, then squeezed into each segment by paintEvent; the colour
    // changes only from top to bottom, so this doesn't distort it.
    m_onImage = verticalGradientImage(m_onTop, m_onBot, width(), height());
    m_offImage = verticalGradientImage(m_offTop, m_offBot, width(), height());
    // The same colour at both ends makes a solid bar. An internal border under 1 gives a null
    // image, and then no divider is drawn.
    m_borderImage = verticalGradientImage(m_borderColor, m_borderColor, m_borderInternal, height());
}

void ORBSegmentedControl::applySegmentImages() {
    makeSegmentImages();
    update();
}

QFont ORBSegmentedControl::titleFont(bool selected) const {
    const QString& family = selected ? m_onFamily : m_offFamily;
    const double size = selected ? m_onSize : m_offSize;
    QFont font = QFontDatabase::hasFamily(family) ? QFont(family) : QFont();
    // Qt needs a pixel size above zero, so 0.5 becomes 1; 13.7 becomes 13.
    font.setPixelSize(std::max(1, int(size)));
    return font;
}

void ORBSegmentedControl::applyTitleAttributes() {
    // The order matters: paintEvent picks an entry with its selected flag, false being 0 and true
    // 1.
    m_titleAttributes = {TitleAttributes{titleFont(false), m_offColor},
                         TitleAttributes{titleFont(true), m_onColor}};
    m_titleAttributesApplied = true;
    update();
}

CanvasRect ORBSegmentedControl::glowRect() const {
    return SegmentGeometry::glowRect({double(x()), double(y()), double(width()), double(height())},
                                     count(), m_selected);
}

bool ORBSegmentedControl::glowVisible() const {
    // isHidden looks at the layer's own flag, so this can be true while the parent itself is not
    // on screen yet.
    return m_glowLayer && m_glowLayer->parentWidget() && !m_glowLayer->isHidden();
}

void ORBSegmentedControl::updateGlow() {
    // Made on first need, because the control may be built without a parent. The parent owns the
    // layer, and the QPointer turns null if the parent deletes it.
    if (!m_glowLayer && parentWidget()) m_glowLayer = new SegmentGlowLayer(parentWidget());
    if (m_glowLayer) {
        // Follows the control into a new parent. setParent hides a widget, so the setVisible below
        // must come after it.
        if (m_glowLayer->parentWidget() != parentWidget()) m_glowLayer->setParent(parentWidget());
        const CanvasRect g = glowRect();
        m_glowLayer->setRing(
            QRectF(g.x, g.y, g.width, g.height),
            SegmentGeometry::glowRingWidth({0, 0, double(width()), double(height())}), m_glowColor,
            m_glowSize, m_glowOpacity);
        m_glowLayer->setVisible(m_selected >= 0 && parentWidget());
        // Puts the ring above its siblings, this control included; the layer ignores the mouse, so
        // taps still arrive here.
        m_glowLayer->raise();
    }
    // In multi-line mode the shadows stay off until a touch: a layout pass clears them after.
    m_shadowedTitle = m_selected >= 0 ? m_titles.value(m_selected) : QString();
    m_titleShadows = m_selected >= 0;
    update();
}

CanvasRect ORBSegmentedControl::titleRect(int segment) const {
    const double w = count() > 0 ? double(width()) / count() : 0;
    const CanvasRect cell{segment * w, 0, w, double(height())};
    if (!m_multilines) return cell;
    return SegmentGeometry::centredIn(cell, 0.9, 0.9, m_height);
}

CanvasRect ORBSegmentedControl::imageRect(int segment) const {
    const double w = count() > 0 ? double(width()) / count() : 0;
    return SegmentGeometry::centredIn({segment * w, 0, w, double(height())}, 0.6, 0.6, m_height);
}

int ORBSegmentedControl::segmentAt(QPointF p) const {
    // The count test also keeps the division below from dividing by zero.
    if (count() == 0 || !rect().contains(p.toPoint())) return -1;
    // With three segments across 180, x 130 gives 130 / 60, cut to segment 2. Dividing as double
    // matches the cells paintEvent draws when the width doesn't divide evenly.
    return std::clamp(int(p.x() / (double(width()) / count())), 0, count() - 1);
}

void ORBSegmentedControl::layoutSubviews() {
    applyTitleAttributes();
    updateGlow();
    // Must follow updateGlow, which turns the shadows on whenever a segment is selected.
    if (m_multilines) m_titleShadows = false;
}

void ORBSegmentedControl::resizeEvent(QResizeEvent*) { layoutSubviews(); }

void ORBSegmentedControl::showEvent(QShowEvent*) { layoutSubviews(); }

void ORBSegmentedControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    if (m_cornerRadius != 0) p.setClipPath(clip);
    const double w = count() > 0 ? double(width()) / count() : width();
    for (int i = 0; i < count(); ++i) {
        const QRectF cell(i * w, 0, w, height());
        const bool on = i == m_selected;
        // The state's image stretched over the segment, else the platform's plain look.
        const QImage& background = on ? m_onImage : m_offImage;
        if (!background.isNull())
            p.drawImage(cell, background);
        else
            p.fillRect(cell, on ? QColor(255, 255, 255) : QColor(238, 238, 238));
        // The bar straddles the boundary: with segments 60 wide and a border of 2, the first
        // covers 59 to 61. It is drawn after the backgrounds on both its sides, so neither covers
        // it.
        if (i > 0 && !m_borderImage.isNull())
            p.drawImage(QRectF(i * w - m_borderInternal / 2, 0, m_borderInternal, height()),
                        m_borderImage);
        if (const QImage image = imageForSegment(i); !image.isNull()) {
            const CanvasRect r = imageRect(i);
            // Only the centre of imageRect counts here; the image isn't scaled to that rectangle.
            const QRectF at(
                QPointF(r.center().x - image.width() / 2.0, r.center().y - image.height() / 2.0),
                QSizeF(image.size()));
            p.drawImage(at, image);
            continue;
        }
        const TitleAttributes plain{QFont(), QColor(on ? Qt::black : Qt::darkGray)};
        const TitleAttributes& title = m_titleAttributesApplied ? m_titleAttributes[on] : plain;
        const CanvasRect t = titleRect(i);
        const QRectF box(t.x, t.y, t.width, t.height);
        const int flags = Qt::AlignCenter | (m_multilines ? Qt::TextWordWrap : Qt::TextSingleLine);
        if (titleShadowShown(i)) drawTitleShadow(p, box, flags, title.font, m_titles[i]);
        p.setFont(title.font);
        p.setPen(title.colour);
        p.drawText(box, flags, m_titles[i]);
    }
    // The border's pen is centred on the same rounded path as the clip, which would cut off its
    // outer half at the corners.
    p.setClipping(false);
    // The border drawn through a mask shows as a band twice the border's size along the edge;
    // the content inside stays.
    p.setPen(QPen(m_borderColor, m_borderMask ? 2 * m_borderSize : m_borderSize));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
}

void ORBSegmentedControl::drawTitleShadow(QPainter& p, const QRectF& box, int flags,
                                          const QFont& font, const QString& text) const {
    // Skips boxes too small to hold text or over four million pixels in area, and NaN sizes too.
    if (!(box.width() >= 1) || !(box.height() >= 1) || box.width() * box.height() > 4e6) return;
    // A multi-line title glows white; a single-line one keeps a label's plain shadow, dark and
    // 3 points up.
    const QColor colour = m_multilines ? QColor(Qt::white) : QColor(Qt::black);
    const int radius = m_multilines ? 8 : 3;
    const QPointF offset = m_multilines ? QPointF(0, 0) : QPointF(0, -3);
    QImage shape(box.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter q(&shape);
        q.setFont(font);
        q.setPen(Qt::black);
        q.drawText(QRectF(QPointF(0, 0), box.size()), flags, text);
    }
    // The picture is shifted up and left by the radius as well as by the offset: a single-line
    // title box at (60, 0) puts it at (57, -6).
    p.drawImage(box.topLeft() + offset - QPointF(radius, radius),
                ControlImages::softShadow(shape, colour, radius));
}

void ORBSegmentedControl::mousePressEvent(QMouseEvent* e) { m_pressed = segmentAt(e->position()); }

void ORBSegmentedControl::mouseReleaseEvent(QMouseEvent* e) {
    const int before = m_selected;
    const int at = segmentAt(e->position());
    // Press and release must hit the same segment, so sliding to another one doesn't select it.
    if (at >= 0 && at == m_pressed && at != m_selected) {
        // Set before the signal, so a slot that asks for the selected index gets the new one.
        m_selected = at;
        emit valueChanged();
    } else if (m_reselectable && before == m_selected && at >= 0) {
        emit valueChanged();
    }
    m_pressed = -1;
    // A touch ending on a segment moves the glow.
    if (at >= 0) updateGlow();
    update();
}

}  // namespace Plendra
