#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Ground/ListenerSlot.h"
#include "Playback/EffectLayerValues.h"
#include "Playback/SelectedScene.h"

namespace Plendra {

class TimeViewModel;

// The scenes being played, as the playback clock walks them: it plays the scene
// a finished one jumps to and deselects one whose loops are used up. The play
// and write model is the app's; the clock knows it only through this.
class PlayedScenes {
public:
    // Played on no clock.
    PlayedScenes() = default;
    // The clock loops these scenes while they live (the newest of several); it outlives them.
    explicit PlayedScenes(TimeViewModel& clock);
    virtual ~PlayedScenes() = default;
    PlayedScenes(const PlayedScenes&) = delete;
    PlayedScenes& operator=(const PlayedScenes&) = delete;

    // The area's cells changed: told to what shows them (nothing by default).
    virtual void reloadArea(int64_t area) { (void)area; }
    std::vector<std::shared_ptr<SelectedScene>> selectedScenes;
    // Set when the clock deselected a scene whose loops were used up.
    bool sceneDeselected = false;

    // Plays a scene; answers its layers as scheduled.
    virtual std::vector<std::shared_ptr<EffectLayerValues>> selectScene(int64_t sceneIndex,
                                                                        int64_t areaIndex,
                                                                        bool generation) = 0;
    virtual void deselectScene(int64_t sceneIndex, int64_t areaIndex) = 0;

private:
    std::optional<ListenerSlot<PlayedScenes>::Registration> m_clockLink;
};

}  // namespace Plendra
