#pragma once

#include <QWidget>
#include <functional>
#include <optional>

class QPushButton;

namespace Plendra {

class NotificationHelper;
class SelectColorDelegate;
class TessaroSliderView;

// One whole number edited with a slider, every movement reported at once; on
// the colour editors also the delete and advanced colour buttons. The fields
// are set before `load`.
class EditParameterEffectPopoverViewController : public QWidget {
public:
    // Posted when the advanced colour editor is asked for.
    static constexpr const char* advancedColorSegueNotification = "AdvancedColorSegueNotification";

    // The advanced colour request is posted on `notifications`; without one (nullptr) the
    // button only closes. Delete goes to `selectColorDelegate` (nullptr: it only closes).
    // Every value the slider takes goes to `popoverValueChanged`.
    EditParameterEffectPopoverViewController(NotificationHelper* notifications,
                                             SelectColorDelegate* selectColorDelegate,
                                             std::function<void(int)> popoverValueChanged,
                                             QWidget* parent = nullptr);

    int value = 0;
    std::optional<int> maxValue;
    bool hideButtons = true;
    bool isDeleteButtonHidden = true;
    const std::function<void(int)> popoverValueChanged;
    SelectColorDelegate* const selectColorDelegate;

    TessaroSliderView* sliderView;
    QPushButton *deleteColorButton, *advancedColorButton;

    void load();
    void deleteColorAction();
    void advancedColorSegue();

private:
    NotificationHelper* const m_notifications;
};

}  // namespace Plendra
