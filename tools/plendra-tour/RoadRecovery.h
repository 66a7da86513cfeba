#pragma once

#include <string>

#include "Road.h"

namespace PlendraRoad {

// The output's recovery through the real main window (PLENDRA_ROAD_JOB=recovery): the first
// road's fixtures, patch and effects played live, then the device killed and started again,
// then its link cut for 8 s, with the program running on: the loss is told in the window and
// the output comes back both times without a restart. The test around the tour does what the
// tour cannot (the kill, the new start, the cut) and the two meet through files in the folder
// PLENDRA_ROAD_SIGNALS: the tour makes "playing", "lost-told", "back" and "done"; the test
// makes "restarted" and "link-up".
class RecoveryRoad : public Road {
public:
    RecoveryRoad(QWidget* window, RoadSettings settings);

    bool walkFirstStart();

    static constexpr const char* kProject = "Recovery Show";

private:
    std::string deviceLostTold();
    std::string backAfterRestart();
    std::string backAfterLinkCut();
    // Waits up to `ms` for a lit universe-0 frame the record did not hold when it began.
    std::string litFrameArrives(int ms);
    // Closes the visible "Device No Longer Available" alert; false when none showed.
    bool dismissLostAlert();
    void signal(const char* name) const;
    bool waitForSignal(const char* name, int ms) const;

    std::string m_signals;
};

}  // namespace PlendraRoad
