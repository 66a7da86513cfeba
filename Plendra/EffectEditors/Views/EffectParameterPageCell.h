#pragma once

#include <QWidget>
#include <functional>

#include "EffectEditors/EffectParameterEditorViewModel.h"

class QBoxLayout;
class QCheckBox;
class QLabel;

namespace Plendra {

class TessaroSegmentedControl;
class TessaroSliderView;

// What the parameter page's cells share: the style they show, a click outside their controls
// that selects them, and their layout: the tablet's columns stack a name over the control and
// carry a separator line on the right edge, the phone's rows put them side by side.
class EffectParameterPageCell : public QWidget {
public:
    const ParameterStyle style;
    // Told a click on the cell outside its controls.
    std::function<void(EffectParameterPageCell*)> selected;
    QWidget* lineView = nullptr;

protected:
    EffectParameterPageCell(ParameterStyle style, bool phone, const char* reuseIdentifier,
                            QWidget* parent);
    // The name label, `outlet` its object name (the cells' outlets differ in spelling).
    QLabel* addNameLabel(const char* outlet);
    QLabel* addValueLabel();
    QCheckBox* addSwitch();
    TessaroSegmentedControl* addDirectionSegments();
    TessaroSliderView* addSlider();
    void addLineView();

    void mouseReleaseEvent(QMouseEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    const bool m_phone;
    QBoxLayout* m_layout;
};

}  // namespace Plendra
