/*
 * Maps a position along the slider to a value, and the value to a colour. A press or drag sets
 * m_value through valueAt and emits valueChanged, which is connected to colorForValue: that
 * recolours the thumb and tells the delegate. setValue emits nothing, so a value set by code moves
 * the thumb but keeps its colour. The geometry is worked out for a slider lying down; once
 * m_turned is set, paintEvent turns the painter and valueAt turns the point.
 */
#include "Controls/Views/TessaroColorSlider.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "Controls/ColorSliderScale.h"
#include "Controls/Views/ControlImages.h"
#include "HardwareLink/Views/AreaColorDot.h"
#include "Presentation/Views/PixelRatioWatch.h"

namespace Plendra {

TessaroColorSlider::TessaroColorSlider(QWidget* parent) : QWidget(parent) {
    makeHueTrack();
    connect(this, &TessaroColorSlider::valueChanged, this, &TessaroColorSlider::colorForValue);
    m_min = ColorSliderScale::minimum;
    m_max = ColorSliderScale::maximum;
    // m_value starts at 0, below the range, and is brought up to the minimum.
    m_value = std::clamp(m_value, m_min, m_max);
}

void TessaroColorSlider::setIsVertical(bool v) {
    m_vertical = v;
    // m_turned, not m_vertical, steers the geometry: m_vertical starts true while the slider still
    // lies flat. The track is remade because its length is now the height.
    if (v && !m_turned) {
        m_turned = true;
        makeHueTrack();
    }
    update();
}

void TessaroColorSlider::setTrackWidth(double v) {
    m_trackWidth = v;
    update();
}

void TessaroColorSlider::setThumbSize(double v) {
    m_thumbSize = v;
    makeColorThumb(m_color);
}

void TessaroColorSlider::setColor(const QColor& c) {
    m_color = c;
    makeColorThumb(c);
}

void TessaroColorSlider::setValue(double v) {
    // Infinity and NaN both go to the minimum, while 400 in a range of 30 to 390 gives 390.
    m_value = std::isfinite(v) ? std::clamp(v, m_min, m_max) : m_min;
    update();
}

double TessaroColorSlider::length() const { return m_turned ? height() : width(); }
double TessaroColorSlider::across() const { return m_turned ? width() : height(); }

CanvasRect TessaroColorSlider::platformTrackRect() const {
    return {2, across() / 2 - 2, length() - 4, 4};
}

CanvasRect TessaroColorSlider::trackRect() const {
    const CanvasRect r = platformTrackRect();
    // Keeps the centre line: with 40 across, the platform track starts at 18 and a track 10 wide
    // at 15.
    return {r.x, r.y + r.height / 2 - m_trackWidth / 2, r.width, m_trackWidth};
}

void TessaroColorSlider::makeHueTrack() {
    drawHueTrack();
    update();
}

void TessaroColorSlider::drawHueTrack() {
    // Qt gives the slider its length after it is made: the track follows it.
    const double l = length() - 4;
    QImage image = ControlImages::blank(l, m_trackWidth, devicePixelRatioF());
    if (image.isNull()) return;
    QLinearGradient g(0, 0, l, 0);
    const QColor stops[] = {
        QColor::fromRgbF(1, 0.5f, 0),    Qt::yellow,  Qt::green, Qt::cyan, Qt::blue,
        QColor::fromRgbF(0.5f, 0, 0.5f), Qt::magenta, Qt::red,   Qt::white};
    for (int i = 0; i < 9; ++i) g.setColorAt(i / 8.0, stops[i]);
    {
        // The painter has to be finished before the image is moved out, hence the block.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(0, 0, l, m_trackWidth), m_trackWidth / 2, m_trackWidth / 2);
    }
    m_trackImage = std::move(image);
}

void TessaroColorSlider::makeColorThumb(const QColor& c) {
    m_thumbImage = ControlImages::thumb(m_thumbSize, c, Qt::white, devicePixelRatioF());
    update();
}

void TessaroColorSlider::colorForValue() {
    m_color = AreaColorDot::toQColor(ColorSliderScale::colorForValue(m_value));
    makeColorThumb(m_color);
    // Told last, so that color() already gives the new colour.
    if (delegate) delegate->colorSliderDidChangeColor(m_color);
}

double TessaroColorSlider::valueAt(QPointF p) const {
    const double along = m_turned ? height() - p.y() : p.x();
    const double usable = length() - m_thumbSize;
    // The thumb's centre stays half a thumb inside either end. With length 220 and thumb 20, a
    // press at 110 gives (110 - 10) / 200 = 0.5, which is 210 in a range of 30 to 390.
    const double share = usable > 0 ? (along - m_thumbSize / 2) / usable : 0;
    return m_min + std::clamp(share, 0.0, 1.0) * (m_max - m_min);
}

void TessaroColorSlider::resizeEvent(QResizeEvent*) { makeHueTrack(); }

void TessaroColorSlider::mousePressEvent(QMouseEvent* e) {
    m_value = valueAt(e->position());
    update();
    emit valueChanged();
}

void TessaroColorSlider::mouseMoveEvent(QMouseEvent* e) {
    m_value = valueAt(e->position());
    update();
    emit valueChanged();
}

// Calls drawHueTrack rather than makeHueTrack, whose update() would ask for another paint from
// inside this one.
void TessaroColorSlider::paintEvent(QPaintEvent*) {
    // Images made before the slider reached its screen, or on another one, are made again at
    // this one's pixels.
    if (PixelRatioWatch::outdated(*this, m_trackImage)) drawHueTrack();
    if (PixelRatioWatch::outdated(*this, m_thumbImage))
        m_thumbImage = ControlImages::thumb(m_thumbSize, m_color, Qt::white, devicePixelRatioF());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_turned) {
        // Puts the start at the bottom left with x running upwards, to match height() - p.y() in
        // valueAt.
        p.translate(0, height());
        p.rotate(-90);
    }
    const CanvasRect t = trackRect();
    // One image for the minimum and the maximum track.
    if (!m_trackImage.isNull())
        p.drawTiledPixmap(QRectF(t.x, t.y, t.width, t.height), QPixmap::fromImage(m_trackImage));
    const double len = length();
    const double share = m_max > m_min ? (m_value - m_min) / (m_max - m_min) : 0;
    // The reverse of valueAt: 210 at length 220 comes back to 110.
    const QPointF c(m_thumbSize / 2 + share * (len - m_thumbSize), across() / 2);
    if (!m_thumbImage.isNull()) {
        p.drawImage(c - QPointF(m_thumbSize / 2, m_thumbSize / 2), m_thumbImage);
    } else {
        p.setBrush(Qt::white);
        p.setPen(QPen(QColor(0, 0, 0, 60), 1));
        p.drawEllipse(c, m_thumbSize / 2 - 1, m_thumbSize / 2 - 1);
    }
}

}  // namespace Plendra
