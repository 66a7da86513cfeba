#pragma once

#include <memory>
#include <vector>

namespace Plendra {

class FixtureModel;
class TessaroFixturePosition;

// The canvas's handles of the stored fixtures of a layer's positions, in position order and
// each fixture once: what an effect of the layer plays over. A position without a fixture, or
// whose fixture has no view on the canvas, adds nothing; `missing` counts the former.
std::vector<std::shared_ptr<void>> storedLayerFixtureHandles(
    const std::vector<TessaroFixturePosition*>& positions, const FixtureModel& canvas,
    size_t* missing = nullptr);

}  // namespace Plendra
