#pragma once

#include <memory>

#include "Ground/ListenerSlot.h"
#include "Ground/ShellSettings.h"
#include "Patch/FixtureGroupEditingDelegate.h"

class QWidget;

namespace Plendra {

struct AppModels;
class EffectEngine;
class FixtureGroupViewController;
class Presenter;
class ProjectManager;

// The fixture editors the canvas opens by segue name ("AddFixtureSegue",
// "SelectFixtureModeSegue", "FixturePropertyViewSegue", "EditFixtureSegue",
// "MatrixArrangementPropertySegue", "MultipleChannelTypePopUpSegue"), over `models`. Segues already
// known to the presenter stay as they are; the screens are laid out for `idiom`. The custom fixture
// editor, the value lists and the arrangement list of the edit screen are pushed inside the
// navigation of the popover that opens them. The canvas that opens them hands itself over as their
// fixture delegate as it prepares them.
void installPatchSegues(Presenter& presenter, const AppModels& models, Idiom idiom);

// The group bar the canvas embeds in `container`, over the store and the selection of the
// engine's canvas; the rename alerts show on `canvas`, whose group buttons select on it when it
// is the canvas screen. The bar attaches to `groupEditors` (the
// canvas's) for its life, to be told the canvas's selection changes.
FixtureGroupViewController* embedFixtureGroupBar(
    QWidget* container, QWidget* canvas, ListenerSlot<FixtureGroupEditingDelegate>& groupEditors,
    ProjectManager& projects, EffectEngine& engine);

}  // namespace Plendra
