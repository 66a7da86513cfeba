#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "Canvas/PlayMode.h"

namespace Plendra {

// The playback clock as the effects see it: its mode and position.
class TimeViewModel {
public:
    std::atomic<PlayMode> playMode{PlayMode::STOPPED};
    double timeElapsed = 0;  // hundredths of a second
    double pausedTime = 0;
    std::string playPauseImageName = "play";
    std::function<void()> updatePlayPauseImage;
    std::function<void(bool resume)> startUpdateTimer;

    void applyPlayMode();
};

}  // namespace Plendra
