#include "Scenes/SceneOptionsViewModelPhone.h"

namespace Plendra {

SceneOptionsViewModelPhone& SceneOptionsViewModelPhone::shared() {
    static SceneOptionsViewModelPhone model;
    return model;
}

void SceneOptionsViewModelPhone::setSceneName(const std::string& name) {
    sceneName = name;
    if (auto* b = m_bars.get()) b->updateScene();
}

void SceneOptionsViewModelPhone::setAreaName(const std::string& name) {
    areaName = name;
    if (auto* b = m_bars.get()) b->updateArea();
}

}  // namespace Plendra
