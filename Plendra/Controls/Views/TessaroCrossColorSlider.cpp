/*
 * Draws two crossing gradient bars with a thumb and hands mouse positions to the model, which
 * keeps the bar and thumb rectangles and the touch state. The model answers through two callbacks
 * given at construction: one repaints and tells the delegate of the new mix, the other rebuilds
 * both gradients. The gradients are cached here and only read at paint, so a change of bar size or
 * colours shows once the draw methods have run again.
 */
#include "Controls/Views/TessaroCrossColorSlider.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include "HardwareLink/Views/AreaColorDot.h"
#include "Presentation/Views/ReleaseLost.h"
#include "Store/ColorMixingViewModel.h"

namespace Plendra {

namespace {
QRectF qt(const CanvasRect& r) { return {r.x, r.y, r.width, r.height}; }
CanvasPoint at(QMouseEvent* e) { return {e->position().x(), e->position().y()}; }
}  // namespace

// Both callbacks capture this, and the gradients are declared after m_model, so the model must not
// call back while it is itself being constructed.
TessaroCrossColorSlider::TessaroCrossColorSlider(ColorMixingViewModel& model, QWidget* parent)
    : QWidget(parent),
      m_model(
          model,
          [this](const ColorMix& mix) {
              update();
              if (delegate) delegate->crossColorSliderDidChange(mix);
          },
          [this] {
              drawHueGradient();
              drawSaturationGradient();
          }) {
    layoutHueBar();
    layoutSaturationBar();
    setUpThumb();
}

void TessaroCrossColorSlider::layoutHueBar() {
    m_model.layoutHueBar(width(), height());
    drawHueGradient();
}

void TessaroCrossColorSlider::layoutSaturationBar() {
    m_model.layoutSaturationBar(width(), height());
    drawSaturationGradient();
}

void TessaroCrossColorSlider::setUpThumb() {
    m_model.setUpThumb(width());
    update();
}

void TessaroCrossColorSlider::drawHueGradient() {
    m_hueGradient = QLinearGradient(0, 0, 0, m_model.hueBar().height);
    const auto colours = m_model.hueGradientColors();
    for (size_t i = 0; i < colours.size(); ++i)
        m_hueGradient.setColorAt(double(i) / double(colours.size() - 1),
                                 AreaColorDot::toQColor(colours[i]));
    update();
}

void TessaroCrossColorSlider::drawSaturationGradient() {
    m_saturationGradient = QLinearGradient(0, 0, m_model.shadeBar().width, 0);
    const auto colours = m_model.shadeGradientColors();
    // Stops are spread evenly from 0 to 1: three colours land at 0, 0.5 and 1.
    for (size_t i = 0; i < colours.size(); ++i)
        m_saturationGradient.setColorAt(double(i) / double(colours.size() - 1),
                                        AreaColorDot::toQColor(colours[i]));
    update();
}

void TessaroCrossColorSlider::doubleTapActionWithSender(QObject*) {
    // Qt sends one more release after a double click; the flag stays set until that release clears
    // it.
    m_doubleClicked = true;
    m_model.doubleTap();
    update();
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
    layoutSaturationBar();
    layoutHueBar();
    setUpThumb();
}

void TessaroCrossColorSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = m_model.trackWidth;
    // A gradient lies in its bar's coordinates, as a layer in its view.
    const auto drawBar = [&](const CanvasRect& bar, const QLinearGradient& g, const QPen& pen) {
        p.save();
        p.translate(bar.x, bar.y);
        p.setBrush(g);
        p.setPen(pen);
        // Half the track width as radius gives a bar of that thickness fully round ends.
        p.drawRoundedRect(QRectF(0, 0, bar.width, bar.height), w / 2, w / 2);
        p.restore();
    };
    drawBar(m_model.hueBar(), m_hueGradient, Qt::NoPen);
    // Painted after the hue bar, so the shade bar covers it where they cross; the thumb then
    // covers both.
    drawBar(m_model.shadeBar(), m_saturationGradient, QPen(QColor::fromRgbF(0.2f, 0.2f, 0.2f), 2));
    const CanvasRect thumb = m_model.thumb();
    p.setBrush(AreaColorDot::toQColor(m_model.thumbColor()));
    p.setPen(QPen(Qt::white, 4));
    // A 4 wide pen reaches 2 beyond its outline, so the inset keeps the white ring inside the
    // thumb's rectangle: a 30 wide thumb gets a 26 wide ellipse.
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
        letGo();
        return;
    }
    m_model.touchEnded(at(e));
    update();
}

// Clears the touch state directly instead of through touchEnded, so no last position is handed to
// the model.
void TessaroCrossColorSlider::letGo() {
    m_model.lastPosition.reset();
    m_model.isThumbTouched = m_model.isSaturationSliderTouched = false;
}

bool TessaroCrossColorSlider::event(QEvent* e) {
    // A drag whose release will not come ends where it was.
    if (ReleaseLost::by(*e)) letGo();
    return QWidget::event(e);
}

void TessaroCrossColorSlider::mouseDoubleClickEvent(QMouseEvent* e) {
    // Off the thumb the flag stays unset, and the release that follows goes to touchEnded as
    // usual.
    if (!m_model.thumb().contains(at(e))) return;
    doubleTapActionWithSender(this);
}

}  // namespace Plendra
