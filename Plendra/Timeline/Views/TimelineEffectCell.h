#pragma once

#include <QLabel>
#include <QToolButton>
#include <QWidget>
#include <memory>

#include "Timeline/TessaroTimeWindow.h"

namespace Plendra {

class TessaroGradientView;
class TessaroRangerSlider;
class TimeViewModel;
class TimelineEffectCell;

class TimelineEffectCellDelegate {
public:
    virtual ~TimelineEffectCellDelegate() = default;
    virtual void effectCellValuesChanged(TimelineEffectCell& cell, qint64 lower, qint64 upper) = 0;
    virtual void effectCellTouchEnded(TimelineEffectCell& cell) = 0;
    virtual void effectCellTouchDown(int row) = 0;
    virtual void showTimeRange(qint64 start, qint64 end) = 0;
};

// One timeline row: name, icon, gradient and a bar from the layer's start to
// its end. The bar's slider spans the whole day at the window's scale; the
// container shows only the slice inside the window. Values are hundredths of
// a second, the window milliseconds.
class TimelineEffectCell : public QWidget {
    Q_OBJECT
public:
    static constexpr double dayMillis = 86'400'000;

    // The slider's drags hand `clock` its previous play mode back.
    TimelineEffectCell(TessaroTimeWindow& window, TimeViewModel& clock,
                       TimelineEffectCellDelegate& delegate, QWidget* parent = nullptr);
    ~TimelineEffectCell() override;

    TessaroGradientView* gradientView;
    QLabel* effectImageView;
    QLabel* nameEffectLabel;
    QToolButton *leftArrowButton, *rightArrowButton;
    QWidget* sliderContainerView;
    TessaroRangerSlider* slider;
    TimelineEffectCellDelegate& delegate;
    qint64 range = -1;  // snapping step in ms, -1 none
    bool sliderIsDisable = false;
    int tag = 0;

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void applyRange();
    void showLayerSpan();
    void resizeSliderToWindow();
    void positionSliderInWindow();
    double leftArrowAlpha() const { return m_leftAlpha; }
    double rightArrowAlpha() const { return m_rightAlpha; }
    // Points per millisecond of the slider's track.
    double pointsPerMilli() const;

    void rangeChanged(qint64 r);

signals:
    void doubleTapped(int row);

protected:
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateArrowAlphas();
    struct Relay;
    std::shared_ptr<Relay> m_relay;
    TessaroTimeWindow& m_window;
    bool m_selected = false;
    double m_leftAlpha = 0, m_rightAlpha = 0;
};

}  // namespace Plendra
