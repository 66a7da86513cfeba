#pragma once

#include "Shell/LifecycleWindow.h"

namespace ShellTest {

// The lifecycle's window where there is none: nothing to cover, no canvas.
struct NoWindow final : Plendra::LifecycleWindow {
    void showLoadingOverlay() override {}
    Plendra::SceneRect windowBounds() const override { return {}; }
    bool canvasHoldsFixtures() const override { return false; }
    void resetZoom() override {}
    void fitFixturesInView() override {}
};

}  // namespace ShellTest
