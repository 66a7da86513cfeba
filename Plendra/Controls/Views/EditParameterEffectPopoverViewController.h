#pragma once

#include <QWidget>
#include <functional>
#include <optional>

class QPushButton;

namespace Plendra {

class SelectColorDelegate;
class TessaroSliderView;

// One whole number edited with a slider, every movement reported at once; on
// the colour editors also the delete and advanced colour buttons. The fields
// are set before `load`.
class EditParameterEffectPopoverViewController : public QWidget {
public:
    // Posted when the advanced colour editor is asked for.
    static constexpr const char* advancedColorSegueNotification = "AdvancedColorSegueNotification";

    explicit EditParameterEffectPopoverViewController(QWidget* parent = nullptr);

    int value = 0;
    std::optional<int> maxValue;
    bool hideButtons = true;
    bool isDeleteButtonHidden = true;
    std::function<void(int)> popoverValueChanged;
    SelectColorDelegate* selectColorDelegate = nullptr;
    // Where the advanced colour request goes; without one the button only closes.
    std::function<void(const char*)> postNotification;

    TessaroSliderView* sliderView;
    QPushButton *deleteColorButton, *advancedColorButton;

    void load();
    void deleteColorAction();
    void advancedColorSegue();
};

}  // namespace Plendra
