#pragma once

namespace Plendra {

class EffectEngine;
class FixtureViewModel;
class LightUpFixtureModel;
class TessaroFileManager;
class TessaroTouchMoveView;

// Lights a picked view's real fixture (or switches it back) while the light-up
// model may: the views of the current area only, unless that is the first
// area, which holds every fixture.
void lightUpFixtureView(LightUpFixtureModel& light, const FixtureViewModel& viewModel,
                        TessaroTouchMoveView& view, bool lit);

// Links the fixture view model to the effects engine and the fixture
// library: every effect view gets the control object the file manager makes
// for it (none made: none taken), filed under its area and the first area;
// deleting lets go of it in every area list; selection edits the current layer
// and lights the picked fixture.
void linkFixtureViewsToEngine(FixtureViewModel& viewModel, EffectEngine& engine,
                              const TessaroFileManager& files);

}  // namespace Plendra
