#pragma once

#include <QColor>
#include <QWidget>

#include "Controls/Views/ColorSliderDelegate.h"

namespace Plendra {

// A hue slider over 30..390: orange through the hues to red, then red fading
// to white; the thumb shows the colour. Turned upright (orange at the bottom)
// once isVertical is set true.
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
    void setTrackWidth(double v);
    double thumbSize() const { return m_thumbSize; }
    void setThumbSize(double v);
    QColor color() const { return m_color; }
    // Recolours the thumb only.
    void setColor(const QColor& c);
    double value() const { return m_value; }
    void setValue(double v);

    // Not owned; told each new colour the user picks.
    ColorSliderDelegate* delegate = nullptr;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;

private:
    double length() const;
    double valueAt(QPointF p) const;
    void colorForValue();

    bool m_vertical = true;
    bool m_turned = false;
    double m_trackWidth = 1;
    double m_thumbSize = 20;
    QColor m_color = Qt::red;
    double m_value = 30;
};

}  // namespace Plendra
