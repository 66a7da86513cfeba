#pragma once

#include <functional>

namespace Plendra {

class MenuViewModel;
class Presenter;

// Makes the canvas screen what the app pushes for an open project
// ("FixtureArrangerSegue"), on the process's shared models, and lets the side
// menu switch its screens, reset its zoom and snap grid and carry its flags.
void installCanvasScreen(Presenter& presenter, MenuViewModel& menu,
                         std::function<void()> openLeftMenu);

}  // namespace Plendra
