#pragma once

#include <QLabel>
#include <QToolButton>
#include <QWidget>
#include <memory>

#include "Timeline/TessaroTimeWindow.h"
#include "Timeline/Views/TimelineEffectCellDelegate.h"

namespace Plendra {

class TessaroGradientView;
class TessaroRangerSlider;
class TimeViewModel;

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

    // What the slider, the arrows and a double tap on the name do.
    void sliderValuesChanged();
    void sliderTouchEnd();
    void sliderTouchDown();
    void leftArrowAction();
    void rightArrowAction();
    void doubleTapOnLabel();

signals:
    void doubleTapped(int row);

protected:
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Follows the shared window from now on.
    void registerWithTimeWindow();
    void updateArrowAlphas();
    void updateLeftArrowAlpha(double offset, double thumb);
    void updateRightArrowAlpha(double offset, double thumb);
    struct Relay;
    std::shared_ptr<Relay> m_relay;
    TessaroTimeWindow& m_window;
    bool m_selected = false;
    double m_leftAlpha = 0, m_rightAlpha = 0;
};

}  // namespace Plendra
