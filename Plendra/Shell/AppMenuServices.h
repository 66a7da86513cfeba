#pragma once

#include "Shell/MenuServices.h"

namespace Plendra {

class EffectEngine;
class ProjectManager;
class TessaroWayfernProjectManager;

// The menu's services over the program's store, engine and cloud link.
class AppMenuServices final : public MenuServices {
public:
    AppMenuServices(ProjectManager& store, EffectEngine& engine,
                    TessaroWayfernProjectManager& cloud)
        : m_store(store), m_engine(engine), m_cloud(cloud) {}

    void rewindClock() override;
    void clearProjectImage() override;
    void saveStore() override;
    void clearProjectSelection() override;
    void readDeviceLocation() override;
    bool isSignedIn() const override;
    std::string currentProjectCloudId() const override;
    void updateProjectInCloud() override;
    void uploadProjectToCloud() override;
    void touchProjectDate() override;

private:
    ProjectManager& m_store;
    EffectEngine& m_engine;
    TessaroWayfernProjectManager& m_cloud;
};

}  // namespace Plendra
