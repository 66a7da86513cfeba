#pragma once

#include "Ground/CanvasGeometry.h"

namespace Plendra {

// The canvas screen showing now, as the fixture view model and the screens around it tell it
// what changed: the screen switches, the effect editor's views, the minimap, a fixture the
// store made, a pencil stroke and a loaded project.
class CurrentCanvas {
public:
    virtual void addMiniViews() = 0;
    virtual void removeMiniViews() = 0;
    virtual void toggleDesignScreen() = 0;
    virtual void togglePlayAndWriteScreen() = 0;
    virtual void toggleWizardScreen() = 0;
    virtual void showEffectEditViews(bool show) = 0;
    virtual void showFixtureProperties() = 0;
    virtual void drawLine(CanvasPoint from, CanvasPoint to) = 0;
    virtual void projectLoaded() = 0;

protected:
    ~CurrentCanvas() = default;
};

}  // namespace Plendra
