#pragma once

#include <cstdint>
#include <functional>

#include "Ground/Required.h"

namespace Plendra {

class CalendarViewModel;
class EditCalendarTriggerViewModel;
class FixtureViewModel;
class PlayWriteViewModel;
class ProjectManager;
class QorStandAloneManager;
class SceneSettingViewModel;

// What a play and write screen works with, and the few questions it asks of
// the neighbouring models; the assembly gives the process's. Every member is given: a
// neighbour is null only where it is given so (a screen tried on its own).
struct PlayWriteScreenContext {
    PlayWriteViewModel& model;
    ProjectManager& store;
    QorStandAloneManager& writer;
    Required<SceneSettingViewModel*> sceneSettings;
    Required<FixtureViewModel*> screens;
    Required<CalendarViewModel*> calendar;
    Required<EditCalendarTriggerViewModel*> editCalendar;
    // Whether a device of the link's list is open.
    Required<std::function<bool()>> anyDeviceOpen;

    bool sceneSettingsShown() const;
    void setSceneSettingsShown(bool shown) const;
    std::function<void()> endEditing() const;
    bool playAndWriteShown() const;
    void refreshCalendar(int year, int month, int day) const;
};

}  // namespace Plendra
