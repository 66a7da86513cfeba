#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "Ground/ListenerSlot.h"
#include "Ground/TessaroTouchMoveView.h"
#include "Stage/ToolModeListener.h"

namespace Plendra {

class FixtureEntryIndex;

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

    FixtureModel();
    ~FixtureModel();
    FixtureModel(const FixtureModel&) = delete;
    FixtureModel& operator=(const FixtureModel&) = delete;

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

    // While one lives, entryOf answers from an index of the list made at its first look-up, so
    // a call that looks up many views (select all, a box, the editor's close with light-up on)
    // goes over the list once, not once a view. Scopes may nest.
    class IndexedLookups {
    public:
        explicit IndexedLookups(const FixtureModel& model);
        ~IndexedLookups();
        IndexedLookups(const IndexedLookups&) = delete;
        IndexedLookups& operator=(const IndexedLookups&) = delete;

    private:
        const FixtureModel& m_model;
    };
    [[nodiscard]] IndexedLookups indexedLookups() const { return IndexedLookups(*this); }
    // The passes entryOf made over the list, counted.
    uint64_t entryPasses() const { return m_entryPasses; }

private:
    ListenerSlot<ToolModeListener> m_modeListeners;
    mutable int m_lookupScopes = 0;
    mutable std::unique_ptr<FixtureEntryIndex> m_index;
    mutable uint64_t m_entryPasses = 0;
};

}  // namespace Plendra
