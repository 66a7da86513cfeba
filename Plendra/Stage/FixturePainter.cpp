#include "Stage/FixturePainter.h"

#include "Platform/DispatchQueue.h"

namespace Plendra {

FixturePainter::FixturePainter(EffectsRunning effectsRunning)
    : m_effectsRunning(std::move(effectsRunning)), m_link(std::make_shared<Link>()) {
    m_link->painter = this;
}

FixturePainter::~FixturePainter() {
    std::lock_guard lock(m_link->mutex);
    m_link->painter = nullptr;
}

void FixturePainter::redraw(bool force) {
    ++redrawCount;
    if (force) ++forcedRedrawCount;
    updateFixturesImage(force);
}

void FixturePainter::endDragOrSwipe() {
    isDraggingOrSwiping = false;
    dragSwipeCount = 0;
}

void FixturePainter::updateFixturesImage(bool force) {
    const int64_t count = ++dragSwipeCount;
    const int factor = dragSwipeFactor > 0 ? dragSwipeFactor : 1;
    if (isDraggingOrSwiping && count % factor != 0) return;
    if (!force) {
        if (m_effectsRunning && m_effectsRunning()) return;
        draw();
        return;
    }
    // Forced requests come from the tick thread: one draw waits on the main
    // queue at a time, and it paints the state as it then is.
    if (m_link->pending.exchange(true)) return;
    Platform::DispatchQueue::main()->async([link = m_link] {
        link->pending = false;
        std::lock_guard lock(link->mutex);
        if (link->painter) link->painter->draw();
    });
}

void FixturePainter::draw() {
    ++drawCount;
    if (PaintedCanvas* canvas = m_canvases.get()) canvas->render();
}

}  // namespace Plendra
