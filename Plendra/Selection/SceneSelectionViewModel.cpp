#include "Selection/SceneSelectionViewModel.h"

#include "Selection/LayerSelectorViewModel.h"
#include "Tarnwick/Fixture.h"

namespace Plendra {

SceneSelectionViewModel::SceneSelectionViewModel(ProjectManager& manager) : m_manager(manager) {
    m_manager.neighbours.sceneIndex = [this] { return sceneIndex; };
    m_manager.neighbours.setSceneIndex = [this](int64_t index) { sceneIndex = index; };
    m_manager.neighbours.loadSelectedScene = [this] { loadSelectedScene(); };
}

SceneSelectionViewModel::~SceneSelectionViewModel() {
    m_manager.neighbours.sceneIndex = nullptr;
    m_manager.neighbours.setSceneIndex = nullptr;
    m_manager.neighbours.loadSelectedScene = nullptr;
}

SceneSelectionViewModel& SceneSelectionViewModel::shared() {
    static auto* model = [] {
        auto* m = new SceneSelectionViewModel(ProjectManager::shared());
        m->neighbours.clearLayerSelection = [] {
            LayerSelectorViewModel::shared().currentlySelectedLayerRow = -1;
        };
        return m;
    }();
    return *model;
}

bool SceneSelectionViewModel::loadSelectedScene() {
    auto scenes = m_manager.scenesOfCurrentArea();
    if (sceneIndex < 0 || size_t(sceneIndex) >= scenes.size()) return false;
    m_manager.scheduleEffects.clear();
    m_manager.scheduleLayers.clear();
    m_manager.currentScene = scenes[size_t(sceneIndex)];
    if (updateSceneName) updateSceneName(sceneIndex);
    if (neighbours.clearLayerSelection) neighbours.clearLayerSelection();
    if (neighbours.stopEffects) neighbours.stopEffects();
    if (m_manager.context().hasChanges()) m_manager.context().rollback();
    Tarnwick::Fixture::deleteAll();
    m_manager.setCurrentLayer(nullptr);
    if (neighbours.newCurrentEffect) neighbours.newCurrentEffect();
    m_manager.ensureCurrentArea();
    if (neighbours.stopPlayback) neighbours.stopPlayback();
    if (m_manager.loadSceneLayers) m_manager.loadSceneLayers();
    return true;
}

}  // namespace Plendra
