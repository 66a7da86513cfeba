#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>
#include <optional>

#include "Ground/CanvasGeometry.h"

namespace Plendra {

// The app's slider: a thin capsule track, a drawn round thumb overhanging
// both ends. Range 0..1 until set; the thumb and minimum track keep a plain
// look until a thumb property or the track width is set, which makes their
// images. Drawn lying down, or turned a quarter counter-clockwise (minimum at
// the bottom) when vertical.
class TessaroSlider : public QWidget {
    Q_OBJECT
    Q_PROPERTY(
        double horizontalWidthOffset READ horizontalWidthOffset WRITE setHorizontalWidthOffset)
    Q_PROPERTY(double trackWidth READ trackWidth WRITE setTrackWidth)
    Q_PROPERTY(double thumbSize READ thumbSize WRITE setThumbSize)
    Q_PROPERTY(QColor colorThumb READ colorThumb WRITE setColorThumb)
    Q_PROPERTY(QColor borderColorThumb READ borderColorThumb WRITE setBorderColorThumb)
public:
    explicit TessaroSlider(QWidget* parent = nullptr);

    double horizontalWidthOffset() const { return m_rightCut; }
    void setHorizontalWidthOffset(double v);
    double trackWidth() const { return m_trackWidth; }
    void setTrackWidth(double v);
    double thumbSize() const { return m_thumbSize; }
    void setThumbSize(double v);
    QColor colorThumb() const { return m_colorThumb; }
    void setColorThumb(const QColor& c);
    QColor borderColorThumb() const { return m_borderThumb; }
    void setBorderColorThumb(const QColor& c);

    double minimumValue() const { return m_min; }
    double maximumValue() const { return m_max; }
    void setMinimumValue(double v);
    void setMaximumValue(double v);
    double value() const { return m_value; }
    // Moves the thumb only: no signal.
    void setValue(double v);
    void setMinimumTrackTintColor(const QColor& c);
    void setMaximumTrackTintColor(const QColor& c);
    void setVertical(bool vertical);

    // The thumb image: a ring of borderColorThumb filled with colorThumb, thumbSize square.
    void makeThumbImage();
    // A capsule of the minimum track colour for `rect`, tiled from the track's left end.
    void makeMinimumTrackImage(const CanvasRect& rect);
    // Null until made; at the screen's scale.
    const QImage& thumbImage() const { return m_thumbImage; }
    const QImage& minimumTrackImage() const { return m_minimumTrackImage; }

    // In the slider's lying-down coordinates.
    CanvasRect platformTrackRect() const;
    CanvasRect trackRect() const;
    CanvasRect thumbRect() const;

signals:
    void valueChanged();
    void touchDown();
    void touchUp();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    bool event(QEvent*) override;

private:
    double lyingWidth() const;
    double lyingHeight() const;
    CanvasPoint lying(QPointF p) const;
    double clamped(double v) const;
    void drawThumbImage();

    double m_rightCut = 0;
    double m_trackWidth = 1;
    double m_thumbSize = 20;
    QColor m_colorThumb = Qt::white;
    QColor m_borderThumb = QColor::fromRgbF(0.2f, 0.2f, 0.2f);
    QColor m_minTrack = QColor(0, 122, 255);
    QColor m_maxTrack = QColor(200, 200, 200);
    QImage m_thumbImage;
    QImage m_minimumTrackImage;
    CanvasRect m_minimumTrackRect;
    bool m_vertical = false;
    double m_min = 0;
    double m_max = 1;
    double m_value = 0;
    std::optional<double> m_grab;
    // The thumb let go: on its release, or when a hidden or blocked slider gets none.
    void endGrab();
};

}  // namespace Plendra
