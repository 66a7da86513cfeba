#pragma once

class QWidget;

namespace Plendra {

class FixtureGroupBar;
class Presenter;

// The fixture editors the canvas opens by segue name ("AddFixtureSegue",
// "SelectFixtureModeSegue", "FixturePropertyViewSegue", "EditFixtureSegue",
// "MatrixArrangementPropertySegue", "MultipleChannelTypePopUpSegue"), over the process's
// shared models. Segues already known to the presenter stay as they are. The custom
// fixture editor, the value lists and the arrangement list of the edit screen are pushed
// inside the navigation of the popover that opens them.
void installPatchSegues(Presenter& presenter);

// The group bar the canvas embeds in `container`, over the shared store and the canvas's
// selection; the rename alerts show on `canvas`.
FixtureGroupBar* embedFixtureGroupBar(QWidget* container, QWidget* canvas);

}  // namespace Plendra
