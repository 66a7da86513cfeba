#pragma once

#include <cstdint>

namespace Plendra {

class PlayWriteViewModel;

// Every playing scene stops: each selected scene cell is deselected and every
// area's column drawn again; then no scene is selected and no priority kept.
// The side menu and the calendar share it.
void stopPlayingScenes(PlayWriteViewModel& model);

// A calendar trigger's scene plays: the area's playing scene stops first, so a
// trigger that names the playing scene starts it again from its beginning.
void startTriggeredScene(PlayWriteViewModel& model, int64_t areaIndex, int64_t sceneIndex);

}  // namespace Plendra
