#pragma once

#include <cstdint>
#include <mutex>

namespace Tarnwick {

// The flash rhythm of the virtual dimmers and shutters of LED fixtures: a
// speed sets the interval between flashes, and each 40 ms clock tick moves the
// counters on. A cycle is n + 2 ticks, n the interval in ticks: dark for
// n − 1 ticks, on for two, off at the last. Commands and ticks come from two
// threads, so the counters are under a mutex.
class SoftwareStrobe {
public:
    static constexpr int64_t maximumStrobeSpeed = 65025;
    static constexpr double maximumFlashInterval = 700.0;
    static constexpr double flashPeriod = 20.0;
    static constexpr double minimumFlashInterval = flashPeriod * 3.0;
    static constexpr double tickMilliseconds = 40.0;

    enum class Step { None, FlashOn, FlashOff };

    // 700 ms at speed 0, 60 ms at 65025, linear in between.
    void setSpeed(int64_t speed);
    double getCurrentFlashInterval() const;
    Step tick();
    // One tick, flashing through the given actions.
    template <class On, class Off>
    void run(On flashOn, Off flashOff) {
        switch (tick()) {
            case Step::FlashOn:
                flashOn();
                break;
            case Step::FlashOff:
                flashOff();
                break;
            case Step::None:
                break;
        }
    }
    int64_t getTimerTickCount() const;
    int64_t getStrobeTimerTickCount() const;

private:
    mutable std::mutex m_mutex;
    double currentFlashInterval = 80.0;
    int64_t timerTickCount = 0;
    int64_t strobeTimerTickCount = 0;
};

}  // namespace Tarnwick
