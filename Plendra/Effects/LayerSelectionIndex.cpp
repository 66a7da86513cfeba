/*
 * Answers which cells, fixtures, links and positions are present while a selection changes a
 * layer, and queues the changes to the effect until flush(). A set is built by the first question
 * that needs it, and the calls that report a change amend it only if it exists, since one built
 * later reads the list as it then stands. Cells let go of are the exception, because the effect
 * still lists them until the flush. Without a final flush() the queued cells never reach the
 * effect.
 */
#include "Effects/LayerSelectionIndex.h"

#include <algorithm>
#include <cstdint>

#include "Effects/ColorEffect.h"
#include "Store/ProjectManager.h"
#include "Store/StoreEntities.h"
#include "Store/TessaroLayer.h"

namespace Plendra {

namespace {

// A change told to an index not made yet needs nothing: it is made from the list as it is.
template <class Set, class Key>
void mark(std::optional<Set>& set, Key key, bool in) {
    if (!set) return;
    if (in)
        set->insert(key);
    else
        set->erase(key);
}

}  // namespace

LayerSelectionIndex::LayerSelectionIndex(const FixtureModel& canvas, ColorEffect& effect,
                                         uint64_t& passes, bool indexed)
    : m_canvas(canvas), m_effect(effect), m_passes(passes), m_indexed(indexed) {}

const FixtureModel::Entry* LayerSelectionIndex::entryOf(const TessaroTouchMoveView& view) {
    if (!m_indexed) {
        ++m_passes;
        return m_canvas.entryOf(&view);
    }
    return m_entries.find(m_canvas.fixturesDictionary, &view, m_passes);
}

// Built from the effect's views and the cells held back so far, then kept current by hold(),
// released() and release(). Cells are compared by address, not by content.
const std::unordered_set<const TessaroTouchMoveView*>& LayerSelectionIndex::held() {
    if (!m_held) {
        ++m_passes;
        m_held.emplace();
        for (const auto& view : m_effect.tessaroFixtureViews) m_held->insert(view.get());
        for (const auto& cell : m_newCells) m_held->insert(cell.get());
    }
    return *m_held;
}

std::unordered_set<const TessaroTouchMoveView*> LayerSelectionIndex::fresh(
    const std::vector<ViewRef>& offered) {
    std::unordered_set<const TessaroTouchMoveView*> out;
    if (m_indexed) {
        const auto& had = held();
        // The set drops repeats, so a cell offered twice comes out once.
        for (const auto& cell : offered)
            if (!had.contains(cell.get())) out.insert(cell.get());
        return out;
    }
    // Alone: one pass over the effect's views takes out those it holds.
    ++m_passes;
    for (const auto& cell : offered) out.insert(cell.get());
    for (const auto& view : m_effect.tessaroFixtureViews) out.erase(view.get());
    for (const auto& cell : m_newCells) out.erase(cell.get());
    return out;
}

bool LayerSelectionIndex::holdsAny(const std::vector<ViewRef>& cells) {
    if (!m_indexed) return true;
    const auto& had = held();
    return std::any_of(cells.begin(), cells.end(),
                       [&](const ViewRef& cell) { return had.contains(cell.get()); });
}

void LayerSelectionIndex::hold(const ViewRef& cell, const FixtureRef& fixture) {
    if (m_held) m_held->insert(cell.get());
    // The sizes are read before the cell and fixture are pushed below, so each is the index the
    // new entry is about to get. The cell, fixture and dropped lists grow together and share that
    // index.
    if (m_places) {
        m_places->append(cell, m_newCells.size());
        m_newFixturesOf[fixture.get()].push_back(m_newFixtures.size());
    }
    m_newCells.push_back(cell);
    m_newFixtures.push_back(fixture);
    m_newDropped.push_back(false);
}

void LayerSelectionIndex::released(const std::vector<ViewRef>& cells) {
    if (!m_held) return;
    for (const auto& cell : cells) m_held->erase(cell.get());
}

void LayerSelectionIndex::Places::append(const ViewRef& cell, size_t held) {
    cells.push_back(cell);
    newOf.push_back(held);
    // i is the cell's slot counted from 1, and i & (~i + 1) is its lowest set bit. For the sixth
    // cell that is 2, so its node covers slots 5 and 6 and starts as 1 + before(5) - before(4).
    const size_t i = cells.size();
    // The new node counts its own slot and those of the range below it that it covers.
    tree.push_back(1 + int(before(i - 1)) - int(before(i - (i & (~i + 1)))));
    if (!slotOf.try_emplace(cell.get(), i - 1).second) twins[cell.get()].push_back(i - 1);
}

// Slots count from 0 and the tree from 1, hence the + 1. Each step goes to the next node covering
// the slot: with eight cells, dropping slot 4 lowers nodes 5, 6 and 8.
void LayerSelectionIndex::Places::drop(size_t slot) {
    for (size_t i = slot + 1; i < tree.size(); i += i & (~i + 1)) --tree[i];
}

// Counts the cells still held in the slots below this one, the slot itself left out. before(6)
// adds nodes 6 and 4, which cover slots 5 to 6 and 1 to 4 of the tree.
size_t LayerSelectionIndex::Places::before(size_t slot) const {
    int sum = 0;
    for (size_t i = slot; i > 0; i -= i & (~i + 1)) sum += tree[i];
    return size_t(sum);
}

void LayerSelectionIndex::makePlaces() {
    // The held set has to exist before the first release. The effect lists a released cell until
    // the flush, so a set built afterwards would count it as held.
    held();
    ++m_passes;
    m_places.emplace();
    m_places->tree.push_back(0);
    for (const auto& view : m_effect.tessaroFixtureViews) m_places->append(view, SIZE_MAX);
    for (size_t i = 0; i < m_newCells.size(); ++i) m_places->append(m_newCells[i], i);
    ++m_passes;
    for (const auto& fixture : m_effect.mFixtures) ++m_fixturesLeft[fixture.get()];
    for (size_t i = 0; i < m_newFixtures.size(); ++i)
        m_newFixturesOf[m_newFixtures[i].get()].push_back(i);
}

std::optional<size_t> LayerSelectionIndex::placeOf(const TessaroTouchMoveView* cell) {
    if (!m_places) makePlaces();
    auto it = m_places->slotOf.find(cell);
    if (it == m_places->slotOf.end()) return std::nullopt;
    // The place moves as earlier cells go: with A, B and C held, releasing A takes C from place 2
    // to 1.
    return m_places->before(it->second);
}

void LayerSelectionIndex::release(const TessaroTouchMoveView* cell, const FixtureRef& fixture) {
    if (!m_places) makePlaces();
    auto& places = *m_places;
    auto it = places.slotOf.find(cell);
    // A cell that is not held, or was already released, changes nothing, and its fixture is not
    // switched off either.
    if (it == places.slotOf.end()) return;
    const size_t slot = it->second;
    places.slotOf.erase(it);
    places.drop(slot);
    if (auto twins = places.twins.find(cell); twins != places.twins.end()) {
        for (size_t twin : twins->second) places.drop(twin);
        places.twins.erase(twins);
    }
    if (m_held) m_held->erase(cell);
    // The effect's own cell is queued for removal. A held-back one is only flagged, which keeps
    // the indexes of the others valid, and flush() then leaves it out.
    if (places.newOf[slot] == SIZE_MAX)
        m_dropped.push_back(places.cells[slot]);
    else
        m_newDropped[places.newOf[slot]] = true;
    // With no fixture the cell still goes, but nothing is switched off or removed for it.
    if (!fixture) return;
    m_switchOffs.push_back(fixture);
    // The fixture's first entry goes: the effect's own while any is left, else the first held
    // back, as the removal would have found them one cell at a time.
    if (auto left = m_fixturesLeft.find(fixture.get());
        left != m_fixturesLeft.end() && left->second) {
        --left->second;
        m_droppedFixtures.push_back(fixture);
    } else if (auto held = m_newFixturesOf.find(fixture.get());
               held != m_newFixturesOf.end() && !held->second.empty()) {
        held->second.pop_front();
        m_droppedFixtures.push_back(fixture);
    }
}

std::vector<LayerSelectionIndex::FixtureRef> LayerSelectionIndex::flush() {
    // The queues are emptied before the effect is called, so the next batch starts from nothing.
    // The places go too, as their slots describe the effect before this flush; the held set stays,
    // since it already counts these changes.
    const auto fixtures = std::move(m_newFixtures);
    const auto cells = std::move(m_newCells);
    const auto dropped = std::move(m_dropped);
    const auto droppedFixtures = std::move(m_droppedFixtures);
    const auto newDropped = std::move(m_newDropped);
    auto switchOffs = std::move(m_switchOffs);
    m_newFixtures.clear();
    m_newCells.clear();
    m_dropped.clear();
    m_droppedFixtures.clear();
    m_newDropped.clear();
    m_switchOffs.clear();
    m_places.reset();
    m_fixturesLeft.clear();
    m_newFixturesOf.clear();
    if (!dropped.empty()) m_effect.removeFixtureViews(dropped);
    // Every fixture held back joined the effect, those let go of since too, and each was counted.
    for (const auto& fixture : fixtures) m_effect.addFixture(fixture);
    if (!droppedFixtures.empty()) m_effect.removeFixtures(droppedFixtures);
    std::vector<ViewRef> kept;
    for (size_t i = 0; i < cells.size(); ++i)
        if (!newDropped[i]) kept.push_back(cells[i]);
    if (!kept.empty()) m_effect.addFixtureViews(kept);
    applyUnlisted();
    return switchOffs;
}

bool LayerSelectionIndex::lists(const std::vector<std::shared_ptr<void>>& list,
                                const void* fixture) {
    if (!m_indexed) {
        ++m_passes;
        return std::any_of(list.begin(), list.end(),
                           [&](const std::shared_ptr<void>& f) { return f.get() == fixture; });
    }
    // The set serves one list at a time, known by its address; asking about another list builds it
    // anew. Entries changed elsewhere must be reported through listed().
    if (!m_listed || m_listedOf != &list) {
        ++m_passes;
        m_listed.emplace();
        for (const auto& f : list) m_listed->insert(f.get());
        m_listedOf = &list;
    }
    return m_listed->contains(fixture);
}

void LayerSelectionIndex::listed(const void* fixture, bool in) { mark(m_listed, fixture, in); }

void LayerSelectionIndex::list(std::vector<std::shared_ptr<void>>& list,
                               const std::shared_ptr<void>& fixture) {
    // Its entries left before it joins again: the one now joining stays.
    if (m_unlisted.contains(fixture.get())) applyUnlisted();
    list.push_back(fixture);
    listed(fixture.get(), true);
}

void LayerSelectionIndex::unlist(std::vector<std::shared_ptr<void>>& list, const void* fixture) {
    // The set changes at once, so lists() already says no while the vector keeps the entries until
    // applyUnlisted() runs.
    listed(fixture, false);
    if (!m_indexed) {
        std::erase_if(list, [&](const std::shared_ptr<void>& f) { return f.get() == fixture; });
        return;
    }
    // Only one list can have removals waiting, so those of an earlier list are carried out first.
    if (m_unlistedFrom != &list) applyUnlisted();
    m_unlistedFrom = &list;
    m_unlisted.insert(fixture);
}

void LayerSelectionIndex::applyUnlisted() {
    if (!m_unlistedFrom || m_unlisted.empty()) return;
    ++m_passes;
    // One pass removes every waiting fixture. The list's address is kept from unlist(), so the
    // list must stay alive and in place until then.
    std::erase_if(*m_unlistedFrom,
                  [&](const std::shared_ptr<void>& f) { return m_unlisted.contains(f.get()); });
    m_unlisted.clear();
}

TessaroFixture* LayerSelectionIndex::storeFixture(const ProjectManager& store, const void* handle) {
    if (!m_indexed) {
        ++m_passes;
        for (auto* fixture : store.allFixturesOfCurrentAreas())
            if (static_cast<const void*>(fixture) == handle) return fixture;
        return nullptr;
    }
    if (!m_storeFixtures) {
        ++m_passes;
        m_storeFixtures.emplace();
        for (auto* fixture : store.allFixturesOfCurrentAreas())
            m_storeFixtures->try_emplace(static_cast<const void*>(fixture), fixture);
    }
    auto it = m_storeFixtures->find(handle);
    return it == m_storeFixtures->end() ? nullptr : it->second;
}

bool LayerSelectionIndex::links(const TessaroLayer& layer, const TessaroFixture* fixture) {
    if (!m_indexed) {
        ++m_passes;
        const auto linked = layer.fixture();
        return std::find(linked.begin(), linked.end(), fixture) != linked.end();
    }
    if (!m_links || m_linksOf != &layer) {
        ++m_passes;
        // Kept in a local so that both iterators come from the same container.
        const auto linked = layer.fixture();
        m_links.emplace(linked.begin(), linked.end());
        m_linksOf = &layer;
    }
    return m_links->contains(fixture);
}

void LayerSelectionIndex::linked(const TessaroFixture* fixture, bool in) {
    mark(m_links, fixture, in);
}

bool LayerSelectionIndex::positions(const ProjectManager& store, const TessaroFixture* fixture) {
    // Alone, the store's own look-up answers as it adds.
    if (!m_indexed) return false;
    if (!m_positioned) {
        ++m_passes;
        m_positioned.emplace();
        for (const auto* position : store.currentFixturePositions)
            ++(*m_positioned)[position->fixture()];
    }
    return m_positioned->contains(fixture);
}

void LayerSelectionIndex::positioned(const TessaroFixture* fixture, size_t count) {
    // Before the first count there is nothing to amend, as positions() will read the store itself.
    // A count of 0 is skipped because the subscript would create an entry, and positions() would
    // then report a fixture that has none.
    if (m_positioned && count) (*m_positioned)[fixture] += count;
}

void LayerSelectionIndex::positionRemoved(const TessaroFixture* fixture) {
    if (!m_positioned) return;
    // A fixture keeps its place in the set while any of its positions is left.
    auto it = m_positioned->find(fixture);
    // The test itself lowers the count: of two positions, the first removal leaves 1 and the
    // second erases the fixture.
    if (it != m_positioned->end() && --it->second == 0) m_positioned->erase(it);
}

}  // namespace Plendra
