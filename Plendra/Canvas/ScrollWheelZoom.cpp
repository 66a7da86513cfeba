/*
 * Turns a scrolled location into a pinch scale for the ZoomViewModel. began fixes the anchor and
 * its distance, each changed applies a scale against them, and ended readies the model for the
 * next gesture.
 */
#include "Canvas/ScrollWheelZoom.h"

#include <algorithm>
#include <cmath>

namespace Plendra {

namespace {
double distanceFromReference(CanvasPoint p) {
    return std::hypot(p.x - ScrollWheelZoom::kReference.x, p.y - ScrollWheelZoom::kReference.y);
}
}  // namespace

CanvasPoint ScrollWheelZoom::scrolled(CanvasPoint p, double notches) {
    if (!std::isfinite(notches)) return p;
    // Bounded so that no burst of events can throw the location out of range.
    const double f = std::pow(kNotchFactor, std::clamp(notches, -10.0, 10.0));
    // One notch from x = 0 stretches the offset 1000 to 1100, giving x = 100.
    return {kReference.x + (p.x - kReference.x) * f, kReference.y + (p.y - kReference.y) * f};
}

void ScrollWheelZoom::began(CanvasPoint location) {
    m_oldPosition = location;
    m_oldDistance = distanceFromReference(location);
    m_active = true;
}

CanvasPoint ScrollWheelZoom::changed(CanvasPoint location) {
    if (!m_active) began(location);
    if (m_oldDistance > 0) {
        // The ratio is measured from the start of the gesture, not from the previous event.
        m_zoom.pinchScale = distanceFromReference(location) / m_oldDistance;
        m_zoom.pinchPoint = m_oldPosition;
        m_zoom.applyPinchScale();
    }
    return m_oldPosition;
}

void ScrollWheelZoom::ended() {
    m_zoom.lastZoomScale = 1.0;
    m_active = false;
}

}  // namespace Plendra
