#pragma once

#include <atomic>

#include "Ground/CanvasGeometry.h"

namespace Plendra {

class ZoomViewModel;

// The grid fixtures snap to and the painter draws: its spacing follows the
// zoom, doubling and halving with every other line fading in between.
class FixtureSnapGridView {
public:
    // The standard spacing at the base zoom; set from the screen height.
    static std::atomic<double> baseGridUnit;

    explicit FixtureSnapGridView(double screenWidth = 1280, double screenHeight = 800);

    void updateUnits();
    void updateLineCounts();
    void updateForPinch(CanvasPoint pinchPoint, double relativeZoomScale);
    void updateForZoom(const ZoomViewModel& zoom);
    void resetToBase();
    // The nearest grid position to a value along one axis.
    double snap(double value, double offset) const;

    double unit = 50;
    double fullyVisibleUnit = 50;
    double partyallyVisibleUnit = 0;
    double minX = 0;
    double minY = 0;
    long firstLine = 0;
    long firstColumn = 0;
    double gridUnit = 50;
    double minGridUnit = 35;
    double maxGridUnit = 65;
    long numberLine = 0;
    long numberColumn = 0;
    double alpha = 1;
    double viewWidth = 0;
    double viewHeight = 0;
};

}  // namespace Plendra
