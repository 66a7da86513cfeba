/*
 * Keeps track of the open tip for the whole process and passes requests to show a screen's tips on
 * to the attached overlay, doing nothing while none is attached.
 */
#include "Presentation/TipsViewModel.h"

#include "Ground/ProcessWide.h"

namespace Plendra {

std::optional<TipArrowDirection> tipArrowDirectionFromRaw(int raw) {
    // The range check comes before the cast, which would itself accept 4 and yield a value with no
    // enumerator.
    if (raw < 0 || raw > 3) return std::nullopt;
    return static_cast<TipArrowDirection>(raw);
}

TipsViewModel& TipsViewModel::shared() { return ProcessWide<TipsViewModel>::get("TipsViewModel"); }

void TipsViewModel::showDesignTip() const {
    if (auto* overlay = m_listeners.get()) overlay->showDesignTip();
}

void TipsViewModel::showFixtureTip() const {
    if (auto* overlay = m_listeners.get()) overlay->showFixtureTip();
}

void TipsViewModel::showTimelineTip() const {
    if (auto* overlay = m_listeners.get()) overlay->showTimelineTip();
}

void TipsViewModel::showWizardTip() const {
    if (auto* overlay = m_listeners.get()) overlay->showWizardTip();
}

void TipsViewModel::showPlayWriteTip() const {
    if (auto* overlay = m_listeners.get()) overlay->showPlayWriteTip();
}

void TipsViewModel::tipTouched(TipHandle& tip) {
    if (!currentTip) {
        currentTip = &tip;
    } else if (currentTip == &tip) {
        currentTip = nullptr;
    } else {
        // Its own toggle comes back here and clears currentTip.
        currentTip->toggle();
        // Set only after the toggle: set before it, the old tip's call back into this method would
        // find the new tip here and toggle that one.
        currentTip = &tip;
    }
}

}  // namespace Plendra
