#pragma once

#include <memory>

#include "Ground/Lazy.h"

namespace Plendra {

class AddFixtureViewModel;
class AreaSelectorViewModel;
class CalendarViewModel;
class ColorMixingViewModel;
class EffectEditorModels;
class EffectEngine;
class FixturePropertyViewModel;
class LayerSelectorViewModel;
class LightUpFixtureModel;
class NotificationHelper;
class ProjectManager;
class SceneOptionsViewModelPhone;
class SceneSelectionViewModel;
class TessaroFileManager;
class TessaroTimeWindow;
class TessaroWayfernProjectManager;
class TipsViewModel;
class WizardViewModel;

// The process's models the canvas screen, its panels and its editors work with; the assembly
// gives them. The store, engine, files and cloud link exist already; the others are made on
// first use (making one has effects of its own, such as becoming the store's listener).
struct CanvasSharedModels {
    EffectEngine& engine;
    ProjectManager& store;
    std::shared_ptr<TessaroFileManager> files;
    TessaroWayfernProjectManager& cloud;
    Lazy<AreaSelectorViewModel> areas;
    Lazy<LayerSelectorViewModel> layers;
    Lazy<SceneSelectionViewModel> scenes;
    Lazy<WizardViewModel> wizard;
    Lazy<EffectEditorModels> editors;
    Lazy<ColorMixingViewModel> colorMixing;
    Lazy<LightUpFixtureModel> lightUp;
    Lazy<FixturePropertyViewModel> fixtureProperties;
    Lazy<AddFixtureViewModel> addFixture;
    Lazy<CalendarViewModel> calendar;
    Lazy<SceneOptionsViewModelPhone> phoneSceneOptions;
    Lazy<NotificationHelper> notifications;
    Lazy<TipsViewModel> tips;
    Lazy<TessaroTimeWindow> timeWindow;
};

// The process's own: the shared instance of each, the ones not given made on first use.
CanvasSharedModels processCanvasModels(EffectEngine& engine, ProjectManager& store,
                                       std::shared_ptr<TessaroFileManager> files,
                                       TessaroWayfernProjectManager& cloud);

}  // namespace Plendra
