#pragma once

namespace Plendra {

// The scene selection: loads the scene at the store's `sceneIndex`.
class SceneLoader {
public:
    virtual ~SceneLoader() = default;
    // False (nothing loaded) when the index names no scene of the current area.
    virtual bool loadSelectedScene() = 0;
};

}  // namespace Plendra
