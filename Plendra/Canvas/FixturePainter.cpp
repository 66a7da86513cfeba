/*
 * Counts redraw requests; a forced one raises both counters.
 */
#include "Canvas/FixturePainter.h"

namespace Plendra {

void FixturePainter::redraw(bool force) {
    ++redrawCount;
    if (force) ++forcedRedrawCount;
}

}  // namespace Plendra
