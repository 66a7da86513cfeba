/*
 * Lays a widget over the visible slice of a logical frame and turns mouse positions back into the
 * slider's logical points. setFrame records the logical x of the widget's left edge, and both
 * painting and input depend on it. With a gesture delegate set, a left press ends either as one
 * handleTouch or as a pan that goes through Began, Changed and Ended.
 */
#include "Controls/Views/TessaroRangeSliderPartView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "Controls/Views/TessaroRangerSlider.h"
#include "Presentation/Views/ReleaseLost.h"

namespace Plendra {

namespace {
// Points a part's slice reaches beyond the shown width, for the borders and rounded ends.
constexpr double kSliceMargin = 50;
}  // namespace

TessaroRangeSliderPartView::TessaroRangeSliderPartView(QWidget* parent) : QWidget(parent) {}

void TessaroRangeSliderPartView::setFrame(const CanvasRect& frame, double visibleLeft,
                                          double visibleWidth) {
    m_frame = frame;
    // A frame from 0 to 100000 shown from 2000 over 400 points is cut to 1950 up to 2450, a widget
    // 500 wide at x -50.
    const double left = std::max(frame.x, visibleLeft - kSliceMargin);
    const double right = std::min(frame.maxX(), visibleLeft + visibleWidth + kSliceMargin);
    m_sliceLeft = left;
    // The negated comparisons also send a NaN edge or height here, where the widget shrinks to
    // nothing.
    if (!(right > left) || !(frame.height > 0)) {
        setGeometry(0, 0, 0, 0);
        update();
        return;
    }
    const int x = int(std::floor(left - visibleLeft));
    setGeometry(x, int(std::floor(frame.y)), int(std::ceil(right - left)),
                int(std::ceil(frame.height)));
    // Flooring may move the widget left of the slice, so the true edge is stored: a frame at 10.6
    // shown from 0 gets a widget at 10, and paintEvent shifts the drawing by the missing 0.6.
    m_sliceLeft = visibleLeft + x;
    update();
}

void TessaroRangeSliderPartView::setFill(const QColor& colour, double cornerRadius) {
    m_fill = colour;
    m_radius = cornerRadius;
    update();
}

void TessaroRangeSliderPartView::draw(QPainter& p) {
    if (!m_fill.isValid()) return;
    p.setPen(Qt::NoPen);
    p.setBrush(m_fill);
    p.drawRoundedRect(QRectF(0, 0, m_frame.width, m_frame.height), m_radius, m_radius);
}

void TessaroRangeSliderPartView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(m_frame.x - m_sliceLeft, m_frame.y - std::floor(m_frame.y));
    draw(p);
}

void TessaroRangeSliderPartView::pan(TessaroRangerSliderGestureDelegate::Pan::State state,
                                     QPointF at) {
    if (!gestureDelegate) return;
    gestureDelegate->handlePan({state, inSlider(at)});
}

CanvasPoint TessaroRangeSliderPartView::inSlider(QPointF at) const {
    return {m_sliceLeft + at.x(), std::floor(m_frame.y) + at.y()};
}

// A press tells the slider at once; it becomes a drag only once the pointer has moved past
// the drag distance, and a release before that is a tap, which only selects.
void TessaroRangeSliderPartView::mousePressEvent(QMouseEvent* e) {
    if (!gestureDelegate) return QWidget::mousePressEvent(e);
    // Another button, also one pressed during a drag, is no touch.
    if (e->button() != Qt::LeftButton) return;
    m_pressed = true;
    m_panning = false;
    m_pressAt = e->position();
    if (rangeSlider) emit rangeSlider->touchDown();
}

void TessaroRangeSliderPartView::mouseMoveEvent(QMouseEvent* e) {
    if (!m_pressed || !gestureDelegate) return QWidget::mouseMoveEvent(e);
    if (!m_panning) {
        // Manhattan length adds both axes, so 6 across and 4 down count as 10.
        if ((e->position() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
            return;
        m_panning = true;
        // The delegate may delete this part while handling the pan; the guarded pointer tells
        // whether members can still be touched.
        QPointer<TessaroRangeSliderPartView> self(this);
        // Began carries the press point, so the distance covered before the threshold still counts
        // in the Changed that follows.
        pan(TessaroRangerSliderGestureDelegate::Pan::State::Began, m_pressAt);
        if (!self) return;
    }
    // Stored before the call, since releaseLost ends the drag at this point if no release comes.
    m_lastAt = e->position();
    pan(TessaroRangerSliderGestureDelegate::Pan::State::Changed, e->position());
}

void TessaroRangeSliderPartView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton && gestureDelegate) return;
    if (!m_pressed) return QWidget::mouseReleaseEvent(e);
    // The flags are cleared before the delegate is called, so a part hidden in that call does not
    // end the same drag twice.
    m_pressed = false;
    if (!gestureDelegate) return;
    if (!m_panning) {
        gestureDelegate->handleTouch(inSlider(m_pressAt));
        return;
    }
    m_panning = false;
    QPointer<TessaroRangeSliderPartView> self(this);
    // The release point goes out as a Changed first, so a delegate that follows only Changed still
    // gets the final position.
    pan(TessaroRangerSliderGestureDelegate::Pan::State::Changed, e->position());
    if (self) pan(TessaroRangerSliderGestureDelegate::Pan::State::Ended, e->position());
}

void TessaroRangeSliderPartView::releaseLost() {
    if (!m_pressed) return;
    m_pressed = false;
    // A press that never became a drag is dropped here and does not count as a tap.
    if (!gestureDelegate || !m_panning) return;
    m_panning = false;
    pan(TessaroRangerSliderGestureDelegate::Pan::State::Ended, m_lastAt);
}

bool TessaroRangeSliderPartView::event(QEvent* e) {
    if (ReleaseLost::by(*e)) releaseLost();
    return QWidget::event(e);
}

}  // namespace Plendra
