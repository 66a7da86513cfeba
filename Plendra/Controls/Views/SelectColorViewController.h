#pragma once

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include "Controls/Views/ColorCrossSliderDelegate.h"
#include "Ground/ColorMix.h"
#include "Store/ColorMixingViewModel.h"

namespace Plendra {

class NotificationHelper;
class SelectColorDelegate;
class TessaroButton;
class TessaroCrossColorSlider;

// The quick colour picker: a grey box with the cross colour slider, a delete
// button and a button to the advanced editor, with a triangle pointing at the
// anchor. It covers its presenter; a click on the clear area closes it. Put
// into the shell's popover it is the box alone, and a click outside the
// popover closes it the same way.
class SelectColorViewController : public QWidget,
                                  private ColorMixingViewModel::SliderColor,
                                  private ColorCrossSliderDelegate {
    Q_OBJECT
public:
    // The advanced colour request is posted on `notifications`; colours, delete and closing
    // go to `selectColorDelegate` (nullptr: nobody, delete only closes).
    SelectColorViewController(QWidget* anchorView, QPointF sourcePoint, ColorMixingViewModel& model,
                              NotificationHelper& notifications,
                              SelectColorDelegate* selectColorDelegate);

    SelectColorDelegate* const selectColorDelegate;
    ColorMix colorMix = initialColorMix();
    bool isDeleteButtonHidden = false;
    bool isColorMixButtonHidden = false;
    bool isArrowHidden = false;

    static ColorMix initialColorMix();
    // Sets the slider, the flags and the box's place; run once the presenter set its fields.
    void viewDidLoad();
    bool inPopover() const;

    TessaroCrossColorSlider* colorSliderView() const { return m_slider; }
    TessaroButton* deleteColorButton() const { return m_delete; }
    TessaroButton* colorMixButton() const { return m_mix; }
    QWidget* greyBackground() const { return m_grey; }
    QWidget* arrowView() const { return m_arrow; }
    QWidget* sliderBackground() const { return m_box; }

    void deleteColorAction();
    void advancedColorSegue();

signals:
    // The effect colour editor opens the colour-mixing screen on it.
    void advancedColorSegueNotification();

protected:
    void mousePressEvent(QMouseEvent*) override;
    bool event(QEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The cross slider's colour goes on to the colour delegate.
    void crossColorSliderDidChange(const ColorMix& mix) override;
    void becomePopoverContent();
    // The box beside the source point, kept whole inside the cover.
    void placeBox();
    void popoverDismissAgreed();
    void closeSelection();
    // A colour saved on the colour-mixing screen shows on the slider.
    void updateSliderColor() override;

    ColorMixingViewModel& m_model;
    NotificationHelper& m_notifications;
    QPointer<QWidget> m_anchor;
    QPointF m_source;
    QWidget* m_box;
    QWidget* m_grey;
    QWidget* m_arrow;
    TessaroCrossColorSlider* m_slider;
    TessaroButton* m_delete;
    TessaroButton* m_mix;
    ListenerSlot<ColorMixingViewModel::SliderColor>::Registration m_modelLink;
};

}  // namespace Plendra
