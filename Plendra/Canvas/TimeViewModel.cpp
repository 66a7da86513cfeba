/*
 * Brings the clock's times and button image in line with playMode, then runs the image callback in
 * every mode; MOVING leaves times and image as they are.
 */
#include "Canvas/TimeViewModel.h"

namespace Plendra {

void TimeViewModel::applyPlayMode() {
    switch (playMode.load()) {
        case PlayMode::PAUSED:
            pausedTime = timeElapsed;
            playPauseImageName = "play";
            break;
        case PlayMode::STOPPED:
            timeElapsed = 0;
            pausedTime = 0;
            playPauseImageName = "play";
            break;
        case PlayMode::PLAYING:
            playPauseImageName = "stop";
            break;
        case PlayMode::MOVING:
            break;
    }
    if (updatePlayPauseImage) updatePlayPauseImage();
}

}  // namespace Plendra
