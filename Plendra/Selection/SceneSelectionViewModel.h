#pragma once

#include <cstdint>
#include <functional>

#include "Store/ProjectManager.h"

namespace Plendra {

class EffectEngine;
class LayerSelectorViewModel;

// Which scene of the current area is shown, and loading it: unsaved edits are
// thrown away and effects, layer selection and playback start clean.
class SceneSelectionViewModel : public SceneLoader {
public:
    // Becomes the manager's scene loader. A loaded scene clears the layer
    // list's selected row and starts the engine's effects and clock clean.
    SceneSelectionViewModel(ProjectManager& manager, LayerSelectorViewModel& layers,
                            EffectEngine& engine);
    ~SceneSelectionViewModel() override;
    SceneSelectionViewModel(const SceneSelectionViewModel&) = delete;
    SceneSelectionViewModel& operator=(const SceneSelectionViewModel&) = delete;
    static SceneSelectionViewModel& shared();

    // The store's: the index the store re-applies when the current area is set again.
    int64_t& sceneIndex;
    std::function<void(int64_t)> updateSceneName;

    // False (nothing loaded) when `sceneIndex` names no scene of the current area.
    bool loadSelectedScene() override;

private:
    ProjectManager& m_manager;
    LayerSelectorViewModel& m_layers;
    EffectEngine& m_engine;
    ListenerSlot<SceneLoader>::Registration m_storeLink;
};

}  // namespace Plendra
