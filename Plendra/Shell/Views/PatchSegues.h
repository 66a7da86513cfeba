#pragma once

#include <functional>
#include <memory>

#include "Ground/Lazy.h"
#include "Ground/ListenerSlot.h"
#include "Ground/ShellSettings.h"
#include "Patch/FixtureGroupEditingDelegate.h"

class QWidget;

namespace Plendra {

class AddFixtureViewModel;
class EffectEngine;
class FixtureGroupViewController;
class FixturePropertyViewModel;
class NotificationHelper;
class Presenter;
class ProjectManager;
class TessaroFileManager;

// The models the fixture editors open over, and the layout's idiom; the editors' own models
// are made when a segue first opens one.
struct PatchModels {
    Lazy<AddFixtureViewModel> add;
    Lazy<FixturePropertyViewModel> properties;
    ProjectManager& projects;
    EffectEngine& engine;
    std::shared_ptr<TessaroFileManager> files;
    Lazy<NotificationHelper> notifications;
    Idiom idiom;
    // The process's shared ones, the idiom of the settings.
    static PatchModels shared();
};

// The fixture editors the canvas opens by segue name ("AddFixtureSegue",
// "SelectFixtureModeSegue", "FixturePropertyViewSegue", "EditFixtureSegue",
// "MatrixArrangementPropertySegue", "MultipleChannelTypePopUpSegue"), over `models`. Segues already
// known to the presenter stay as they are. The custom fixture editor, the value lists and the
// arrangement list of the edit screen are pushed inside the navigation of the popover that opens
// them. `showSelectFixtureMode` is how the canvas that opened a fixture edit screen goes back to
// its selection tools once the screen has deleted the selection (nullptr: nothing).
void installPatchSegues(Presenter& presenter, const PatchModels& models,
                        std::function<void(QWidget* canvas)> showSelectFixtureMode);

// The group bar the canvas embeds in `container`, over the store and the selection of the
// engine's canvas; the rename alerts show on `canvas`. The bar attaches to `groupEditors` (the
// canvas's) for its life, to be told the canvas's selection changes.
FixtureGroupViewController* embedFixtureGroupBar(
    QWidget* container, QWidget* canvas, ListenerSlot<FixtureGroupEditingDelegate>& groupEditors,
    ProjectManager& projects, EffectEngine& engine);

}  // namespace Plendra
