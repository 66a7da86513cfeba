#pragma once

#include <cstdint>

namespace Plendra {

class PlayWriteViewModel;
class TimeViewModel;

// Every playing scene stops: each selected scene cell is deselected and every
// area's column drawn again; then no scene is selected and no priority kept.
// The side menu and the calendar share it.
void stopPlayingScenes(PlayWriteViewModel& model);

// The area's first playing scene stops.
void stopSceneOfArea(PlayWriteViewModel& model, int64_t areaIndex);

// A calendar trigger's scene plays: the area's playing scene stops first, so a
// trigger that names the playing scene starts it again from its beginning. A
// scene still playing after that (another of the area was the first playing) is
// realigned to the clock's position, never selected a second time.
void startTriggeredScene(PlayWriteViewModel& model, int64_t areaIndex, int64_t sceneIndex,
                         TimeViewModel* clock = nullptr);

}  // namespace Plendra
