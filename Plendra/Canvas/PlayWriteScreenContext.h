#pragma once

#include <cstdint>
#include <functional>

namespace Plendra {

class CalendarViewModel;
class EditCalendarTriggerViewModel;
class FixtureViewModel;
class PlayWriteViewModel;
class ProjectManager;
class QorStandAloneManager;
class SceneSettingViewModel;

// What a play and write screen works with, and the few questions it asks of
// the neighbouring models; shared() gives the process's.
struct PlayWriteScreenContext {
    PlayWriteViewModel& model;
    ProjectManager& store;
    QorStandAloneManager& writer;
    SceneSettingViewModel* sceneSettings = nullptr;
    FixtureViewModel* screens = nullptr;
    CalendarViewModel* calendar = nullptr;
    EditCalendarTriggerViewModel* editCalendar = nullptr;
    // Whether a device of the link's list is open.
    std::function<bool()> anyDeviceOpen;

    static PlayWriteScreenContext shared();

    bool sceneSettingsShown() const;
    void setSceneSettingsShown(bool shown) const;
    std::function<void()> endEditing() const;
    bool playAndWriteShown() const;
    // The scene settings tell a saved scene; only while this screen is shown.
    void onSceneChanged(std::function<void(int64_t area, int64_t scene)> changed) const;
    void refreshCalendar(int year, int month, int day) const;
};

}  // namespace Plendra
