#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include "Controls/Views/ColorSliderDelegate.h"
#include "Ground/CanvasGeometry.h"

namespace Plendra {

// A hue slider over 30..390: orange through the hues to red, then red fading
// to white; the thumb shows the colour. Turned upright (orange at the bottom)
// once isVertical is set true. Made whole, as if loaded: the hue track is made
// and the range set; the thumb keeps a plain look until a colour or a thumb
// size is given.
class TessaroColorSlider : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool isVertical READ isVertical WRITE setIsVertical)
    Q_PROPERTY(double trackWidth READ trackWidth WRITE setTrackWidth)
    Q_PROPERTY(double thumbSize READ thumbSize WRITE setThumbSize)
    Q_PROPERTY(QColor color READ color WRITE setColor)
public:
    explicit TessaroColorSlider(QWidget* parent = nullptr);

    bool isVertical() const { return m_vertical; }
    void setIsVertical(bool v);
    double trackWidth() const { return m_trackWidth; }
    // Redraws; the hue track image is not remade.
    void setTrackWidth(double v);
    double thumbSize() const { return m_thumbSize; }
    void setThumbSize(double v);
    QColor color() const { return m_color; }
    // Recolours the thumb only.
    void setColor(const QColor& c);
    double value() const { return m_value; }
    void setValue(double v);
    double minimumValue() const { return m_min; }
    double maximumValue() const { return m_max; }

    // The nine colours, orange to white, as an image as long as the slider less 4.
    void makeHueTrack();
    // A white ring filled with `c`, thumbSize square, as the thumb image.
    void makeColorThumb(const QColor& c);
    // The colour of the value: a hue up to 360, then red fading to white; told.
    void colorForValue();
    // In the slider's lying-down coordinates.
    CanvasRect platformTrackRect() const;
    CanvasRect trackRect() const;
    const QImage& hueTrackImage() const { return m_trackImage; }
    const QImage& thumbImage() const { return m_thumbImage; }

    // Not owned; told each new colour the user picks.
    ColorSliderDelegate* delegate = nullptr;

signals:
    void valueChanged();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;

private:
    double length() const;
    double across() const;
    double valueAt(QPointF p) const;
    void drawHueTrack();

    bool m_vertical = true;
    bool m_turned = false;
    double m_trackWidth = 1;
    double m_thumbSize = 20;
    QColor m_color = Qt::red;
    double m_min = 0;
    double m_max = 1;
    double m_value = 0;
    QImage m_trackImage;
    QImage m_thumbImage;
};

}  // namespace Plendra
