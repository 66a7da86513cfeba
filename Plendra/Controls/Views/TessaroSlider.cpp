/*
 * Draws a slider for one value and lets its thumb be dragged, lying or upright. Geometry is worked
 * out as if the slider lay flat: painting rotates the painter and lying() converts the pointer to
 * match, so the two have to change together. Painting and dragging share trackRect(), and
 * thumbRect() also decides which presses take hold. m_grab is set from such a press until
 * endGrab().
 */
#include "Controls/Views/TessaroSlider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <cmath>

#include "Controls/SliderGeometry.h"
#include "Controls/Views/ControlImages.h"
#include "Presentation/Views/PixelRatioWatch.h"
#include "Presentation/Views/ReleaseLost.h"

namespace Plendra {

TessaroSlider::TessaroSlider(QWidget* parent) : QWidget(parent) {}

void TessaroSlider::setHorizontalWidthOffset(double v) {
    m_rightCut = v;
    update();
}

void TessaroSlider::setTrackWidth(double v) {
    m_trackWidth = v;
    // Gives the slider its track image; without one, both tracks are drawn with square corners.
    makeMinimumTrackImage({0, 0, lyingWidth(), v});
    update();
}

void TessaroSlider::setThumbSize(double v) {
    m_thumbSize = v;
    makeThumbImage();
}

void TessaroSlider::setColorThumb(const QColor& c) {
    m_colorThumb = c;
    makeThumbImage();
}

void TessaroSlider::setBorderColorThumb(const QColor& c) {
    m_borderThumb = c;
    makeThumbImage();
}

void TessaroSlider::makeThumbImage() {
    drawThumbImage();
    update();
}

// Kept apart from makeThumbImage() so that paintEvent() can renew the image without asking for
// another paint.
void TessaroSlider::drawThumbImage() {
    m_thumbImage =
        ControlImages::thumb(m_thumbSize, m_colorThumb, m_borderThumb, devicePixelRatioF());
}

void TessaroSlider::makeMinimumTrackImage(const CanvasRect& rect) {
    QImage image = ControlImages::blank(rect.width, rect.height, devicePixelRatioF());
    if (image.isNull()) return;
    {
        // The block ends the painter before the image is moved from.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_minTrack);
        const double radius = rect.height / 2;
        p.drawRoundedRect(QRectF(0, 0, rect.width, rect.height), radius, radius);
    }
    m_minimumTrackImage = std::move(image);
    // Remembered so that a new tint or pixel ratio can redraw the image at the same size.
    m_minimumTrackRect = rect;
}

void TessaroSlider::setMinimumValue(double v) {
    m_min = v;
    m_value = clamped(m_value);
    update();
}

void TessaroSlider::setMaximumValue(double v) {
    m_max = v;
    // Lowering the maximum to 50 turns a value of 80 into 50, and raising it again does not bring
    // 80 back. Set the limits before the value.
    m_value = clamped(m_value);
    update();
}

double TessaroSlider::clamped(double v) const {
    // NaN would pass through std::clamp unchanged, as its comparisons are all false.
    if (!std::isfinite(v)) return m_min;
    // std::clamp requires ordered bounds, so limits that are crossed while being set give the
    // minimum.
    return m_max >= m_min ? std::clamp(v, m_min, m_max) : m_min;
}

void TessaroSlider::setValue(double v) {
    m_value = clamped(v);
    update();
}

void TessaroSlider::setMinimumTrackTintColor(const QColor& c) {
    m_minTrack = c;
    // Qt has no tint over an image: the track image takes the new colour.
    if (!m_minimumTrackImage.isNull()) makeMinimumTrackImage(m_minimumTrackRect);
    update();
}

void TessaroSlider::setMaximumTrackTintColor(const QColor& c) {
    m_maxTrack = c;
    update();
}

void TessaroSlider::setVertical(bool vertical) {
    m_vertical = vertical;
    update();
}

double TessaroSlider::lyingWidth() const { return m_vertical ? height() : width(); }
double TessaroSlider::lyingHeight() const { return m_vertical ? width() : height(); }

CanvasPoint TessaroSlider::lying(QPointF p) const {
    if (!m_vertical) return {p.x(), p.y()};
    // Upright, the track starts at the bottom: in a slider 200 high, y 150 lies 50 along it.
    return {height() - p.y(), p.x()};
}

CanvasRect TessaroSlider::platformTrackRect() const {
    return {2, lyingHeight() / 2 - 2, lyingWidth() - 4, 4};
}

CanvasRect TessaroSlider::trackRect() const {
    return SliderGeometry::trackRect(platformTrackRect(), m_trackWidth, m_rightCut);
}

CanvasRect TessaroSlider::thumbRect() const {
    const CanvasRect t = trackRect();
    const double span = m_max - m_min;
    const double share = span > 0 ? (m_value - m_min) / span : 0;
    // The thumb's travel is the track plus m_rightCut less the thumb: 196, 0 and 28 give 168, so a
    // share of 0.5 adds 84. mouseMoveEvent() inverts this sum and has to follow any change to it.
    const double x = t.x + share * (t.width + m_rightCut - m_thumbSize) +
                     SliderGeometry::thumbOffset(m_min, m_max, m_value);
    return {x, lyingHeight() / 2 - m_thumbSize / 2, m_thumbSize, m_thumbSize};
}

void TessaroSlider::paintEvent(QPaintEvent*) {
    // Images made before the slider reached its screen, or on another one, are made again at
    // this one's pixels.
    if (PixelRatioWatch::outdated(*this, m_thumbImage)) drawThumbImage();
    if (PixelRatioWatch::outdated(*this, m_minimumTrackImage))
        makeMinimumTrackImage(m_minimumTrackRect);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_vertical) {
        // Moving the origin to the bottom before turning makes x run upwards, as lying() assumes.
        p.translate(0, height());
        p.rotate(-90);
    }
    const CanvasRect t = trackRect();
    const CanvasRect thumb = thumbRect();
    const double split = thumb.center().x;
    const bool trackImage = !m_minimumTrackImage.isNull();
    const double radius = trackImage ? t.height / 2 : 0;
    p.setPen(Qt::NoPen);
    p.setBrush(m_maxTrack);
    // The full track goes first, the minimum part covers it up to the thumb's centre, and the
    // thumb lies over both.
    p.drawRoundedRect(QRectF(t.x, t.y, t.width, t.height), radius, radius);
    const QRectF minimum(t.x, t.y, std::max(0.0, split - t.x), t.height);
    if (trackImage) {
        p.drawTiledPixmap(minimum, QPixmap::fromImage(m_minimumTrackImage));
    } else {
        p.setBrush(m_minTrack);
        p.drawRect(minimum);
    }
    if (!m_thumbImage.isNull()) {
        p.drawImage(QPointF(thumb.x, thumb.y), m_thumbImage);
    } else {
        p.setBrush(Qt::white);
        p.setPen(QPen(QColor(0, 0, 0, 60), 1));
        p.drawEllipse(QPointF(thumb.center().x, thumb.center().y), m_thumbSize / 2 - 1,
                      m_thumbSize / 2 - 1);
    }
}

