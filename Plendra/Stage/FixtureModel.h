#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "Ground/ListenerSlot.h"
#include "Ground/TessaroTouchMoveView.h"
#include "Stage/ToolModeListener.h"

namespace Plendra {

// The canvas's tool modes; the raw texts are also the tool button's images.
enum class FixtureModeType { SELECT_SINGLE, SELECT_BOX, DESELECT_BOX, WARP };
std::string_view fixtureModeTypeText(FixtureModeType mode);

// The canvas's fixture views, each with the stored fixture it shows (an
// opaque handle until the store's fixtures are wired in). Kept in insertion
// order, so every walk over it is repeatable.
class FixtureModel {
public:
    struct Entry {
        TessaroTouchMoveView::Ref view;
        std::shared_ptr<void> storedFixture;
    };

    std::vector<Entry> fixturesDictionary;
    FixtureModeType currentFixtureModeType = FixtureModeType::SELECT_SINGLE;
    // The canvas screen's tool bar hears the tool mode changes while the registration lives.
    [[nodiscard]] ListenerSlot<ToolModeListener>::Registration attach(ToolModeListener& listener) {
        return {m_modeListeners, listener};
    }
    // Told after the tool mode changed: the listener attached last, if any.
    void updateMode() const {
        if (auto* l = m_modeListeners.get()) l->updateMode();
    }

    // The sum of the cells every view stands for.
    int totalMatrixSubs() const;
    std::vector<TessaroTouchMoveView::Ref> views() const;
    const Entry* entryOf(const TessaroTouchMoveView* view) const;
    void removeView(const TessaroTouchMoveView* view);

private:
    ListenerSlot<ToolModeListener> m_modeListeners;
};

}  // namespace Plendra
