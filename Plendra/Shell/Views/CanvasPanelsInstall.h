#pragma once

#include "Canvas/Views/FixtureArrangerViewController.h"
#include "Ground/ListenerSlot.h"
#include "Patch/FixtureGroupEditingDelegate.h"

namespace Plendra {

struct AppModels;
class Presenter;

// What the canvas screen's switches reach in `models`: the layer and area lists, the scenes,
// the wizard, the colour editors, and play and write.
FixtureArrangerViewController::ScreenLinks canvasScreenLinks(const AppModels& models);

// Puts the area list, the layer list, the timeline and the scene wizard into
// the canvas screen's containers, over `models`, and links
// the list callbacks to those models: a deleted area's fixtures move to the
// first area, a tapped layer opens its effect, and so on. The phone's lists
// open through `presenter`. The design screen's group bar attaches to `groupEditors` (the
// canvas's neighbours') for its life.
void installCanvasPanels(FixtureArrangerViewController& canvas, Presenter& presenter,
                         const AppModels& models, bool phone,
                         ListenerSlot<FixtureGroupEditingDelegate>& groupEditors);

}  // namespace Plendra