void TessaroSlider::mousePressEvent(QMouseEvent* e) {
    // Closes a grab that is still open, so its touchUp comes before the next touchDown.
    endGrab();
    const CanvasPoint at = lying(e->position());
    const CanvasRect thumb = thumbRect();
    // A thumb from 84 to 112 accepts presses from 74 to 122; the position across the track is not
    // checked.
    if (at.x < thumb.x - 10 || at.x > thumb.maxX() + 10) return;
    // Keeping the distance from the centre stops the thumb jumping to the pointer on the first
    // move.
    m_grab = at.x - thumb.center().x;
    emit touchDown();
}

void TessaroSlider::mouseMoveEvent(QMouseEvent* e) {
    if (!m_grab) return;
    const CanvasRect t = trackRect();
    const double usable = t.width + m_rightCut - m_thumbSize;
    if (!(usable > 0)) return;
    const double centre = lying(e->position()).x - *m_grab;
    // The thumb is drawn up to 4 points past its place on the track, by how far it lies from
    // the middle (thumbRect): the share that draws it at `centre` keeps it under the finger.
    const double share = (centre - t.x - m_thumbSize / 2 + 4) / (usable + 8);
    m_value = clamped(m_min + share * (m_max - m_min));
    update();
    // Sent for each move that gets this far, even if clamping left the value as it was; setValue()
    // sends nothing.
    emit valueChanged();
}

void TessaroSlider::mouseReleaseEvent(QMouseEvent*) { endGrab(); }

void TessaroSlider::endGrab() {
    if (!m_grab) return;
    m_grab.reset();
    emit touchUp();
}

bool TessaroSlider::event(QEvent* e) {
    // Ends the drag on the events ReleaseLost picks out, then still hands them to QWidget.
    if (ReleaseLost::by(*e)) endGrab();
    return QWidget::event(e);
}

}  // namespace Plendra
