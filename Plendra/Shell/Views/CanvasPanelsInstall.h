#pragma once

namespace Plendra {

class EffectEngine;
class FixtureArrangerViewController;
class ProjectManager;

// Puts the area list, the layer list, the timeline and the scene wizard into
// the canvas screen's containers, over the process's shared models, and links
// the screen switches and the list callbacks to those models: a deleted area's
// fixtures move to the first area, a tapped layer opens its effect, and so on.
void installCanvasPanels(FixtureArrangerViewController& canvas, EffectEngine& engine,
                         ProjectManager& manager, bool phone);

}  // namespace Plendra
