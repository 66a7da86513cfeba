/*
 * Keeps one flag per layer for each area, numbered through the pre-programmed layers and then the
 * starred ones, plus a total over all areas. Picking a layer also puts a copy of it in the store
 * as a live preview, which is deleted on unpicking, on a change of area and before scenes are
 * made. Flags outlive their previews, so picks in several areas add up until generateScenes turns
 * them into scenes. reloadWizardData has to fill the lists before picks can be made, and the
 * attached view hears of changes through m_views.
 */
#include "Scenes/WizardViewModel.h"

#include <algorithm>

#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Ground/ProcessWide.h"
#include "Selection/AreaSelectorViewModel.h"
#include "Stage/FixtureViewModel.h"
#include "Store/SortedQueries.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroColorMix.h"
#include "Store/TessaroFixture.h"
#include "Store/TessaroFixturePosition.h"
#include "Store/TessaroLayer.h"

namespace Plendra {

namespace {

WizardLayerCellVM cellOf(const ProjectManager& manager, const TessaroLayer& layer) {
    auto mixes = layer.colorMixes();
    // The highest position comes first, so 0, 2, 1 becomes 2, 1, 0; mixes at equal positions keep
    // their order.
    std::stable_sort(mixes.begin(), mixes.end(),
                     [](auto* a, auto* b) { return a->position() > b->position(); });
    return {layer.name().value_or(""), layer.type(), manager.colorValues(mixes), nullptr};
}

}  // namespace

WizardViewModel& WizardViewModel::shared() {
    return ProcessWide<WizardViewModel>::get("WizardViewModel");
}

// The number counts picks in all areas: two in one and one in another make 3. Both layouts' calls
// are made, and each screen leaves the one it does not use empty.
void WizardViewModel::setLayerSelectedNumbers(int64_t n) {
    m_layerSelectedNumbers = n;
    if (auto* v = m_views.get()) {
        v->updateButton();
        v->enableGenerateButtonPhone(n != 0);
    }
}

// Looks the layer up in the manager's present lists, not in the wizard's cells, and gives nullptr
// outside them.
TessaroLayer* WizardViewModel::offered(int64_t index, bool starred) const {
    auto layers = starred ? m_manager.favoriteLayers() : m_manager.tessaroPreProgrammedLayers;
    if (index < 0 || size_t(index) >= layers.size()) return nullptr;
    return layers[size_t(index)];
}

WizardAreaCellVM* WizardViewModel::currentAreaCell() {
    if (areaSelected < 0 || size_t(areaSelected) >= areasCellsViewModels.size()) return nullptr;
    return &areasCellsViewModels[size_t(areaSelected)];
}

void WizardViewModel::reloadWizardData() {
    // Previews of an earlier run go before their lists do.
    clearPreviewLayers();
    // Marks the opening these lists belong to; generateScenes checks it before it uses the picks.
    m_loadedOpening.chosen();
    areasCellsViewModels.clear();
    starredLayersCellViewModels.clear();
    preProgrammedLayersCellViewModels.clear();
    selectArea(0);
    setLayerSelectedNumbers(0);
    for (auto* l : m_manager.favoriteLayers())
        starredLayersCellViewModels.push_back(cellOf(m_manager, *l));
    for (auto* l : m_manager.tessaroPreProgrammedLayers)
        preProgrammedLayersCellViewModels.push_back(cellOf(m_manager, *l));
    // The flags need a slot for each layer in both sections, so this sum comes after both lists
    // are filled: 4 and 2 give 6 flags, the first starred one at 4.
    size_t n = preProgrammedLayersCellViewModels.size() + starredLayersCellViewModels.size();
    for (auto* a : m_manager.currentAreas)
        areasCellsViewModels.push_back({a->name().value_or(""),
                                        AreaSelectorViewModel::areaColor(a->color()),
                                        std::vector<bool>(n, false), 0});
    // The view is told last, when its rows can be read from complete lists.
    if (auto* v = m_views.get()) v->reloadView();
}

void WizardViewModel::selectArea(int64_t index) {
    // Previews belong to the area being left. Its flags stay, so coming back shows the same picks,
    // but without live copies.
    clearPreviewLayers();
    FixtureViewModel& canvas = m_engine.fixtureViewModel;
    // The wizard edits what it previews: the canvas's views take edit mode with it.
    canvas.editMode = true;
    canvas.propagateEditMode();
    areaSelected = index;
    m_manager.selectArea(index);
    // Only the chosen area's fixtures stay enabled while the wizard previews it.
    canvas.activatedArea = m_manager.currentArea;
    canvas.updateEnabledFixtureViews();
    m_engine.manager().stopEffects();
}

bool WizardViewModel::selectLayer(int64_t index, bool starred) {
    auto* layer = offered(index, starred);
    auto* area = currentAreaCell();
    size_t k = size_t(index) + (starred ? preProgrammedLayersCellViewModels.size() : 0);
    // The manager's list and the loaded cells may differ in length, so the index must fit both. A
    // negative index makes k wrap, but offered has already returned nullptr for it and the test
    // ends there.
    if (!layer || !area || size_t(index) >= list(starred).size() ||
        k >= area->layersSelected.size() || area->layersSelected[k])
        return false;
    setLayerSelectedNumbers(m_layerSelectedNumbers + 1);
    addPreviewLayer(*layer, index, starred);
    area->layersSelected[k] = true;
    ++area->numberLayerSelected;
    return true;
}

// Works from the loaded cells and flags alone. A pick made before a change of area has no preview
// left, and removePreviewLayer ignores its null pointer.
bool WizardViewModel::deselectLayer(int64_t index, bool starred) {
    auto* area = currentAreaCell();
    size_t k = size_t(index) + (starred ? preProgrammedLayersCellViewModels.size() : 0);
    if (!area || index < 0 || size_t(index) >= list(starred).size() ||
        k >= area->layersSelected.size() || !area->layersSelected[k])
        return false;
    removePreviewLayer(list(starred)[size_t(index)].layerSelected);
    // The copy has been deleted, so the cell must not keep pointing at it.
    list(starred)[size_t(index)].layerSelected = nullptr;
    setLayerSelectedNumbers(m_layerSelectedNumbers - 1);
    area->layersSelected[k] = false;
    --area->numberLayerSelected;
    return true;
}

// `index` must lie within the section's cell list, as selectLayer has checked; it is not tested
// again here.
void WizardViewModel::addPreviewLayer(TessaroLayer& layer, int64_t index, bool starred) {
    auto* copy = m_manager.copyLayer(layer);
    // Area 0 stands for the whole stage here: its preview takes the fixtures of all areas, while
    // another area's takes only its own.
    if (areaSelected != 0) {
        if (m_manager.currentArea) copy->addFixture(m_manager.currentArea->fixtures());
    } else {
        for (auto* a : m_manager.currentAreas) copy->addFixture(a->fixtures());
    }
    // Starting at -1 puts the first layer at position 0; with 7 as the highest, the copy gets 8.
    // The cap keeps the value within int16_t.
    int64_t top = -1;
    for (auto* s : m_manager.scheduleLayers) top = std::max<int64_t>(top, s->position());
    copy->setPosition(int16_t(std::min<int64_t>(top + 1, 32767)));
    // Numbers run on across fixtures: one of 2 by 3 cells takes 1 to 6, and a following one of 1
    // by 2 takes 7 and 8. Past 32767 no more positions are made.
    int64_t number = 1;
    for (auto* f : copy->fixture()) {
        int64_t cells = std::max<int64_t>(int64_t(f->rows()) * f->columns(), 0);
        for (int64_t c = 0; c < cells && number <= 32767; ++c) {
            auto* p = m_manager.context().insert<TessaroFixturePosition>();
            p->setFixturePosition(int16_t(number++));
            copy->addFixturePositionsObject(p);
            f->addFixturePositionObject(p);
        }
    }
    // A preview replaced without being withdrawn goes too.
    auto& cell = list(starred)[size_t(index)];
    if (cell.layerSelected && cell.layerSelected != copy) removePreviewLayer(cell.layerSelected);
    cell.layerSelected = copy;
    m_manager.saveContext();
    m_manager.currentLayers.push_back(copy);
    m_manager.selectLayer(m_manager.currentLayers.size() - 1);
    if (const auto effect = m_engine.manager().currentEffect) effect->setPaused(false);
}

// Takes the copy out of each list that may point to it before deleting it, since a pointer left
// behind would dangle.
void WizardViewModel::removePreviewLayer(TessaroLayer* layer) {
    if (!layer) return;
    auto& scheduled = m_manager.scheduleLayers;
    auto at = std::find(scheduled.begin(), scheduled.end(), layer);
    if (at != scheduled.end()) {
        // The two schedule lists run in parallel, so the effect is erased at the layer's old
        // index, which is taken before the erase. The effects list may be shorter.
        const size_t j = size_t(at - scheduled.begin());
        scheduled.erase(at);
        auto& effects = m_manager.scheduleEffects;
        if (j < effects.size()) effects.erase(effects.begin() + long(j));
    }
    // Its effect goes whether the store scheduled it or not: the preview leaves the device too.
    m_engine.manager().dropStoredLayer(layer);
    auto& current = m_manager.currentLayers;
    current.erase(std::remove(current.begin(), current.end(), layer), current.end());
    if (m_manager.currentLayer == layer) m_manager.setCurrentLayer(nullptr);
    auto& positions = m_manager.currentFixturePositions;
    // The positions are read from the layer, so this has to come before the layer is deleted.
    for (auto* p : layer->fixturePositions())
        positions.erase(std::remove(positions.begin(), positions.end(), p), positions.end());
    // The copy belongs to no area or scene: it leaves the store with its positions.
    m_manager.context().deleteObject(layer);
    m_manager.saveContext();
}

// Removes the previews of both sections but leaves flags and counts alone, which selectArea and
// generateScenes rely on.
void WizardViewModel::clearPreviewLayers() {
    for (auto* l : {&preProgrammedLayersCellViewModels, &starredLayersCellViewModels})
        for (auto& cell : *l) {
            removePreviewLayer(cell.layerSelected);
            cell.layerSelected = nullptr;
        }
    m_manager.currentFixturePositions.clear();
}

void WizardViewModel::generateScenes() {
    // Picks name areas by place, which would point at other areas in another project, so they are
    // discarded by the reload.
    if (!m_loadedOpening.chosenInOpenProject()) {
        reloadWizardData();
        if (auto* v = m_views.get()) v->showProjectReplaced();
        return;
    }
    // The preview copies leave the store before the scenes are made; the flags read below survive
    // this.
    clearPreviewLayers();
    size_t p = preProgrammedLayersCellViewModels.size();
    for (size_t i = 0; i < areasCellsViewModels.size(); ++i) {
        auto& area = areasCellsViewModels[i];
        for (size_t k = 0; k < area.layersSelected.size(); ++k) {
            if (!area.layersSelected[k]) continue;
            bool starred = k >= p;
            // With 4 pre-programmed layers, flag 5 is starred layer 1. A layer no longer offered
            // makes no scene, but its flag is cleared all the same.
            if (auto* layer = offered(int64_t(starred ? k - p : k), starred))
                m_manager.applyFavoriteLayer(i, *layer, starred);
            area.layersSelected[k] = false;
        }
        area.numberLayerSelected = 0;
    }
    // Flags and counts are already empty when the view is told, so it refills from the final state
    // before the wizard closes.
    setLayerSelectedNumbers(0);
    if (auto* v = m_views.get()) v->sceneHaveBeenGenerated();
    m_engine.fixtureViewModel.closeWizardScreen();
}

}  // namespace Plendra
