#pragma once

#include <QLinearGradient>
#include <QWidget>

#include "Controls/CrossColorSliderModel.h"
#include "Controls/Views/ColorCrossSliderDelegate.h"

namespace Plendra {

// The hue bar and the shade bar crossing it at the thumb; the colour lands in
// the shared colour-mixing model and its delegate is told.
// A double click on the thumb goes back to the pure hue.
class TessaroCrossColorSlider : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double trackWidth READ trackWidth WRITE setTrackWidth)
    Q_PROPERTY(double thumbSize READ thumbSize WRITE setThumbSize)
public:
    explicit TessaroCrossColorSlider(ColorMixingViewModel& model, QWidget* parent = nullptr);

    CrossColorSliderModel& model() { return m_model; }
    double trackWidth() const { return m_model.trackWidth; }
    // Takes effect at the next layout pass.
    void setTrackWidth(double v);
    double thumbSize() const { return m_model.thumbSize; }
    void setThumbSize(double v);
    void setColorMix(const ColorMix& mix);
    QRect thumbGeometry() const;

    // The steps of the construction and of every layout pass.
    void layoutHueBar();
    void layoutSaturationBar();
    void setUpThumb();
    // Every hue at the current shade, top to bottom; black, the pure hue and white, left to
    // right. Each in its bar's own coordinates.
    void drawHueGradient();
    void drawSaturationGradient();
    const QLinearGradient& hueGradient() const { return m_hueGradient; }
    const QLinearGradient& saturationGradient() const { return m_saturationGradient; }
    // The thumb's double tap: back to the pure hue, told.
    void doubleTapActionWithSender(QObject* sender);

    // Not owned; told each colour mix the user makes.
    ColorCrossSliderDelegate* delegate = nullptr;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    bool event(QEvent*) override;

private:
    CrossColorSliderModel m_model;
    QLinearGradient m_hueGradient;
    QLinearGradient m_saturationGradient;
    bool m_doubleClicked = false;
    // The touch over without a step of its own.
    void letGo();
};

}  // namespace Plendra
