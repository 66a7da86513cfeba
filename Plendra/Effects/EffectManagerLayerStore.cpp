// The store's and the editors' side of layer editing: the speed and time page,
// the stored fixtures and positions of the edited layer, and its unsaved changes.
#include <algorithm>

#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Effects/SpeedTimeEditor.h"
#include "Effects/StoredLayerFixtures.h"
#include "Store/ProjectManager.h"
#include "Store/StoreEntities.h"

namespace Plendra {

namespace {

// The store whose current layer is the one being edited. None while show data is generated,
// nor while the engine plays another stored layer than the store's current one (the play and
// write screen's scenes): those layers come with fixtures of their own, and what their effects
// pick up must not land in whichever layer the store has current (a later save would keep it).
ProjectManager* storeOfEditedLayer(const EffectEngine& engine) {
    auto* store = &engine.projectManager;
    if (!store->currentLayer || engine.showData.generatingNSAData) return nullptr;
    const auto& played = engine.currentLayer;
    if (played && played->storedLayer && played->storedLayer != store->currentLayer) return nullptr;
    return store;
}

}  // namespace

void EffectManager::configureSpeedTimeEditor(int typeIndex) {
    auto* editor = m_engine.speedTimeEditor();
    if (!editor) return;
    if (typeIndex == 0)
        editor->fill({EffectParameterName::Time});
    else
        editor->fill({EffectParameterName::Time, EffectParameterName::Speed});
}

TessaroFixture* EffectManager::storedFixtureOf(const TessaroTouchMoveView& view,
                                               LayerSelectionIndex& index) const {
    const auto* entry = index.entryOf(view);
    if (!entry || !entry->storedFixture) return nullptr;
    // The canvas's handle points at the store's fixture; only a fixture of the store matches.
    return index.storeFixture(m_engine.projectManager, entry->storedFixture.get());
}

// The fixtures of the edited layer's positions, in position order and each once, as the
// canvas's handles. False when the store does not hold the layer being loaded (no store,
// no current layer, or show data being generated from layers of its own).
bool EffectManager::storedLayerFixtures(std::vector<std::shared_ptr<void>>& handles) {
    auto* store = storeOfEditedLayer(m_engine);
    if (!store) return false;
    store->reloadCurrentFixturePositions();
    size_t missing = 0;
    handles =
        storedLayerFixtureHandles(store->currentFixturePositions, m_engine.fixtureModel, &missing);
    for (size_t k = 0; k < missing; ++k)
        m_engine.log("editLayerEffect: a fixture position without a fixture is skipped");
    return true;
}

void EffectManager::rollBackUnsavedEdits() {
    auto& store = m_engine.projectManager;
    // The generator's loads leave the store as the play and write model set it up.
    if (m_engine.showData.generatingNSAData || !store.context().hasChanges()) return;
    store.context().rollback();
    // The positions list must not keep positions the rollback dropped.
    store.reloadCurrentFixturePositions();
}

void EffectManager::addFixturePositionForView(const TessaroTouchMoveView& view,
                                              LayerSelectionIndex& index) {
    auto* store = storeOfEditedLayer(m_engine);
    auto* fixture = store ? storedFixtureOf(view, index) : nullptr;
    // A fixture with positions gets no more.
    if (!store || !fixture || index.positions(*store, fixture)) return;
    const auto& positions = store->currentFixturePositions;
    int first = positions.empty() ? 1 : positions.back()->fixturePosition() + 1;
    const size_t before = positions.size();
    const auto number = static_cast<int16_t>(std::min(first, 32767));
    // Indexed, the set above is the store's own look-up, kept right as positions come and go.
    if (index.indexed())
        store->appendFixturePositions(number, *fixture);
    else
        store->addFixturePositions(number, *fixture, false);
    index.positioned(fixture, positions.size() - before);
}

void EffectManager::linkStoredFixture(const TessaroTouchMoveView& view, bool add,
                                      LayerSelectionIndex& index) {
    auto* store = storeOfEditedLayer(m_engine);
    auto* fixture = store ? storedFixtureOf(view, index) : nullptr;
    if (!store || !fixture) return;
    auto* layer = store->currentLayer;
    const bool present = index.links(*layer, fixture);
    if (add && !present) layer->addFixtureObject(fixture);
    if (!add && present) layer->removeFixtureObject(fixture);
    if (add != present) index.linked(fixture, add);
}

void EffectManager::removeStoredPositionAt(size_t place, LayerSelectionIndex& index) {
    auto* store = storeOfEditedLayer(m_engine);
    if (!store) return;
    const auto& positions = store->currentFixturePositions;
    const size_t before = positions.size();
    const TessaroFixture* fixture = place < before ? positions[place]->fixture() : nullptr;
    store->removeFixturePosition(place);
    if (positions.size() != before) index.positionRemoved(fixture);
}

}  // namespace Plendra
