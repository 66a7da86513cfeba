/*
 * Switches the program to the scene whose index the store holds. sceneIndex is a reference into
 * the manager, so a caller writes it first and then calls loadSelectedScene(). A load resets state
 * shared by the store, the engine and the layer list before it asks the manager for the scene's
 * layers; an index out of range stops it before that reset.
 */
#include "Selection/SceneSelectionViewModel.h"

#include "Effects/ColorEffect.h"
#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Ground/ProcessWide.h"
#include "Selection/LayerSelectorViewModel.h"
#include "Tarnwick/Fixture.h"

namespace Plendra {

// m_storeLink is the last member: the manager is given this loader only once the references above
// are bound, and the link is the first to go on destruction.
SceneSelectionViewModel::SceneSelectionViewModel(ProjectManager& manager,
                                                 LayerSelectorViewModel& layers,
                                                 EffectEngine& engine)
    : sceneIndex(manager.sceneIndex),
      m_manager(manager),
      m_layers(layers),
      m_engine(engine),
      m_storeLink(manager.attach(*this)) {}

SceneSelectionViewModel::~SceneSelectionViewModel() = default;

SceneSelectionViewModel& SceneSelectionViewModel::shared() {
    return ProcessWide<SceneSelectionViewModel>::get("SceneSelectionViewModel");
}

void SceneSelectionViewModel::showSceneName(int64_t index) const {
    if (auto* l = m_listeners.get()) l->updateSceneName(index);
}

bool SceneSelectionViewModel::loadSelectedScene() {
    auto scenes = m_manager.scenesOfCurrentArea();
    // The sign is tested before the cast, which would turn -1 into a huge size. With 3 scenes
    // index 3 is refused; an empty area refuses 0 too.
    if (sceneIndex < 0 || size_t(sceneIndex) >= scenes.size()) return false;
    m_manager.scheduleEffects.clear();
    m_manager.scheduleLayers.clear();
    m_manager.currentScene = scenes[size_t(sceneIndex)];
    showSceneName(sceneIndex);
    m_layers.currentlySelectedLayerRow = -1;
    // On the design screen the scene shown is the one that plays: the scene before leaves the
    // engine's schedule too, where the rewind below would start it again.
    const auto& screens = m_engine.fixtureViewModel;
    const bool design = screens.showDesignScreen && !screens.showPlayAndWriteScreen;
    if (design)
        m_engine.manager().clearSchedule();
    else
        m_engine.manager().stopEffects();
    // A caller that wants its changes kept has to save them before it loads a scene.
    if (m_manager.context().hasChanges()) m_manager.context().rollback();
    Tarnwick::Fixture::deleteAll();
    m_manager.setCurrentLayer(nullptr);
    m_engine.manager().currentEffect = std::make_shared<ColorEffect>(m_engine);
    m_manager.ensureCurrentArea();
    if (design) {
        m_engine.loadSceneEffects();
        // Loaded, not opened: no layer is the edited one.
        m_manager.setCurrentLayer(nullptr);
        m_engine.manager().currentEffect = std::make_shared<ColorEffect>(m_engine);
    }
    m_engine.timeViewModel.stopPlayback();
    m_manager.loadSceneLayers();
    return true;
}

}  // namespace Plendra
