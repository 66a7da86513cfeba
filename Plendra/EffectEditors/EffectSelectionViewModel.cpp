/*
 * Creates layers from a chosen effect type or a stored favourite and opens the editor on them. A
 * chosen type becomes the current effect, then a layer, then receives its starting values and is
 * saved. A favourite is inserted into the scene, given the selected fixtures in the order they
 * were picked, and saved; after that the effects are stopped and the first layer is selected again
 * in edit mode. Both paths work on the store's current layer and the engine's current effect, so
 * the order of their steps matters.
 */
#include "EffectEditors/EffectSelectionViewModel.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "Effects/EffectEngine.h"
#include "Effects/EffectFactory.h"
#include "Effects/EffectManager.h"
#include "Effects/StoredParameterEdit.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroColorMix.h"
#include "Store/TessaroFavoriteLayers.h"
#include "Store/TessaroFixture.h"
#include "Store/TessaroLayer.h"
#include "Tarnwick/Fixture.h"

namespace Plendra {

namespace {

using P = EffectParameterName;
using Start = std::vector<std::pair<P, int>>;

// The table is indexed by the type's stored index, so its rows must keep that order: index 2 gives
// Size 30 and Feather 100. An empty row is a type without starting values and must stay, or the
// rows after it would move up to the wrong types. The tables are static, so the returned reference
// stays valid.
const Start& startingParameters(EffectType type) {
    static const Start none;
    static const std::vector<Start> table = {
        {{P::Pattern, 1}, {P::Fade, 1}},
        {{P::Fade, 100}, {P::Phasing, 35}, {P::Direction, 1}},
        {{P::Size, 30}, {P::Feather, 100}},
        {{P::Amplitude, 100}},
        {{P::FadeIn, 10}, {P::FadeOut, 100}},
        {},
        {{P::Size, 20}},
        {{P::Angle, 50}, {P::Gradient, 50}},
        {{P::Size, 10}, {P::OneWay, 0}},
        {{P::Width, 10}, {P::Height, 10}},
        {{P::Width, 10}, {P::Height, 50}, {P::Number, 100}, {P::TrailSize, 100}},
        {{P::Phasing, 25},
         {P::Width, 10},
         {P::Height, 50},
         {P::Pitch, 10},
         {P::Amplitude, 50},
         {P::Offset, 50}},
        {{P::Size, 50}, {P::Number, 10}, {P::Gradient, 80}},
        {{P::Flames, 50}, {P::Width, 70}, {P::StartUp, 0}},
        {},
    };
    // A negative index becomes a huge unsigned one and falls to the empty list, as does an index
    // past the table.
    const size_t i = size_t(EffectTypes::storedIndex(type));
    return i < table.size() ? table[i] : none;
}

}  // namespace

EffectSelectionViewModel::EffectSelectionViewModel(EffectEngine& engine,
                                                   ProjectManager& projectManager,
                                                   LayerSelectorViewModel& layers)
    : m_engine(engine), m_projectManager(projectManager), m_layers(layers) {}

void EffectSelectionViewModel::showEditor() {
    auto& vm = m_engine.fixtureViewModel;
    vm.showEffectEditorViews = true;
    vm.showEffectEditViews(true);
}

void EffectSelectionViewModel::chooseEffect(EffectType type) {
    m_engine.manager().currentEffect = makeEffect(m_engine, EffectTypes::storedIndex(type));
    m_layers.layerTypeCreated = type;
    m_layers.createLayerForSelectedFixtures();
    showEditor();
    // Each value goes into both the running effect and its stored layer, so the two must exist by
    // now; the save follows so that it covers the values too.
    applyDefaultParameters(type);
    m_projectManager.saveContext();
}

void EffectSelectionViewModel::applyDefaultParameters(EffectType type) {
    // Stored as they are set: the layer plays and is written with the values the editor shows.
    for (const auto& [name, value] : startingParameters(type))
        setStoredParameter(m_engine, &m_projectManager, name, value);
}

void EffectSelectionViewModel::reloadFavorites() {
    favoriteLayersCellVM.clear();
    for (auto* layer : m_projectManager.favoriteLayers()) {
        auto mixes = layer->colorMixes();
        // Highest position first: steps at 0, 1, 2 are listed as 2, 1, 0. Steps sharing a position
        // keep the order the store gave them.
        std::stable_sort(mixes.begin(), mixes.end(),
                         [](auto* a, auto* b) { return a->position() > b->position(); });
        favoriteLayersCellVM.push_back({layer->name().value_or(""), int64_t(layer->type()),
                                        m_projectManager.colorValues(mixes), nullptr});
    }
}

size_t EffectSelectionViewModel::favoriteCount() const {
    return m_projectManager.favoriteLayers().size();
}

void EffectSelectionViewModel::blackOutUnselected() {
    auto& pm = m_projectManager;
    const bool global =
        pm.currentArea && !pm.currentAreas.empty() && pm.currentArea == pm.currentAreas.front();
    // While a scene is chosen for playing or writing, the views keep their colours.
    if (m_layers.playWriteHasSelectedScenes()) return;
    for (const auto& e : m_engine.fixtureModel.fixturesDictionary) {
        const auto* fixture = FixtureViewModel::storedFixtureOf(e.storedFixture);
        const TessaroArea* area = fixture ? fixture->area() : nullptr;
        if (!global && area != pm.currentArea) continue;
        if (!e.view || e.view->tessaroSelectedMode != TessaroSelectedMode::Unselected) continue;
        for (auto& cell : e.view->effectViews()) cell->fixtureFillColor = RgbaColor::black();
    }
}

void EffectSelectionViewModel::applyFavorite(size_t index) {
    auto& pm = m_projectManager;
    // Checked before the store is touched, so a stale index leaves the scene and selection as they
    // were.
    if (index >= pm.favoriteLayers().size()) return;
    pm.insertFavoriteIntoScene(index);

    std::vector<const FixtureModel::Entry*> selected;
    // These point into the dictionary itself, so its entries must not be added or removed until
    // the numbering loop is done.
    for (const auto& e : m_engine.fixtureModel.fixturesDictionary)
        if (e.view && e.view->tessaroSelectedMode == TessaroSelectedMode::Selected)
            selected.push_back(&e);
    // Earliest selected first, which decides the position numbers; views selected at the same time
    // stay in dictionary order.
    std::stable_sort(selected.begin(), selected.end(), [](auto* a, auto* b) {
        return a->view->timeSelected < b->view->timeSelected;
    });
    // The positions of all of them in one add and one save: each alone searched every position
    // made before it and flushed the store to disk.
    std::vector<std::pair<int16_t, TessaroFixture*>> numbered;
    int16_t first = 1;
    for (const auto* e : selected) {
        auto* fixture = FixtureViewModel::storedFixtureOf(e->storedFixture);
        // A view without a stored fixture uses up no number: if the second of three has none, the
        // others get 1 and 2.
        if (!fixture) continue;
        if (pm.currentLayer) pm.currentLayer->addFixtureObject(fixture);
        numbered.emplace_back(first, fixture);
        // The count stops at 32767 instead of wrapping to negative; further fixtures would share
        // that last position.
        if (first < INT16_MAX) ++first;
    }
    // Must come before the rollback below, which drops whatever is still unsaved by then.
    pm.addFixturePositionsOfEach(numbered, true);

    blackOutUnselected();
    Tarnwick::Fixture::deleteAll();
    // The old effect is replaced and stopped while no layer is current. Layer 0 is selected only
    // afterwards, matching the row the selector is given in between.
    pm.setCurrentLayer(nullptr);
    auto& manager = m_engine.manager();
    manager.currentEffect = std::make_shared<ColorEffect>(m_engine);
    m_layers.currentlySelectedLayerRow = 0;
    manager.stopEffects();
    m_layers.reloadLayerTableViewClosure();
    pm.selectLayer(0);
    if (pm.context().hasChanges()) pm.context().rollback();
    m_engine.fixtureViewModel.editMode = true;
    m_engine.fixtureViewModel.propagateEditMode();
    // Read again from the manager, as the selection in between may have put another effect in
    // place of the one made above.
    if (manager.currentEffect) manager.currentEffect->setPaused(false);
    showEditor();
}

}  // namespace Plendra
