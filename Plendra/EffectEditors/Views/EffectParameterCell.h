#pragma once

#include <QWidget>
#include <functional>

#include "Controls/Views/TessaroSliderDelegate.h"
#include "EffectEditors/EffectParameterEditorViewModel.h"

class QCheckBox;
class QLabel;

namespace Plendra {

class EffectParameterCellDelegate;
class TessaroSegmentedControl;
class TessaroSliderView;

// One parameter of the parameter page, shown by its style: a percentage (on
// the phone with its slider), a choice's text, a switch or the direction
// segments. The tablet's columns have a separator line, the phone's rows none.
class EffectParameterCell : public QWidget, private TessaroSliderDelegate {
public:
    // `selected` hears a click on the cell outside its controls.
    EffectParameterCell(ParameterStyle style, bool phone, EffectParameterCellDelegate& delegate,
                        std::function<void(EffectParameterCell*)> selected,
                        QWidget* parent = nullptr);

    // "effectParameterCell", "effectListCell", "effectSwitchCell" or
    // "effectDirectionCell"; the phone's percentage row "parameterEffectCellPhone".
    static const char* reuseIdentifier(ParameterStyle style, bool phone);

    const ParameterStyle style;
    const bool phone;
    QLabel* parameterName;
    QLabel* parameterValue = nullptr;
    TessaroSliderView* sliderView = nullptr;
    QCheckBox* switchControl = nullptr;
    TessaroSegmentedControl* directionSegmentedControl = nullptr;
    QWidget* lineView = nullptr;
    EffectParameterCellDelegate& delegate;
    const std::function<void(EffectParameterCell*)> selected;

    void switchValueChanged();
    void directionValueChanged();

protected:
    void mouseReleaseEvent(QMouseEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    // The phone percentage row's slider: its value, the fraction dropped.
    void sliderViewDidChangeValue(TessaroSliderView* view) override;
};

}  // namespace Plendra
