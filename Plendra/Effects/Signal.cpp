/*
 * Supplies a flat default level and a cell-by-cell batch form.
 */
#include "Effects/Signal.h"

namespace Plendra {

float Signal::value(double, float) { return 0; }

void Signal::values(double timeMs, const float* phases, size_t count, float* levels, int* loops) {
    for (size_t k = 0; k < count; ++k) {
        levels[k] = value(timeMs, phases[k]);
        // Read after value(), since an override such as SawTooth's updates the loop there.
        loops[k] = phaseLoop();
    }
}

}  // namespace Plendra
