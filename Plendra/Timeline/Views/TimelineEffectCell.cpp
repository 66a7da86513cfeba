/*
 * Shows one layer as a bar on a slider that spans the whole day, and keeps the slice seen in the
 * container in step with the shared time window. A window change arrives through Relay and either
 * rescales the slider or just shifts it; both paths end in updateArrowAlphas(), which fades in an
 * arrow as the bar leaves that side. Drags and arrow clicks go out through the delegate, a double
 * tap also as a signal. Slider values are hundredths of a second and window times milliseconds,
 * hence the factors of 10.
 */
#include "Timeline/Views/TimelineEffectCell.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <algorithm>

#include "Controls/Views/TessaroGradientView.h"
#include "Controls/Views/TessaroRangerSlider.h"
#include "Presentation/Views/ElidedLabel.h"

namespace Plendra {

// Held by the window weakly: the cell's destruction takes it off the list.
struct TimelineEffectCell::Relay : TessaroTimeWindowDelegate {
    // The cell owns the relay and releases it first in its destructor, so the pointer is used
    // without a null check.
    TimelineEffectCell* cell;
    explicit Relay(TimelineEffectCell* c) : cell(c) {}
    void windowResized() override { cell->resizeSliderToWindow(); }
    void windowMoved() override { cell->positionSliderInWindow(); }
    void rangeChanged(int64_t r) override { cell->rangeChanged(r); }
};

namespace {
// The effect is created once per widget and then reused. At zero the widget is hidden as well,
// because a fully transparent button would still take clicks.
void setAlpha(QWidget* w, double alpha) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(w);
        w->setGraphicsEffect(effect);
    }
    effect->setOpacity(alpha);
    w->setVisible(alpha > 0);
}
}  // namespace

TimelineEffectCell::TimelineEffectCell(TessaroTimeWindow& window, TimeViewModel& clock,
                                       TimelineEffectCellDelegate& cellDelegate, QWidget* parent)
    : QWidget(parent), delegate(cellDelegate), m_window(window) {
    setFixedHeight(56);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* info = new QWidget(this);
    info->setFixedWidth(160);
    gradientView = new TessaroGradientView(info);
    gradientView->setGeometry(0, 48, 160, 8);
    effectImageView = new QLabel(info);
    effectImageView->setGeometry(4, 8, 32, 32);
    nameEffectLabel = new ElidedLabel(info);
    nameEffectLabel->setObjectName(QStringLiteral("nameEffectLabel"));
    nameEffectLabel->setGeometry(40, 8, 116, 32);
    nameEffectLabel->installEventFilter(this);
    gradientView->installEventFilter(this);
    layout->addWidget(info);

    sliderContainerView = new QWidget(this);
    sliderContainerView->setObjectName(QStringLiteral("sliderContainerView"));
    layout->addWidget(sliderContainerView, 1);
    slider = new TessaroRangerSlider(clock, sliderContainerView);
    slider->setMinimumValue(0);
    slider->setMaximumValue(8'640'000);
    leftArrowButton = new QToolButton(sliderContainerView);
    leftArrowButton->setText(QStringLiteral("<"));
    rightArrowButton = new QToolButton(sliderContainerView);
    rightArrowButton->setText(QStringLiteral(">"));

    connect(slider, &TessaroRangerSlider::valueChanged, this,
            &TimelineEffectCell::sliderValuesChanged);
    connect(slider, &TessaroRangerSlider::touchUpInside, this, &TimelineEffectCell::sliderTouchEnd);
    connect(slider, &TessaroRangerSlider::touchDown, this, &TimelineEffectCell::sliderTouchDown);
    connect(leftArrowButton, &QToolButton::clicked, this, &TimelineEffectCell::leftArrowAction);
    connect(rightArrowButton, &QToolButton::clicked, this, &TimelineEffectCell::rightArrowAction);
    // Comes last, since a window callback touches the slider, its container and both arrows.
    registerWithTimeWindow();
}

void TimelineEffectCell::registerWithTimeWindow() {
    m_relay = std::make_shared<Relay>(this);
    m_window.addDelegate(m_relay);
}

void TimelineEffectCell::sliderValuesChanged() {
    delegate.effectCellValuesChanged(*this, slider->lowerValue(), slider->upperValue());
    // A drag moves the bar without any window change, so the arrows are refreshed here too.
    updateArrowAlphas();
}

void TimelineEffectCell::sliderTouchEnd() { delegate.effectCellTouchEnded(*this); }

void TimelineEffectCell::sliderTouchDown() { delegate.effectCellTouchDown(tag); }

