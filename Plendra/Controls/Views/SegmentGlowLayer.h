#pragma once

#include <QColor>
#include <QRectF>
#include <QWidget>

namespace Plendra {

// The soft ring a styled segmented control puts around its selected segment: a layer of the
// control's parent, over the control and its neighbours, that takes no touches. Only the
// ring's blurred shadow shows.
class SegmentGlowLayer : public QWidget {
    Q_OBJECT
public:
    explicit SegmentGlowLayer(QWidget* parent);
    // `ring` in the parent's coordinates, stroked `width` wide.
    void setRing(const QRectF& ring, double width, const QColor& colour, double radius,
                 double opacity);
    QRectF ring() const { return m_ring; }
    double ringWidth() const { return m_width; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QRectF m_ring;
    double m_width = 0;
    QColor m_colour = Qt::white;
    double m_radius = 0;
    double m_opacity = 0;
};

}  // namespace Plendra
