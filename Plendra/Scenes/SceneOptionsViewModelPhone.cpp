#include "Scenes/SceneOptionsViewModelPhone.h"

namespace Plendra {

SceneOptionsViewModelPhone& SceneOptionsViewModelPhone::shared() {
    static SceneOptionsViewModelPhone model;
    return model;
}

void SceneOptionsViewModelPhone::setSceneName(const std::string& name) {
    sceneName = name;
    if (updateScene) updateScene();
}

void SceneOptionsViewModelPhone::setAreaName(const std::string& name) {
    areaName = name;
    if (updateArea) updateArea();
}

}  // namespace Plendra
