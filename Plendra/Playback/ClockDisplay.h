#pragma once

namespace Plendra {

// What shows the playback clock (the canvas screen's title bar): its time texts and its
// play or pause picture changed.
class ClockDisplay {
public:
    virtual void updatePlayPauseImage() = 0;
    virtual void updatePlayTime() = 0;

protected:
    ~ClockDisplay() = default;
};

}  // namespace Plendra
