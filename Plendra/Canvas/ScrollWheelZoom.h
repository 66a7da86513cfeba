#pragma once

#include "Stage/ZoomViewModel.h"

namespace Plendra {

// The scroll wheel read as a pan whose location moves with the scrolling; the
// zoom follows that location's distance from a far reference point, so
// scrolling down or right zooms in and up or left zooms out.
class ScrollWheelZoom {
public:
    explicit ScrollWheelZoom(ZoomViewModel& zoom) : m_zoom(zoom) {}

    void began(CanvasPoint location);
    // Returns the anchor of the zoom step: where the scrolling began.
    CanvasPoint changed(CanvasPoint location);
    void ended();
    bool active() const { return m_active; }

    static constexpr CanvasPoint kReference{-1000, -1000};
    // Where the scrolled location goes after `notches` wheel notches (positive: down or
    // right). A notch moves it by a share of its distance from the reference, so each
    // notch zooms by the same factor wherever the scrolling began; a fixed distance per
    // notch would zoom by about half a percent.
    static CanvasPoint scrolled(CanvasPoint location, double notches);
    static constexpr double kNotchFactor = 1.1;

private:
    ZoomViewModel& m_zoom;
    CanvasPoint m_oldPosition;
    double m_oldDistance = 0;
    bool m_active = false;
};

}  // namespace Plendra
