#pragma once

namespace Plendra {

class EffectEngine;
class FixtureViewModel;
class TessaroFileManager;

// Links the fixture view model to the effects engine and the fixture
// library: every effect view gets the control object the file manager makes
// for it (none made: none taken), filed under its area and the first area;
// deleting lets go of it in every area list; selection edits the current layer.
void linkFixtureViewsToEngine(FixtureViewModel& viewModel, EffectEngine& engine,
                              const TessaroFileManager& files);

}  // namespace Plendra
