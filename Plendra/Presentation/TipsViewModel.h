#pragma once

#include <functional>
#include <optional>

namespace Plendra {

enum class TipArrowDirection { Up = 0, Right = 1, Down = 2, Left = 3 };
std::optional<TipArrowDirection> tipArrowDirectionFromRaw(int raw);

// A tip of the overlay as the view model sees it: it can be toggled open or shut.
class TipHandle {
public:
    virtual ~TipHandle() = default;
    virtual void toggle() = 0;
};

// The one tips model of the process: which tip is open, and the callbacks the
// overlay and the canvas install.
class TipsViewModel {
public:
    static TipsViewModel& shared();

    TipHandle* currentTip = nullptr;
    std::function<void()> showDesignTip;
    std::function<void()> showFixtureTip;
    std::function<void()> showTimelineTip;
    std::function<void()> showWizardTip;
    std::function<void()> showPlayWriteTip;
    std::function<void(bool)> showTips;

    // At most one tip is open: touching another closes the open one first.
    void tipTouched(TipHandle& tip);
};

}  // namespace Plendra
