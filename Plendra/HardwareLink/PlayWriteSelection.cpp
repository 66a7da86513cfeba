#include "HardwareLink/PlayWriteSelection.h"

#include "HardwareLink/PlayWriteViewModel.h"

namespace Plendra {

void stopPlayingScenes(PlayWriteViewModel& model) {
    for (size_t i = 0; i < model.areaCellViewModels.size(); ++i) {
        // Copied: a deselection may rebuild the cells.
        const auto scenes = model.areaCellViewModels[i].scenes;
        for (const auto& scene : scenes)
            if (scene.isSelected) model.deselectScene(scene.index, int64_t(i));
        if (model.reloadArea) model.reloadArea(int64_t(i));
    }
    model.lastPrioritylayer = 0;
    model.selectedScenes.clear();
}

void startTriggeredScene(PlayWriteViewModel& model, int64_t areaIndex, int64_t sceneIndex) {
    if (areaIndex < 0 || size_t(areaIndex) >= model.areaCellViewModels.size()) return;
    const auto& scenes = model.areaCellViewModels[size_t(areaIndex)].scenes;
    for (const auto& scene : scenes)
        if (scene.isSelected) {
            model.deselectScene(scene.index, areaIndex);
            break;
        }
    model.selectScene(sceneIndex, areaIndex, false);
    if (model.reloadArea) model.reloadArea(areaIndex);
}

}  // namespace Plendra
