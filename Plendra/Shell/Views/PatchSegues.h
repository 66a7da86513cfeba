#pragma once

#include <functional>

class QWidget;

namespace Plendra {

class FixtureGroupBar;
class Presenter;

// The fixture editors the canvas opens by segue name ("AddFixtureSegue",
// "SelectFixtureModeSegue", "FixturePropertyViewSegue", "EditFixtureSegue",
// "MatrixArrangementPropertySegue", "MultipleChannelTypePopUpSegue"), over the process's
// shared models. Segues already known to the presenter stay as they are. The custom
// fixture editor, the value lists and the arrangement list of the edit screen are pushed
// inside the navigation of the popover that opens them. `showSelectFixtureMode` is how the
// canvas that opened a fixture edit screen goes back to its selection tools once the screen
// has deleted the selection (nullptr: nothing).
void installPatchSegues(Presenter& presenter,
                        std::function<void(QWidget* canvas)> showSelectFixtureMode);

// The group bar the canvas embeds in `container`, over the shared store and the canvas's
// selection; the rename alerts show on `canvas`.
FixtureGroupBar* embedFixtureGroupBar(QWidget* container, QWidget* canvas);

}  // namespace Plendra
