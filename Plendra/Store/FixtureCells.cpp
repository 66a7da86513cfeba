/*
 * Sorts stored shape numbers into single, grid or neither, and counts cells accordingly.
 */
#include "Store/FixtureCells.h"

#include <algorithm>

#include "Store/TessaroFixture.h"

namespace Plendra {

bool isSingleFixtureShape(int16_t shape) { return shape == 1 || shape == 2 || shape == 5; }

bool isGridShape(int16_t shape) { return shape == 3 || shape == 4; }

int64_t playedCells(const TessaroFixture& fixture) {
    const int16_t shape = fixture.shape();
    if (isSingleFixtureShape(shape)) return 1;
    // A grid of 0 by 5 counts 1 * 5 = 5 cells; a shape in neither group counts 0.
    const int64_t floor = isGridShape(shape) ? 1 : 0;
    return std::max<int64_t>(fixture.rows(), floor) * std::max<int64_t>(fixture.columns(), floor);
}

}  // namespace Plendra
