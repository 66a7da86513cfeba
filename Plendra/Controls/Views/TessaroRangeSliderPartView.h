#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include "Controls/Views/TessaroRangerSliderGestureDelegate.h"
#include "Ground/CanvasGeometry.h"

namespace Plendra {

class TessaroRangerSlider;

// A part of a range slider (its track, selected track or a thumb) at a frame of the slider's
// logical width, which may exceed what a widget can be: the widget covers the frame's slice
// the slider shows, and paints and takes touches in the frame's own points. A part with a
// gesture delegate hands it its drags; the plain part fills its frame with a rounded colour.
class TessaroRangeSliderPartView : public QWidget {
    Q_OBJECT
public:
    explicit TessaroRangeSliderPartView(QWidget* parent = nullptr);

    QPointer<TessaroRangerSlider> rangeSlider;
    TessaroRangerSliderGestureDelegate* gestureDelegate = nullptr;

    // The frame in the slider's logical points, shown from logical x `visibleLeft` over
    // `visibleWidth` points.
    void setFrame(const CanvasRect& frame, double visibleLeft, double visibleWidth);
    const CanvasRect& frame() const { return m_frame; }
    void setFill(const QColor& colour, double cornerRadius);
    QColor fill() const { return m_fill; }

protected:
    // Paints in the frame's own points (0, 0 is its top left).
    virtual void draw(QPainter& p);
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    bool event(QEvent*) override;
    // The frame's logical x at the widget's left edge.
    double sliceLeft() const { return m_sliceLeft; }

private:
    void pan(TessaroRangerSliderGestureDelegate::Pan::State state, QPointF at);
    // A hidden or blocked part gets no release: a drag under way ends where it last was.
    void releaseLost();
    CanvasPoint inSlider(QPointF at) const;

    CanvasRect m_frame;
    double m_sliceLeft = 0;
    QColor m_fill;
    double m_radius = 0;
    bool m_pressed = false;
    bool m_panning = false;
    QPointF m_pressAt;
    QPointF m_lastAt;
};

}  // namespace Plendra
