/*
 * Keeps the canvas's entries in one ordered list and answers look-ups by view. Outside a look-up
 * scope entryOf walks the list; inside one it uses a shared index, built on first use and dropped
 * when the outermost scope ends.
 */
#include "Stage/FixtureModel.h"

#include <array>

#include "Stage/FixtureEntryIndex.h"

namespace Plendra {

std::string_view fixtureModeTypeText(FixtureModeType mode) {
    // Indexed by the enum's value, so the texts must keep the enumerators' order.
    static constexpr std::array<std::string_view, 4> kTexts = {"fixtureSelectionDraw", "sel_add",
                                                               "sel_minus", "warp"};
    return kTexts[static_cast<size_t>(mode)];
}

int FixtureModel::totalMatrixSubs() const {
    int total = 0;
    for (const auto& entry : fixturesDictionary)
        if (entry.view && entry.view->matrixSubTotal > 0) total += entry.view->matrixSubTotal;
    return total;
}

std::vector<TessaroTouchMoveView::Ref> FixtureModel::views() const {
    std::vector<TessaroTouchMoveView::Ref> out;
    out.reserve(fixturesDictionary.size());
    for (const auto& entry : fixturesDictionary)
        if (entry.view) out.push_back(entry.view);
    return out;
}

// Defined here, where FixtureEntryIndex is complete, as the unique_ptr to it needs.
FixtureModel::FixtureModel() = default;
FixtureModel::~FixtureModel() = default;

// The answer points into the vector, so adding or removing entries can leave it dangling.
const FixtureModel::Entry* FixtureModel::entryOf(const TessaroTouchMoveView* view) const {
    if (m_lookupScopes > 0) {
        if (!m_index) m_index = std::make_unique<FixtureEntryIndex>();
        return m_index->find(fixturesDictionary, view, m_entryPasses);
    }
    ++m_entryPasses;
    for (const auto& entry : fixturesDictionary)
        if (entry.view.get() == view) return &entry;
    return nullptr;
}

FixtureModel::IndexedLookups::IndexedLookups(const FixtureModel& model) : m_model(model) {
    ++m_model.m_lookupScopes;
}

FixtureModel::IndexedLookups::~IndexedLookups() {
    // The index lives no longer than the call: the list changes freely outside one.
    if (--m_model.m_lookupScopes == 0) m_model.m_index.reset();
}

// Removes all entries holding the view, not just the first.
void FixtureModel::removeView(const TessaroTouchMoveView* view) {
    std::erase_if(fixturesDictionary, [&](const Entry& e) { return e.view.get() == view; });
}

}  // namespace Plendra
