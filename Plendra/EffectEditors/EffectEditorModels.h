#pragma once

#include "EffectEditors/EffectColorViewModel.h"
#include "EffectEditors/EffectEditorViewModel.h"
#include "EffectEditors/EffectParameterEditorViewModel.h"
#include "EffectEditors/EffectSelectionViewModel.h"
#include "EffectEditors/EffectSpeedTimeViewModel.h"

namespace Plendra {

class EffectEngine;
class LayerSelectorViewModel;
class PlayedScenes;
class ProjectManager;

// The effect editors' process-wide models, made together on first use and
// bound to one engine and store. The speed and time page is the engine's while it
// exists, so opening a layer for editing fills its rows.
class EffectEditorModels {
public:
    EffectEditorModels(EffectEngine& engine, ProjectManager& projectManager,
                       LayerSelectorViewModel& layers, const PlayedScenes& playWrite);
    ~EffectEditorModels();
    EffectEditorModels(const EffectEditorModels&) = delete;
    EffectEditorModels& operator=(const EffectEditorModels&) = delete;

    static EffectEditorModels& shared();

    // Layer `row` opened for editing on the colour page: its steps rebuilt, the parameter
    // page reloaded and the panel shown turned to the colours.
    void openOnColorPage(int64_t row);

    EffectEngine& engine;
    ProjectManager& projectManager;
    EffectSpeedTimeViewModel speedTime;
    EffectColorViewModel colors;
    EffectParameterEditorViewModel parameters;
    EffectEditorViewModel editor;
    EffectSelectionViewModel selection;
};

}  // namespace Plendra
