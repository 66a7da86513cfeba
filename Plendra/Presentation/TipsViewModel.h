#pragma once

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

// The one tips model of the process: which tip is open, and the overlay that shows the
// tips of the screen shown.
class TipsViewModel {
public:
    static TipsViewModel& shared();

    // The tips overlay shown (the one attached last answers).
    class Listener {
    public:
        virtual void showDesignTip() = 0;
        virtual void showFixtureTip() = 0;
        virtual void showTimelineTip() = 0;
        virtual void showWizardTip() = 0;
        virtual void showPlayWriteTip() = 0;

    protected:
        ~Listener() = default;
    };
    [[nodiscard]] ListenerSlot<Listener>::Registration attach(Listener& overlay) {
        return {m_listeners, overlay};
    }
    // Each tells the overlay, if one is attached, to show the tips of its screen.
    void showDesignTip() const;
    void showFixtureTip() const;
    void showTimelineTip() const;
    void showWizardTip() const;
    void showPlayWriteTip() const;

    TipHandle* currentTip = nullptr;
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
    ListenerSlot<Listener> m_listeners;
};

}  // namespace Plendra
