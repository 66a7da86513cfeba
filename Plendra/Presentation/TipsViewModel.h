#pragma once

#include <functional>
#include <optional>

#include "Ground/ListenerSlot.h"
#include "Presentation/TipsOverlay.h"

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
    // The overlay's container, while it lives; the one attached last is shown or hidden.
    [[nodiscard]] ListenerSlot<TipsOverlay>::Registration attach(TipsOverlay& overlay) {
        return {m_overlays, overlay};
    }
    void showTips(bool on) const {
        if (TipsOverlay* overlay = m_overlays.get()) overlay->showTips(on);
    }

    // At most one tip is open: touching another closes the open one first.
    void tipTouched(TipHandle& tip);

private:
    ListenerSlot<TipsOverlay> m_overlays;
};

}  // namespace Plendra
