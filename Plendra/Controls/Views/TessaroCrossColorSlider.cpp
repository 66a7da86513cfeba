#include "Controls/Views/TessaroCrossColorSlider.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include "HardwareLink/Views/AreaColorDot.h"
#include "Store/ColorMixingViewModel.h"

namespace Plendra {

namespace {
QRectF qt(const CanvasRect& r) { return {r.x, r.y, r.width, r.height}; }
CanvasPoint at(QMouseEvent* e) { return {e->position().x(), e->position().y()}; }
}  // namespace

TessaroCrossColorSlider::TessaroCrossColorSlider(ColorMixingViewModel& model, QWidget* parent)
    : QWidget(parent), m_model(model, [this](const ColorMix& mix) {
          update();
          if (delegate) delegate->crossColorSliderDidChange(mix);
      }) {
    m_model.layout(width(), height());
}

void TessaroCrossColorSlider::setTrackWidth(double v) {
    m_model.trackWidth = v;
    update();
}

void TessaroCrossColorSlider::setThumbSize(double v) {
    m_model.thumbSize = v;
    update();
}

void TessaroCrossColorSlider::setColorMix(const ColorMix& mix) {
    m_model.setColorMix(mix);
    update();
}

QRect TessaroCrossColorSlider::thumbGeometry() const { return qt(m_model.thumb()).toRect(); }

void TessaroCrossColorSlider::resizeEvent(QResizeEvent*) {
    m_model.layout(width(), height());
    update();
}

void TessaroCrossColorSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = m_model.trackWidth;
    const CanvasRect hue = m_model.hueBar();
    QLinearGradient hues(0, hue.y, 0, hue.maxY());
    const auto hueColours = m_model.hueGradient();
    for (size_t i = 0; i < hueColours.size(); ++i)
        hues.setColorAt(double(i) / 8.0, AreaColorDot::toQColor(hueColours[i]));
    p.setPen(Qt::NoPen);
    p.setBrush(hues);
    p.drawRoundedRect(qt(hue), w / 2, w / 2);
    const CanvasRect shade = m_model.shadeBar();
    QLinearGradient shades(shade.x, 0, shade.maxX(), 0);
    const auto shadeColours = m_model.shadeGradient();
    for (size_t i = 0; i < shadeColours.size(); ++i)
        shades.setColorAt(double(i) / 2.0, AreaColorDot::toQColor(shadeColours[i]));
    p.setBrush(shades);
    p.setPen(QPen(QColor::fromRgbF(0.2f, 0.2f, 0.2f), 2));
    p.drawRoundedRect(qt(shade), w / 2, w / 2);
    const CanvasRect thumb = m_model.thumb();
    p.setBrush(AreaColorDot::toQColor(m_model.thumbColor()));
    p.setPen(QPen(Qt::white, 4));
    p.drawEllipse(qt(thumb).adjusted(2, 2, -2, -2));
}

void TessaroCrossColorSlider::mousePressEvent(QMouseEvent* e) { m_model.touchBegan(at(e)); }

void TessaroCrossColorSlider::mouseMoveEvent(QMouseEvent* e) {
    m_model.touchMoved(at(e));
    update();
}

void TessaroCrossColorSlider::mouseReleaseEvent(QMouseEvent* e) {
    // The release closing a double click is no tap of its own.
    if (m_doubleClicked) {
        m_doubleClicked = false;
        m_model.lastPosition.reset();
        m_model.isThumbTouched = m_model.isSaturationSliderTouched = false;
        return;
    }
    m_model.touchEnded(at(e));
    update();
}

void TessaroCrossColorSlider::mouseDoubleClickEvent(QMouseEvent* e) {
    if (!m_model.thumb().contains(at(e))) return;
    m_doubleClicked = true;
    m_model.doubleTap();
    update();
}

}  // namespace Plendra
