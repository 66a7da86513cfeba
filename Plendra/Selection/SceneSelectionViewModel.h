#pragma once

#include <cstdint>
#include <functional>

#include "Ground/ListenerSlot.h"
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

    // The canvas showing the scene's name.
    class Listener {
    public:
        virtual void updateSceneName(int64_t index) = 0;

    protected:
        ~Listener() = default;
    };
    [[nodiscard]] ListenerSlot<Listener>::Registration attach(Listener& listener) {
        return {m_listeners, listener};
    }

    // The store's: the index the store re-applies when the current area is set again.
    int64_t& sceneIndex;

    // Has the listener, if any, show the name of the scene at `index`.
    void showSceneName(int64_t index) const;

    // False (nothing loaded) when `sceneIndex` names no scene of the current area.
    bool loadSelectedScene() override;

private:
    ProjectManager& m_manager;
    LayerSelectorViewModel& m_layers;
    EffectEngine& m_engine;
    ListenerSlot<Listener> m_listeners;
    ListenerSlot<SceneLoader>::Registration m_storeLink;
};

}  // namespace Plendra
