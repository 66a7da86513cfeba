/*
 * Answers a play and write screen's questions from the neighbouring models. A null neighbour turns
 * an action into a no-op and a question into a fixed answer.
 */
#include "Canvas/PlayWriteScreenContext.h"

#include "HardwareLink/CalendarViewModel.h"
#include "HardwareLink/PlayWriteViewModel.h"
#include "Selection/EditCalendarTriggerViewModel.h"
#include "Selection/SceneSettingViewModel.h"
#include "Stage/FixtureViewModel.h"
#include "Store/ProjectManager.h"

namespace Plendra {

bool PlayWriteScreenContext::sceneSettingsShown() const {
    return sceneSettings && sceneSettings->sceneScettingIsShow;
}

void PlayWriteScreenContext::setSceneSettingsShown(bool shown) const {
    if (sceneSettings) sceneSettings->sceneScettingIsShow = shown;
}

std::function<void()> PlayWriteScreenContext::endEditing() const {
    // The empty function means there is no editor. Otherwise the pointer is copied, so the
    // callback may outlive this context but not the editor.
    if (!editCalendar) return {};
    return [editor = editCalendar.value()] { editor->endEditing(); };
}

bool PlayWriteScreenContext::playAndWriteShown() const {
    // Without a screens model the screen counts as shown.
    return !screens || screens->showPlayAndWriteScreen;
}

void PlayWriteScreenContext::refreshCalendar(int year, int month, int day) const {
    if (calendar) calendar->refreshForSelectedScenes(year, month, day);
}

}  // namespace Plendra
