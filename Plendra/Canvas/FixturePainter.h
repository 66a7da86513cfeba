#pragma once

#include <atomic>
#include <cstdint>

namespace Plendra {

// Renders the fixture views; until the canvas paints, it counts the requests.
class FixturePainter {
public:
    void redraw(bool force);

    std::atomic<int64_t> redrawCount{0};
    std::atomic<int64_t> forcedRedrawCount{0};
};

}  // namespace Plendra