// A bar from 500 to 1500 asks for 5,000 to 15,000 ms. Going through the delegate lets the screen
// move its play head along with the window.
void TimelineEffectCell::leftArrowAction() {
    delegate.showTimeRange(10 * slider->lowerValue(), 10 * slider->upperValue());
}

void TimelineEffectCell::rightArrowAction() { leftArrowAction(); }

void TimelineEffectCell::doubleTapOnLabel() {
    showLayerSpan();
    emit doubleTapped(tag);
}

// Expires the window's weak reference before the child widgets are destroyed.
TimelineEffectCell::~TimelineEffectCell() { m_relay.reset(); }

void TimelineEffectCell::setSelected(bool selected) {
    m_selected = selected;
    slider->setHighlight(selected);
}

void TimelineEffectCell::applyRange() {
    if (range == -1) {
        slider->setMoveByRange(false);
        return;
    }
    slider->setMoveByRange(true);
    slider->setRange(range / 10);
}

// Skips rows with snapping off: applyRange() would otherwise switch it on for them.
void TimelineEffectCell::rangeChanged(qint64 r) {
    if (!slider->model().isMoveByRange) return;
    range = r;
    applyRange();
}

void TimelineEffectCell::showLayerSpan() {
    m_window.setWindow(10 * slider->lowerValue(), 10 * slider->upperValue());
}

// The track excludes one thumb width at either end, so the day maps onto the logical width less
// two thumbs.
double TimelineEffectCell::pointsPerMilli() const {
    const double t = slider->model().thumbWidth;
    return (slider->model().width - 2 * t) / dayMillis;
}

void TimelineEffectCell::resizeSliderToWindow() {
    const double d = double(m_window.endMillis - m_window.startMillis);
    const double w = sliderContainerView->width();
    slider->setGeometry(0, 0, int(w), sliderContainerView->height());
    // Chosen so that pointsPerMilli() comes out as w / d: a container of 864 points showing one
    // hour needs a track of 864 * 24 = 20,736 points plus the two thumbs. An empty window would
    // divide by zero, so the former width stays.
    if (d > 0) slider->setLogicalWidth(w * dayMillis / d + 2 * slider->model().thumbWidth);
    positionSliderInWindow();
}

void TimelineEffectCell::positionSliderInWindow() {
    // The container's left edge shows the window's start.
    slider->setVisibleOffset(slider->model().thumbWidth +
                             double(m_window.startMillis) * pointsPerMilli());
    leftArrowButton->setGeometry(0, (height() - 24) / 2, 20, 24);
    rightArrowButton->setGeometry(sliderContainerView->width() - 20, (height() - 24) / 2, 20, 24);
    updateArrowAlphas();
}

void TimelineEffectCell::updateArrowAlphas() {
    const auto& m = slider->model();
    const double offset = m.thumbWidth + double(m_window.startMillis) * pointsPerMilli();
    // Keeps the divisions by t defined while the thumb has no width.
    const double t = m.thumbWidth > 0 ? m.thumbWidth : 1;
    updateLeftArrowAlpha(offset, t);
    updateRightArrowAlpha(offset, t);
}

void TimelineEffectCell::updateLeftArrowAlpha(double offset, double t) {
    // The bar's right end, from the container's left edge.
    const double barEnd = slider->model().upperThumbFrame().maxX() - offset;
    // Fades in over the last thumb width: with t = 20, a bar end 5 points inside gives 0.75, and
    // one 20 or more inside gives 0.
    m_leftAlpha = barEnd <= 0 ? 1 : std::clamp((t - barEnd) / t, 0.0, 1.0);
    setAlpha(leftArrowButton, m_leftAlpha);
}

void TimelineEffectCell::updateRightArrowAlpha(double offset, double t) {
    m_rightAlpha = 0;
    // The arrow stays at 0 unless the bar starts after the window's end. With w = 800 and t = 20,
    // a thumb starting at 790 gives 0.5.
    if (m_window.endMillis < 10 * slider->lowerValue()) {
        const double barStart = slider->model().lowerThumbFrame().x - offset;
        const double w = sliderContainerView->width();
        m_rightAlpha = barStart >= w ? 1 : std::clamp(1 - (w - barStart) / t, 0.0, 1.0);
    }
    setAlpha(rightArrowButton, m_rightAlpha);
}

void TimelineEffectCell::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The slider is in no layout, so its geometry has to be set by hand on every resize.
    resizeSliderToWindow();
}

bool TimelineEffectCell::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick &&
        (watched == nameEffectLabel || watched == gradientView)) {
        doubleTapOnLabel();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace Plendra
