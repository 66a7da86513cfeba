/*
 * Reports the time elapsed on one shared clock. It is a function-local static built on first use,
 * so a call made before kClockStarted is initialised still finds it ready.
 */
#include "Qor_System.h"

#include "Qor_HighResolutionTimer.h"

namespace {
const Qor_HighResolutionTimer& libraryClock() {
    static const Qor_HighResolutionTimer clock;
    return clock;
}
// Start the clock while the library loads.
[[maybe_unused]] const bool kClockStarted = (libraryClock(), true);
}  // namespace

uint64_t Qor_System::getElapsedMicroSeconds() { return libraryClock().getElapsedMicroSeconds(); }
uint64_t Qor_System::getElapsedMilliSeconds() { return libraryClock().getElapsedMilliSeconds(); }
uint64_t Qor_System::getElapsedSeconds() { return libraryClock().getElapsedSeconds(); }
