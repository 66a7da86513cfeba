#pragma once

namespace Plendra {

class Presenter;

// The fixture editors the canvas opens by segue name ("AddFixtureSegue",
// "SelectFixtureModeSegue"), over the process's shared models. Segues already known to
// the presenter stay as they are.
void installPatchSegues(Presenter& presenter);

}  // namespace Plendra
