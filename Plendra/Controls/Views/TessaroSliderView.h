#pragma once

#include <QColor>
#include <QWidget>

#include "Controls/Views/TessaroSliderDelegate.h"
#include "Ground/CanvasGeometry.h"

namespace Plendra {

class TessaroSlider;
class SliderValueView;

// The app's slider view: the slider, a capsule bar behind its track and a
// value bubble over the thumb while touched. Look properties reach the inner
// slider only once set. Tells its delegate after every user move.
class TessaroSliderView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool showValueLabel READ showValueLabel WRITE setShowValueLabel)
    Q_PROPERTY(
        double horizontalWidthOffset READ horizontalWidthOffset WRITE setHorizontalWidthOffset)
    Q_PROPERTY(double value READ value WRITE setValue)
    Q_PROPERTY(bool isVertical READ isVertical WRITE setIsVertical)
    Q_PROPERTY(double trackWidth READ trackWidth WRITE setTrackWidth)
    Q_PROPERTY(double thumbSize READ thumbSize WRITE setThumbSize)
    Q_PROPERTY(QColor colorThumb READ colorThumb WRITE setColorThumb)
    Q_PROPERTY(QColor borderColorThumb READ borderColorThumb WRITE setBorderColorThumb)
    Q_PROPERTY(QColor colorMinTrack READ colorMinTrack WRITE setColorMinTrack)
    Q_PROPERTY(QColor colorMaxTrack READ colorMaxTrack WRITE setColorMaxTrack)
    Q_PROPERTY(double maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(double minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(int tag READ tag WRITE setTag)
public:
    explicit TessaroSliderView(QWidget* parent = nullptr, QSize size = QSize(204, 44));

    TessaroSlider* slider() const { return m_slider; }
    QWidget* backgroundBarSliderView() const { return m_bar; }
    SliderValueView* sliderValueView() const { return m_bubble; }

    bool showValueLabel() const { return m_showValueLabel; }
    void setShowValueLabel(bool v) { m_showValueLabel = v; }
    double horizontalWidthOffset() const { return m_rightCut; }
    void setHorizontalWidthOffset(double v);
    double value() const { return m_value; }
    // Moves the thumb only: nobody is told and the bubble stays.
    void setValue(double v);
    bool isVertical() const { return m_vertical; }
    // A quarter turn counter-clockwise once set true; setting false later keeps it.
    void setIsVertical(bool v);
    double trackWidth() const { return m_trackWidth; }
    void setTrackWidth(double v);
    double thumbSize() const { return m_thumbSize; }
    void setThumbSize(double v);
    QColor colorThumb() const { return m_colorThumb; }
    void setColorThumb(const QColor& c);
    QColor borderColorThumb() const { return m_borderThumb; }
    void setBorderColorThumb(const QColor& c);
    QColor colorMinTrack() const { return m_minTrack; }
    void setColorMinTrack(const QColor& c);
    QColor colorMaxTrack() const { return m_maxTrack; }
    void setColorMaxTrack(const QColor& c);
    double maxValue() const { return m_maxValue; }
    void setMaxValue(double v);
    double minValue() const { return m_minValue; }
    void setMinValue(double v);
    int tag() const { return m_tag; }
    void setTag(int t) { m_tag = t; }

    // The slider and bar in lying-down coordinates.
    CanvasRect sliderFrame() const { return m_sliderFrame; }
    CanvasRect barFrame() const { return m_barFrame; }

    // Not owned; told after every value change the user makes.
    TessaroSliderDelegate* delegate = nullptr;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void setUpSlider();
    void layoutBackgroundBar();
    void handleSliderValueChange();
    QRect onScreen(const CanvasRect& lying) const;
    QPoint onScreen(CanvasPoint lying) const;

    TessaroSlider* m_slider;
    QWidget* m_bar;
    SliderValueView* m_bubble;
    CanvasRect m_sliderFrame;
    CanvasRect m_barFrame;
    bool m_showValueLabel = false;
    double m_rightCut = 0;
    double m_value = 0;
    bool m_vertical = true;
    bool m_turned = false;
    double m_trackWidth = 1;
    double m_thumbSize = 20;
    QColor m_colorThumb = Qt::white;
    QColor m_borderThumb = QColor::fromRgbF(0.2f, 0.2f, 0.2f);
    QColor m_minTrack = QColor::fromRgbF(132 / 255.0f, 132 / 255.0f, 132 / 255.0f);
    QColor m_maxTrack = QColor::fromRgbF(0.2f, 0.2f, 0.2f);
    double m_maxValue = 100;
    double m_minValue = 0;
    int m_tag = 0;
    bool m_barColoured = false;
};

}  // namespace Plendra
