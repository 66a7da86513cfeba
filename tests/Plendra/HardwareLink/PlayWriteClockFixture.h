#pragma once

#include <memory>

#include "../Timeline/HeldQueue.h"
#include "PlayWriteFixture.h"
#include "Playback/TimeViewModel.h"

namespace Plendra::PlayWriteTest {

// The play-and-write model with its clock on a wall clock the test moves; the
// clock's ticks are held, each run by hand.
class PlayWriteOnClock : public PlayWrite {
protected:
    void SetUp() override {
        PlayWrite::SetUp();
        clock.wallClock = [this] { return now; };
        clock.timerQueue = std::make_shared<TimelineTest::HeldQueue>();
        engine.fixtureViewModel.showPlayAndWriteScreen = true;
    }
    // The clock's tick `hundredths` later.
    void tickAfter(double hundredths) {
        now += hundredths / 100;
        clock.updateTime();
    }

    TimeViewModel& clock = engine.timeViewModel;
    double now = 1000;
};

}  // namespace Plendra::PlayWriteTest
