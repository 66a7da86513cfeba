#pragma once

#include <cstdint>
#include <functional>

#include "Store/ProjectManager.h"

namespace Plendra {

// Which scene of the current area is shown, and loading it: unsaved edits are
// thrown away and effects, layer selection and playback start clean.
class SceneSelectionViewModel {
public:
    struct Neighbours {
        std::function<void()> clearLayerSelection;
        std::function<void()> stopEffects;
        std::function<void()> newCurrentEffect;
        std::function<void()> stopPlayback;
    };

    // Becomes the manager's scene index and scene loader.
    explicit SceneSelectionViewModel(ProjectManager& manager);
    ~SceneSelectionViewModel();
    SceneSelectionViewModel(const SceneSelectionViewModel&) = delete;
    SceneSelectionViewModel& operator=(const SceneSelectionViewModel&) = delete;
    static SceneSelectionViewModel& shared();

    Neighbours neighbours;
    int64_t sceneIndex = 0;
    std::function<void(int64_t)> updateSceneName;

    // False (nothing loaded) when `sceneIndex` names no scene of the current area.
    bool loadSelectedScene();

private:
    ProjectManager& m_manager;
};

}  // namespace Plendra
