#pragma once

#include "../HardwareLink/CalendarPlayWrite.h"
#include "Effects/EffectEngine.h"
#include "HardwareLink/CalendarViewModel.h"
#include "Plendra/Effects/FakePlayedScenes.h"
#include "Selection/LayerSelectorViewModel.h"
#include "Selection/SceneSelectionViewModel.h"
#include "Selection/SceneSettingViewModel.h"
#include "Store/ProjectManager.h"

namespace Plendra::SelectionRig {

// The scene settings over the store and engine given: the layer selector on noted plays, the
// scene selection, and a calendar on a play and write model of its own.
struct SceneSettingsOf {
    SceneSettingsOf(ProjectManager& pm, EffectEngine& engine)
        : layers{pm, engine, playWrite},
          selection{pm, layers, engine},
          calendarPlayWrite{pm, engine},
          calendar{pm, calendarPlayWrite.model, engine.timeViewModel, calendarPlayWrite.picked},
          settings{pm, selection, calendar} {}

    PlendraTest::FakePlayedScenes playWrite;
    LayerSelectorViewModel layers;
    SceneSelectionViewModel selection;
    CalendarRig::PlayWriteOf calendarPlayWrite;
    CalendarViewModel calendar;
    SceneSettingViewModel settings;
};

}  // namespace Plendra::SelectionRig
