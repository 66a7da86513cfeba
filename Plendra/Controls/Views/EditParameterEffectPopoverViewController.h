#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "Controls/Views/EditParameterEffectPopoverDelegate.h"
#include "Controls/Views/TessaroSliderDelegate.h"
#include "Presentation/Views/DelegatePointer.h"

class QPushButton;

namespace Plendra {

class NotificationHelper;
class SelectColorDelegate;
class TessaroSliderView;

// One whole number edited with a slider, every movement reported at once; on
// the colour editors also the delete and advanced colour buttons. The fields
// are set before `load`.
class EditParameterEffectPopoverViewController : public QWidget, private TessaroSliderDelegate {
public:
    // Posted when the advanced colour editor is asked for.
    static constexpr const char* advancedColorSegueNotification = "AdvancedColorSegueNotification";

    // The advanced colour request is posted on `notifications`; without one (nullptr) the
    // button only closes. Delete goes to `selectColorDelegate` (nullptr: it only closes).
    // Every value the slider takes goes to `delegate`; a delegate that is an object (a screen)
    // is told only while it exists, as the popover may outlive it.
    EditParameterEffectPopoverViewController(NotificationHelper* notifications,
                                             SelectColorDelegate* selectColorDelegate,
                                             EditParameterEffectPopoverDelegate* delegate,
                                             QWidget* parent = nullptr);

    int value = 0;
    std::optional<int> maxValue;
    bool hideButtons = true;
    bool isDeleteButtonHidden = true;
    SelectColorDelegate* const selectColorDelegate;

    TessaroSliderView* sliderView;
    QPushButton *deleteColorButton, *advancedColorButton;

    // The value delegate while it exists, else none.
    EditParameterEffectPopoverDelegate* delegate() const;

    void load();
    void deleteColorAction();
    void advancedColorSegue();

private:
    // The fraction is dropped; the slider's own bounds hold the value.
    void sliderViewDidChangeValue(TessaroSliderView* view) override;
    NotificationHelper* const m_notifications;
    const DelegatePointer<EditParameterEffectPopoverDelegate> m_delegate;
};

}  // namespace Plendra
