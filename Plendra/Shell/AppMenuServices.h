/*
 * Binds the menu's abstract services to the program's own models, so that code written against
 * MenuServices needs none of their headers.
 */
#pragma once

#include "Ground/Lazy.h"
#include "Shell/MenuServices.h"

namespace Plendra {

class CalendarViewModel;
class EffectEngine;
class ProjectManager;
class TessaroWayfernProjectManager;
class TipsViewModel;

// The menu's services over the program's store, engine, tips, cloud link and calendar.
class AppMenuServices final : public MenuServices {
public:
    // Nothing is owned here: the store, engine, tips and cloud manager are held by reference and
    // must outlive this object.
    AppMenuServices(ProjectManager& store, EffectEngine& engine, TipsViewModel& tips,
                    TessaroWayfernProjectManager& cloud, Lazy<CalendarViewModel> calendar)
        : m_store(store), m_engine(engine), m_tips(tips), m_cloud(cloud), m_calendar(calendar) {}

    void rewindClock() override;
    void clearProjectImage() override;
    void saveStore() override;
    void clearProjectSelection() override;
    void readDeviceLocation() override;
    void showTips(bool shown) override;
    bool isSignedIn() const override;
    std::string currentProjectCloudId() const override;
    void updateProjectInCloud() override;
    void uploadProjectToCloud() override;
    void touchProjectDate() override;

private:
    ProjectManager& m_store;
    EffectEngine& m_engine;
    TipsViewModel& m_tips;
    TessaroWayfernProjectManager& m_cloud;
    // Lazy, so building the menu's services does not by itself make the calendar model;
    // readDeviceLocation is the one call here that reaches for it.
    Lazy<CalendarViewModel> m_calendar;
};

}  // namespace Plendra
