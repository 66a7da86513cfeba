#pragma once

#include "Shell/SceneRect.h"

namespace Plendra {

// What the app's start and end ask of the window and its canvas; the shell implements it and
// attaches it to the lifecycle's steps once the window is made, for the window's life
// (ProgramLifecycleSteps::attach).
class LifecycleWindow {
public:
    virtual ~LifecycleWindow() = default;
    // Covers the window until the fixture libraries are in.
    virtual void showLoadingOverlay() = 0;
    virtual SceneRect windowBounds() const = 0;
    // The canvas is on top and holds fixtures.
    virtual bool canvasHoldsFixtures() const = 0;
    virtual void resetZoom() = 0;
    virtual void fitFixturesInView() = 0;
};

}  // namespace Plendra
