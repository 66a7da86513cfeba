#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Ground/TessaroTouchMoveView.h"
#include "Stage/FixtureEntryIndex.h"
#include "Stage/FixtureModel.h"
#include "Tarnwick/Fixture.h"

namespace Plendra {

class ColorEffect;
class ProjectManager;
class TessaroFixture;
class TessaroLayer;

// What placing views in or out of the edited layer looks up: the canvas's entries, the effect's
// cells, the layer's own list and the store's fixtures, links and positions. Indexed, each list
// is gone over once for all the views one selection places (opening a layer places every view
// of the canvas), where a view at a time went over them all: each index is made when first
// asked and kept right by the changes the selection tells it of, and lives no longer than the
// selection. Not indexed (one view placed alone), each look-up is the plain search, which ends
// at its first match and costs no index made for a single question. The cells placed are held
// back and handed to the effect together at flush(), in their order, so a matrix layer lays
// them out once; indexed, the cells let go of are too, each one's place among the cells held
// (the stored position paired with it) counted from the places kept, not searched for.
class LayerSelectionIndex {
public:
    using ViewRef = TessaroTouchMoveView::Ref;
    using FixtureRef = Tarnwick::Fixture::Ref;

    // `passes` counts each list gone over.
    LayerSelectionIndex(const FixtureModel& canvas, ColorEffect& effect, uint64_t& passes,
                        bool indexed);
    LayerSelectionIndex(const LayerSelectionIndex&) = delete;
    LayerSelectionIndex& operator=(const LayerSelectionIndex&) = delete;

    const ColorEffect& effect() const { return m_effect; }
    // The view's first entry on the canvas (null: none).
    const FixtureModel::Entry* entryOf(const TessaroTouchMoveView& view);

    // Of the cells offered, each once, those the effect neither holds nor will at the flush.
    std::unordered_set<const TessaroTouchMoveView*> fresh(const std::vector<ViewRef>& offered);
    // Whether it holds or will hold any of them (alone: true, the caller's search telling).
    bool holdsAny(const std::vector<ViewRef>& cells);
    void hold(const ViewRef& cell, const FixtureRef& fixture);
    // Cells the effect let go of.
    void released(const std::vector<ViewRef>& cells);
    bool indexed() const { return m_indexed; }
    // Indexed: the cell's place among those the effect holds or will at the flush, if held.
    std::optional<size_t> placeOf(const TessaroTouchMoveView* cell);
    // Indexed: the held cell leaves the effect at the flush, and its fixture's first entry.
    void release(const TessaroTouchMoveView* cell, const FixtureRef& fixture);
    // The held-back changes to the effect: the cells let go of, then the fixtures held back one
    // by one, then the fixtures let go of, then the cells held back together. Returns the
    // fixtures let go of, to be switched off.
    std::vector<FixtureRef> flush();

    // The layer's own list of stored fixtures.
    bool lists(const std::vector<std::shared_ptr<void>>& list, const void* fixture);
    void listed(const void* fixture, bool in);
    // The fixture joins the end of the list, or every entry of it leaves (indexed: at the flush,
    // unless it joins again first).
    void list(std::vector<std::shared_ptr<void>>& list, const std::shared_ptr<void>& fixture);
    void unlist(std::vector<std::shared_ptr<void>>& list, const void* fixture);

    // The store's fixture of the current areas behind a canvas handle (null: none).
    TessaroFixture* storeFixture(const ProjectManager& store, const void* handle);
    // The stored layer's links.
    bool links(const TessaroLayer& layer, const TessaroFixture* fixture);
    void linked(const TessaroFixture* fixture, bool in);
    // The fixtures of the store's current positions (alone: false, the store's own look-up
    // answering as it adds; indexed, the store adds without one), each counted with its
    // positions as they are added and removed.
    bool positions(const ProjectManager& store, const TessaroFixture* fixture);
    void positioned(const TessaroFixture* fixture, size_t count);
    void positionRemoved(const TessaroFixture* fixture);

private:
    const FixtureModel& m_canvas;
    ColorEffect& m_effect;
    uint64_t& m_passes;
    const bool m_indexed;
    FixtureEntryIndex m_entries;
    std::optional<std::unordered_set<const TessaroTouchMoveView*>> m_held;
    const std::unordered_set<const TessaroTouchMoveView*>& held();
    std::vector<ViewRef> m_newCells;
    std::vector<FixtureRef> m_newFixtures;
    const void* m_listedOf = nullptr;
    std::optional<std::unordered_set<const void*>> m_listed;
    std::optional<std::unordered_map<const void*, TessaroFixture*>> m_storeFixtures;
    const TessaroLayer* m_linksOf = nullptr;
    std::optional<std::unordered_set<const TessaroFixture*>> m_links;
    std::optional<std::unordered_map<const TessaroFixture*, size_t>> m_positioned;
    // The cells held and held back, in the effect's order, with a count of those still held
    // (a Fenwick tree), so a place is counted in log time.
    struct Places {
        std::vector<ViewRef> cells;
        std::vector<size_t> newOf;  // a held-back cell's place among them; SIZE_MAX: the effect's
        std::vector<int> tree;      // from slot 1; slot 0 is made with the places
        std::unordered_map<const TessaroTouchMoveView*, size_t> slotOf;  // those still held
        // A cell the effect holds twice: its later places, which leave with it.
        std::unordered_map<const TessaroTouchMoveView*, std::vector<size_t>> twins;
        void append(const ViewRef& cell, size_t held);
        void drop(size_t slot);
        size_t before(size_t slot) const;
    };
    std::optional<Places> m_places;
    void makePlaces();
    std::vector<bool> m_newDropped;
    std::vector<ViewRef> m_dropped;  // the effect's own cells let go of
    std::vector<FixtureRef> m_droppedFixtures;
    std::vector<FixtureRef> m_switchOffs;
    // Each fixture's entries still in the effect, and the held-back ones' places, in order.
    std::unordered_map<const Tarnwick::Fixture*, size_t> m_fixturesLeft;
    std::unordered_map<const Tarnwick::Fixture*, std::deque<size_t>> m_newFixturesOf;
    std::vector<std::shared_ptr<void>>* m_unlistedFrom = nullptr;
    std::unordered_set<const void*> m_unlisted;
    void applyUnlisted();
};

}  // namespace Plendra
