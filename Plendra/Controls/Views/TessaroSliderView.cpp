/*
 * Stacks a slider, a capsule bar and a value bubble, and lays them out in lying-down coordinates
 * that onScreen turns into widget coordinates. A user's move arrives as the inner slider's
 * valueChanged, which refreshes the bubble text and the stored value, tells the delegate and then
 * moves the bubble. The setters keep their own copy of each property and pass it on to the slider.
 * Layout has an order: the slider frame comes first, because the bar and the bubble are placed
 * from it.
 */
#include "Controls/Views/TessaroSliderView.h"

#include <QLabel>

#include "Controls/SliderGeometry.h"
#include "Controls/Views/SliderValueView.h"
#include "Controls/Views/TessaroSlider.h"

namespace Plendra {

TessaroSliderView::TessaroSliderView(QWidget* parent, QSize size)
    : QWidget(parent),
      m_slider(new TessaroSlider(this)),
      m_bar(new QWidget(this)),
      m_bubble(new SliderValueView(this)) {
    resize(size);
    m_bar->setObjectName(QStringLiteral("sliderBackgroundBar"));
    m_bar->setAttribute(Qt::WA_StyledBackground);
    // The bar is created after the slider and would cover it, so it goes to the bottom of the
    // stack.
    m_bar->lower();
    // The inner slider starts on the view's range (0 to 100), not its own.
    m_slider->setMinimumValue(m_minValue);
    m_slider->setMaximumValue(m_maxValue);
    connect(m_slider, &TessaroSlider::valueChanged, this,
            &TessaroSliderView::handleSliderValueChange);
    connect(m_slider, &TessaroSlider::touchDown, this, [this] {
        if (m_showValueLabel) {
            m_bubble->show();
            m_bubble->raise();
        }
    });
    // Hiding doesn't depend on m_showValueLabel, so a bubble already up still goes when the label
    // is switched off during a touch.
    connect(m_slider, &TessaroSlider::touchUp, m_bubble, &QWidget::hide);
    // A widget not yet shown gets its resize event only when shown, so the first layout is run
    // here.
    setUpSlider();
}

// Turned, lying x runs up from the bottom edge. In a view 204 high, x 10, y 5, width 50, height 20
// becomes left 5, top 204 - 10 - 50 = 144, width 20, height 50.
QRect TessaroSliderView::onScreen(const CanvasRect& r) const {
    if (!m_turned) return QRectF(r.x, r.y, r.width, r.height).toRect();
    return QRectF(r.y, height() - r.x - r.width, r.height, r.width).toRect();
}

QPoint TessaroSliderView::onScreen(CanvasPoint c) const {
    if (!m_turned) return QPointF(c.x, c.y).toPoint();
    return QPointF(c.y, height() - c.x).toPoint();
}

// Once turned, a view 44 wide and 204 high is laid out as 204 by 44, so the geometry helpers see
// just the lying-down case.
void TessaroSliderView::setUpSlider() {
    const double w = m_turned ? height() : width();
    const double h = m_turned ? width() : height();
    m_sliderFrame = SliderGeometry::sliderFrame(w, h);
    m_slider->setGeometry(onScreen(m_sliderFrame));
    m_bubble->setBubbleSize(m_sliderFrame.width / 3, m_sliderFrame.height / 2);
    layoutBackgroundBar();
    const CanvasPoint c = m_sliderFrame.center();
    m_bubble->move(onScreen(c) - QPoint(m_bubble->width() / 2, m_bubble->height() / 2));
}

void TessaroSliderView::layoutBackgroundBar() {
    m_barFrame = SliderGeometry::backgroundBar(m_sliderFrame, m_rightCut, m_trackWidth);
    m_bar->setGeometry(onScreen(m_barFrame));
    // The lying height is the bar's thickness in both directions, so half of it rounds the ends
    // even when turned.
    const int radius = int(m_barFrame.height / 2);
    // Until setColorMaxTrack is called the style names no background, although m_maxTrack already
    // holds a default.
    m_bar->setStyleSheet(m_maxTrack.isValid() && m_barColoured
                             ? QStringLiteral("background: %1; border-radius: %2px;")
                                   .arg(m_maxTrack.name(QColor::HexArgb))
                                   .arg(radius)
                             : QStringLiteral("border-radius: %1px;").arg(radius));
}

void TessaroSliderView::resizeEvent(QResizeEvent*) { setUpSlider(); }

void TessaroSliderView::setHorizontalWidthOffset(double v) {
    m_rightCut = v;
    layoutBackgroundBar();
    m_slider->setHorizontalWidthOffset(v);
    update();
}

void TessaroSliderView::setValue(double v) {
    m_slider->setValue(v);
    // Read back from the slider, so both agree if it doesn't take v as given.
    m_value = m_slider->value();
}

void TessaroSliderView::setIsVertical(bool v) {
    m_vertical = v;
    // m_turned, not m_vertical, decides the layout: m_vertical starts true with nothing turned. It
    // must be set before setUpSlider reads it.
    if (!v || m_turned) return;
    m_turned = true;
    m_slider->setVertical(true);
    setUpSlider();
}

void TessaroSliderView::setTrackWidth(double v) {
    m_trackWidth = v;
    m_slider->setTrackWidth(v);
    layoutBackgroundBar();
}

void TessaroSliderView::setThumbSize(double v) {
    m_thumbSize = v;
    m_slider->setThumbSize(v);
}

void TessaroSliderView::setColorThumb(const QColor& c) {
    m_colorThumb = c;
    m_slider->setColorThumb(c);
}

void TessaroSliderView::setBorderColorThumb(const QColor& c) {
    m_borderThumb = c;
    m_slider->setBorderColorThumb(c);
}

void TessaroSliderView::setColorMinTrack(const QColor& c) {
    m_minTrack = c;
    m_slider->setMinimumTrackTintColor(c);
}

void TessaroSliderView::setColorMaxTrack(const QColor& c) {
    m_maxTrack = c;
    // Set before the bar is laid out, or this first colour would be left out of its style.
    m_barColoured = true;
    m_slider->setMaximumTrackTintColor(c);
    layoutBackgroundBar();
}

void TessaroSliderView::setMaxValue(double v) {
    m_maxValue = v;
    m_slider->setMaximumValue(v);
}

void TessaroSliderView::setMinValue(double v) {
    m_minValue = v;
    m_slider->setMinimumValue(v);
}

void TessaroSliderView::handleSliderValueChange() {
    const double v = m_slider->value();
    m_bubble->valueLabel()->setText(QString::fromStdString(SliderGeometry::bubbleText(v)));
    // Stored before the delegate is told, since the delegate reads value() from this view.
    m_value = v;
    if (delegate) delegate->sliderViewDidChangeValue(this);
    const CanvasPoint c = SliderGeometry::bubbleCentre(m_sliderFrame, v);
    // Only the bubble's centre is turned, not its size; half the size is taken off to get its top
    // left corner.
    m_bubble->move(onScreen(c) - QPoint(m_bubble->width() / 2, m_bubble->height() / 2));
}

}  // namespace Plendra
