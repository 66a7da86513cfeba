/*
 * Keeps the rows of the layer list in step with the project manager's layers and carries list
 * actions back to the store. The manager's notices insert a row, rebuild the rows or move the
 * highlight, while renaming and removing change the store first, then the row of the same index,
 * then the screen. This relies on rows and the manager's currentLayers sharing one order. Creating
 * a layer on the selected fixtures is the longest path: it saves the layer, then resets effects
 * and canvas before selecting it.
 */
#include "Selection/LayerSelectorViewModel.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "Effects/ColorEffect.h"
#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Ground/ProcessWide.h"
#include "Ground/SlideStep.h"
#include "HardwareLink/PlayWriteViewModel.h"
#include "Playback/PlayedScenes.h"
#include "Stage/FixtureValuesHelper.h"
#include "Stage/StoredFixtureViews.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFixture.h"
#include "Store/TessaroLayer.h"
#include "Store/TessaroScene.h"
#include "Tarnwick/Fixture.h"

namespace Plendra {

// The manager gets this object through its private LayerRows base, a conversion open only to the
// class itself. The registration is held in m_rows, so it lasts as long as the model.
LayerSelectorViewModel::LayerSelectorViewModel(ProjectManager& manager, EffectEngine& engine,
                                               const PlayedScenes& playWrite)
    : m_manager(manager), m_engine(engine), m_playWrite(playWrite), m_rows(manager.attach(*this)) {}

std::shared_ptr<LayerSelectorViewModel> LayerSelectorViewModel::make(
    ProjectManager& manager, EffectEngine& engine, const PlayedScenes& playWrite) {
    return std::make_shared<LayerSelectorViewModel>(manager, engine, playWrite);
}

LayerSelectorViewModel& LayerSelectorViewModel::shared() {
    return ProcessWide<LayerSelectorViewModel>::get("LayerSelectorViewModel");
}

void LayerSelectorViewModel::reload() const { reloadLayerTableViewClosure(); }

void LayerSelectorViewModel::stopEffects() const { m_engine.manager().stopEffects(); }

std::vector<LayerSelectorViewModel::FixtureView> LayerSelectorViewModel::selectedFixtureViews()
    const {
    const FixtureModel& fixtures = m_engine.fixtureModel;
    return storedFixtureViews<FixtureView>(
        fixtures, FixtureValuesHelper::selectedFixtureViewsInSelectionOrder(fixtures));
}

std::vector<LayerSelectorViewModel::FixtureView> LayerSelectorViewModel::allFixtureViews() const {
    return storedFixtureViews<FixtureView>(m_engine.fixtureModel, m_engine.fixtureModel.views());
}

void LayerSelectorViewModel::editFixtureViews() const {
    // The model's flag is set before it is passed on to the views.
    m_engine.fixtureViewModel.editMode = true;
    m_engine.fixtureViewModel.propagateEditMode();
}

bool LayerSelectorViewModel::playWriteHasSelectedScenes() const {
    return !m_playWrite.selectedScenes.empty();
}

void LayerSelectorViewModel::insertCreatedLayerRow(const std::string& name) {
    layerCellViewModels.insert(layerCellViewModels.begin(), {name});
    reload();
    // The insertion moved the other rows down by one, so the old index would now highlight the
    // layer above the one it meant; -1 highlights none. The second reload shows this before the
    // listener is told.
    currentlySelectedLayerRow = -1;
    stopEffects();
    reload();
    if (auto* l = m_listeners.get()) l->addLayerClosure();
}

void LayerSelectorViewModel::reloadLayerCells() {
    layerCellViewModels.clear();
    for (auto* layer : m_manager.layersOfCurrentScene())
        layerCellViewModels.push_back({layer->name().value_or("")});
    reload();
    if (auto* l = m_listeners.get()) l->layerRowsChanged();
}

void LayerSelectorViewModel::layerMoved(size_t from, size_t to) {
    // The highlighted row goes with its layer, and the rows between close up.
    auto& s = currentlySelectedLayerRow;
    const auto f = int64_t(from), t = int64_t(to);
    if (s < 0) return;
    // Only the highlight changes here, not the rows. With row 2 highlighted, a move from 0 to 3
    // makes it 1; with row 1 highlighted, a move from 3 to 1 makes it 2.
    if (s == f)
        s = t;
    else if (f < s && t >= s)
        --s;
    else if (f > s && t <= s)
        ++s;
}

std::vector<std::string> LayerSelectorViewModel::layerNames() const {
    std::vector<std::string> names;
    for (const auto& c : layerCellViewModels) names.push_back(c.layerName);
    return names;
}

bool LayerSelectorViewModel::renameLayer(const std::string& name, int64_t row) {
    if (row < 0 || size_t(row) >= m_manager.currentLayers.size()) return false;
    auto* layer = m_manager.currentLayers[size_t(row)];
    layer->setName(name);
    layer->setIsFavorite(false);
    m_manager.saveContext();
    // The row is checked apart from the layer, since the two lists are filled separately and can
    // differ in length.
    if (size_t(row) < layerCellViewModels.size()) layerCellViewModels[size_t(row)].layerName = name;
    reload();
    // The timeline open beside the list names the layer on its row too.
    m_engine.timelineViewModel.refreshRowsFromLayers();
    return true;
}

bool LayerSelectorViewModel::removeLayerFromScene(int64_t row) {
    if (!m_manager.currentScene || row < 0 || size_t(row) >= m_manager.currentLayers.size())
        return false;
    m_manager.currentScene->removeLayersObject(m_manager.currentLayers[size_t(row)]);
    // Read again only after the removal, because `row` indexes the list as it was before.
    m_manager.reloadCurrentLayers();
    m_manager.saveContext();
    if (size_t(row) < layerCellViewModels.size())
        layerCellViewModels.erase(layerCellViewModels.begin() + row);
    reload();
    if (auto* l = m_listeners.get()) l->layerRowsChanged();
    return true;
}

// The inner block stores the layer with its fixtures and positions; the rest clears the canvas
// state and opens the layer at row 0. With no fixture selected the layer is still created, just
// without fixtures.
void LayerSelectorViewModel::createLayerForSelectedFixtures() {
    {
        // The layer's save and one a fixture reach the disk as one commit.
        ProjectManager::SaveBatch batch(m_manager);
        m_manager.createLayer(EffectTypes::storedIndex(layerTypeCreated));
        // Positions run on from the previous fixture's last cell, so cells never share a number.
        // They join together: one fixture at a time searched every position made before it.
        int64_t next = 1;
        std::vector<std::pair<int16_t, TessaroFixture*>> numbered;
        for (auto& s : selectedFixtureViews()) {
            if (!s.fixture) continue;
            if (m_manager.currentLayer) m_manager.currentLayer->addFixtureObject(s.fixture);
            // The product is taken in 64 bits, and a negative one counts as 0 so that `next` never
            // runs backwards. A 3 by 4 fixture followed by a 2 by 2 one start at 1 and 13, and the
            // next would start at 17.
            int64_t cells = std::max<int64_t>(int64_t(s.fixture->rows()) * s.fixture->columns(), 0);
            // Starts are stored in 16 bits. A fixture that would start past 32767 joins the layer
            // but gets no positions.
            if (next <= 32767) numbered.emplace_back(int16_t(next), s.fixture);
            next += cells;
        }
        if (!numbered.empty()) m_manager.addFixturePositionsOfEach(numbered, true);
    }
    TessaroArea* first = m_manager.currentAreas.empty() ? nullptr : m_manager.currentAreas.front();
    // The null test matters: with no areas and no current area, two null pointers would otherwise
    // match as the first area.
    bool firstIsCurrent = m_manager.currentArea && m_manager.currentArea == first;
    bool scenesPlaying = playWriteHasSelectedScenes();
    for (auto& v : allFixtureViews()) {
        if (!v.view) continue;
        // With the first area current, fixtures of any area go on; otherwise only those of the
        // current area do.
        if (!firstIsCurrent && (!v.fixture || v.fixture->area() != m_manager.currentArea)) continue;
        // Selected views keep their colours, and while scenes are chosen for playing or writing,
        // so do the others.
        if (v.view->tessaroSelectedMode != TessaroSelectedMode::Unselected || scenesPlaying)
            continue;
        for (auto& e : v.view->effectViews()) e->fixtureFillColor = RgbaColor::black();
    }
    editFixtureViews();
    Tarnwick::Fixture::deleteAll();
    // Cleared only now, as the loop above adds fixtures through currentLayer.
    m_manager.setCurrentLayer(nullptr);
    // A fresh plain colour effect as the current one, paused flag cleared at the end.
    m_engine.manager().currentEffect = std::make_shared<ColorEffect>(m_engine);
    currentlySelectedLayerRow = 0;
    stopEffects();
    reload();
    m_manager.selectLayer(0);
    // Drops whatever the selection left unsaved in the context. The new layer survives because its
    // batch ended above.
    if (m_manager.context().hasChanges()) m_manager.context().rollback();
    // Opening the layer's effect left edit mode; the new layer is edited on.
    editFixtureViews();
    if (m_manager.context().hasChanges()) m_manager.context().rollback();
    // The current effect is read afresh, since selecting the layer may have replaced the one made
    // above.
    if (const auto effect = m_engine.manager().currentEffect) effect->setPaused(false);
}

void LayerSelectorViewModel::setSlideVelocity(double velocity) {
    m_slideVelocity = velocity;
    runSlideStep(
        slideStepFor(velocity, layerIsSlidIn, m_sliding, swipeVelocityThreshhold),
        [this] { slideOutLayers(); }, [this] { slideInLayers(); });
}

void LayerSelectorViewModel::slideOutLayers() {
    // Both flags are set before the listener is called, so it sees the new state if it asks.
    // m_sliding then stays set until slideAnimationEnded.
    layerIsSlidIn = false;
    m_sliding = true;
    if (auto* l = m_listeners.get()) l->slideOutLayerContainer();
    reload();
}

void LayerSelectorViewModel::slideInLayers() {
    layerIsSlidIn = true;
    m_sliding = true;
    if (auto* l = m_listeners.get()) l->slideInLayerContainer();
    reload();
}

int LayerSelectorViewModel::containerYPosition() const {
    // Each row lifts the container by half a cell, 24, up to 8 rows: none gives 364, three give
    // 292, eight or more give 172.
    int rows = int(std::min<size_t>(layerCellViewModels.size(), 8));
    return sideTableViewContainerOriginalYPos - rows * (sideTableViewCellHeight / 2);
}

}  // namespace Plendra
