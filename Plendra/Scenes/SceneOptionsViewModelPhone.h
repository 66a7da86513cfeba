#pragma once

#include <functional>
#include <string>

namespace Plendra {

// The names on the phone's scene and area buttons; the canvas writes them and
// calls the matching callback.
class SceneOptionsViewModelPhone {
public:
    static SceneOptionsViewModelPhone& shared();

    std::string sceneName = "Scene 1";
    std::string areaName = "Global";
    std::function<void()> updateScene;
    std::function<void()> updateArea;

    void setSceneName(const std::string& name);
    void setAreaName(const std::string& name);
};

}  // namespace Plendra
