/*
 * Stops and starts scenes through the model, addressing an area by its position in the model's
 * list. Since a deselection may rebuild the cells, the loops run over copies, and a trigger looks
 * at the cells again after its stop.
 */
#include "HardwareLink/PlayWriteSelection.h"

#include <algorithm>

#include "HardwareLink/PlayWriteViewModel.h"
#include "Playback/SelectedScene.h"
#include "Playback/TimeViewModel.h"

namespace Plendra {

void stopPlayingScenes(PlayWriteViewModel& model) {
    for (size_t i = 0; i < model.areaCellViewModels.size(); ++i) {
        // Copied: a deselection may rebuild the cells.
        const auto scenes = model.areaCellViewModels[i].scenes;
        for (const auto& scene : scenes)
            if (scene.isSelected) model.deselectScene(scene.index, int64_t(i));
        model.reloadArea(int64_t(i));
    }
    // Comes after the loop, so whatever the deselections leave behind is cleared too.
    model.lastPrioritylayer = 0;
    model.selectedScenes.clear();
}

void stopSceneOfArea(PlayWriteViewModel& model, int64_t areaIndex) {
    if (areaIndex < 0 || size_t(areaIndex) >= model.areaCellViewModels.size()) return;
    // Copied: a deselection may rebuild the cells.
    const auto scenes = model.areaCellViewModels[size_t(areaIndex)].scenes;
    for (const auto& scene : scenes)
        if (scene.isSelected) {
            model.deselectScene(scene.index, areaIndex);
            // One scene per call: others still selected in the area play on.
            return;
        }
}

void startTriggeredScene(PlayWriteViewModel& model, int64_t areaIndex, int64_t sceneIndex,
                         TimeViewModel* clock) {
    if (areaIndex < 0 || size_t(areaIndex) >= model.areaCellViewModels.size()) return;
    stopSceneOfArea(model, areaIndex);
    const auto& now = model.areaCellViewModels[size_t(areaIndex)].scenes;
    // True when another scene came first in the list: with 1 and 3 playing, a trigger for 3 stops
    // 1 and finds 3 still selected. Without a clock, 3 then just plays on.
    const bool stillPlaying = std::any_of(now.begin(), now.end(), [&](const auto& c) {
        return c.index == sceneIndex && c.isSelected;
    });
    if (stillPlaying) {
        if (clock)
            for (const auto& s : model.selectedScenes)
                if (s && s->areaIndex == areaIndex && s->sceneIndex == sceneIndex)
                    clock->alignSceneToNow(s->layers, *s);
        return;
    }
    model.selectScene(sceneIndex, areaIndex, false);
    model.reloadArea(areaIndex);
}

}  // namespace Plendra
