#include "Scenes/SceneOptionsViewModelPhone.h"

#include "Ground/ProcessWide.h"

namespace Plendra {

SceneOptionsViewModelPhone& SceneOptionsViewModelPhone::shared() {
    return ProcessWide<SceneOptionsViewModelPhone>::get("SceneOptionsViewModelPhone");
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
