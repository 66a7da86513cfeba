#include "Effects/LayerSelectionIndex.h"

#include <algorithm>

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
    const auto& entries = m_canvas.fixturesDictionary;
    // A canvas changed since the index was made is indexed again rather than misread.
    if (!m_entriesMade || m_entriesOf != entries.size()) {
        ++m_passes;
        m_entries.clear();
        m_entries.reserve(entries.size());
        for (size_t i = 0; i < entries.size(); ++i) m_entries.try_emplace(entries[i].view.get(), i);
        m_entriesOf = entries.size();
        m_entriesMade = true;
    }
    auto it = m_entries.find(&view);
    if (it == m_entries.end()) return nullptr;
    const auto& entry = entries[it->second];
    if (entry.view.get() == &view) return &entry;
    m_entriesMade = false;
    return entryOf(view);
}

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
    m_newCells.push_back(cell);
    m_newFixtures.push_back(fixture);
}

void LayerSelectionIndex::released(const std::vector<ViewRef>& cells) {
    if (!m_held) return;
    for (const auto& cell : cells) m_held->erase(cell.get());
}

void LayerSelectionIndex::flush() {
    const auto fixtures = std::move(m_newFixtures);
    const auto cells = std::move(m_newCells);
    m_newFixtures.clear();
    m_newCells.clear();
    for (const auto& fixture : fixtures) m_effect.addFixture(fixture);
    if (!cells.empty()) m_effect.addFixtureViews(cells);
}

bool LayerSelectionIndex::lists(const std::vector<std::shared_ptr<void>>& list,
                                const void* fixture) {
    if (!m_indexed) {
        ++m_passes;
        return std::any_of(list.begin(), list.end(),
                           [&](const std::shared_ptr<void>& f) { return f.get() == fixture; });
    }
    if (!m_listed || m_listedOf != &list) {
        ++m_passes;
        m_listed.emplace();
        for (const auto& f : list) m_listed->insert(f.get());
        m_listedOf = &list;
    }
    return m_listed->contains(fixture);
}

void LayerSelectionIndex::listed(const void* fixture, bool in) { mark(m_listed, fixture, in); }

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
            m_positioned->insert(position->fixture());
    }
    return m_positioned->contains(fixture);
}

void LayerSelectionIndex::positioned(const TessaroFixture* fixture) {
    mark(m_positioned, fixture, true);
}

}  // namespace Plendra
