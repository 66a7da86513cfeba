#pragma once

#include <cstdint>

namespace Plendra {

class TessaroFixture;

// Stored shapes the canvas draws as one single fixture (mono, colour, square) or as a grid of
// cells (matrix, strip).
bool isSingleFixtureShape(int16_t shape);
bool isGridShape(int16_t shape);

// The cells of a fixture the canvas draws and plays: one for a single fixture whatever it
// stored, at least one row and one column for a grid. The patch and the show count these, so
// the card and the window play the same cells.
int64_t playedCells(const TessaroFixture& fixture);

}  // namespace Plendra
