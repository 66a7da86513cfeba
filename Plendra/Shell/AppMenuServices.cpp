/*
 * Carries out the menu's requests on the models it was given, mostly on the store's current
 * project. With no project open, the project calls do nothing and the cloud id is empty, so the
 * menu need not check first.
 */
#include "Shell/AppMenuServices.h"

#include "Effects/EffectEngine.h"
#include "HardwareLink/CalendarViewModel.h"
#include "Presentation/TipsViewModel.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroProject.h"
#include "Store/TessaroWayfernProjectManager.h"

namespace Plendra {

void AppMenuServices::rewindClock() {
    TimeViewModel& clock = m_engine.timeViewModel;
    // The time is set before the head view is updated, so the view is refreshed from zero.
    clock.timeElapsed = 0;
    clock.updateHeadTimeView();
}

// The project list draws a fresh preview of a project left.
void AppMenuServices::clearProjectImage() {
    if (m_store.currentProject) m_store.currentProject->setProjectImage(std::nullopt);
}

void AppMenuServices::saveStore() { m_store.saveContext(); }

void AppMenuServices::clearProjectSelection() {
    m_store.setCurrentLayer(nullptr);
    m_store.selectArea(0);
}

// Sunrise and sunset follow the place of the chosen device's clock.
void AppMenuServices::readDeviceLocation() { m_calendar->readDeviceLocation(); }

void AppMenuServices::showTips(bool shown) { m_tips.showTips(shown); }

bool AppMenuServices::isSignedIn() const {
    // An unset token hook and an empty token both count as signed out.
    return m_cloud.cloud.accessToken && !m_cloud.cloud.accessToken().empty();
}

std::string AppMenuServices::currentProjectCloudId() const {
    // An empty string stands both for no open project and for a project without a cloud id.
    return m_store.currentProject ? m_store.currentProject->orbuid().value_or("") : std::string();
}

void AppMenuServices::updateProjectInCloud() {
    if (m_store.currentProject) m_cloud.updateLeftProject(*m_store.currentProject);
}

void AppMenuServices::uploadProjectToCloud() {
    if (m_store.currentProject) m_cloud.uploadProject(*m_store.currentProject);
}

void AppMenuServices::touchProjectDate() {
    // The date comes from the store's modificationDate for this project, not from a clock read
    // here.
    if (TessaroProject* project = m_store.currentProject)
        project->setDate(m_store.modificationDate(*project));
}

}  // namespace Plendra
