#include "Shell/StoreLink.h"

#include "Store/ProjectManager.h"
#include "Store/StoreEntities.h"
#include "Store/TessaroFileManager.h"
#include "Writers/XMLUtils.h"

namespace Plendra {

std::vector<std::string> storedProjectNames() {
    auto& projects = ProjectManager::shared();
    projects.fetchProjects();
    std::vector<std::string> names;
    for (auto* project : projects.projectsInOrder()) names.push_back(project->name().value_or(""));
    return names;
}

void saveProjectStore() { ProjectManager::shared().saveContext(); }

void clearProjectSelection() {
    auto& projects = ProjectManager::shared();
    projects.setCurrentLayer(nullptr);
    projects.selectArea(0);
}

void linkProjectDocuments() { installProjectXmlNeighbours(ProjectManager::shared()); }

void whenLibrariesLoaded(std::function<void()> done) {
    TessaroFileManager::shared()->hideLoadingOverlay = std::move(done);
}

}  // namespace Plendra
