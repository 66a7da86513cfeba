#pragma once

namespace Plendra {

struct AppModels;
class Presenter;

// The scene editors the canvas and the play/write screen open by segue name
// ("SceneSettingSegue", "EditScenePopoverSegue"), over the process's `models`, with the calendar
// segues the settings' calendar row opens. Segues already known to the presenter stay as they are.
void installSceneSegues(Presenter& presenter, const AppModels& models);

}  // namespace Plendra
