#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "Ground/ListenerSlot.h"
#include "Stage/PaintedCanvas.h"

namespace Platform {
class DispatchQueue;
}

namespace Plendra {

// Decides when the canvas image is drawn: throttled while dragging, left to
// the tick while effects run. Drawing itself is the attached canvas's, and
// always happens on the main queue: forced requests from the tick thread are
// folded into one pending draw there, so the painter needs no lock.
class FixturePainter {
public:
    // Whether any registered effect runs; unforced requests then wait for the tick.
    using EffectsRunning = std::function<bool()>;
    explicit FixturePainter(EffectsRunning effectsRunning);

    void updateFixturesImage(bool force);
    // The effects engine's request; the same as updateFixturesImage.
    void redraw(bool force);
    // Touch or pan ended: the throttle starts over.
    void endDragOrSwipe();

    std::atomic<bool> isDraggingOrSwiping{false};
    std::atomic<int64_t> dragSwipeCount{0};
    int dragSwipeFactor = 2;

    // The canvas drawn, while it lives (main thread only); the one attached last is drawn.
    [[nodiscard]] ListenerSlot<PaintedCanvas>::Registration attach(PaintedCanvas& canvas) {
        return {m_canvases, canvas};
    }

    std::atomic<int64_t> redrawCount{0};
    std::atomic<int64_t> forcedRedrawCount{0};
    std::atomic<int64_t> drawCount{0};

private:
    void draw();

    EffectsRunning m_effectsRunning;
    ListenerSlot<PaintedCanvas> m_canvases;

    // Outlives the painter for a draw still queued on the main queue.
    struct Link {
        std::mutex mutex;
        FixturePainter* painter;
        std::atomic<bool> pending{false};
    };
    std::shared_ptr<Link> m_link;

public:
    ~FixturePainter();
    FixturePainter(const FixturePainter&) = delete;
    FixturePainter& operator=(const FixturePainter&) = delete;
};

}  // namespace Plendra
