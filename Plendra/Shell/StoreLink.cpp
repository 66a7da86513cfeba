#include "Shell/StoreLink.h"

#include "Store/ProjectManager.h"
#include "Store/StoreEntities.h"

namespace Plendra {

std::vector<std::string> storedProjectNames() {
    auto& projects = ProjectManager::shared();
    projects.fetchProjects();
    std::vector<std::string> names;
    for (auto* project : projects.projectsInOrder()) names.push_back(project->name().value_or(""));
    return names;
}

void saveProjectStore() { ProjectManager::shared().saveContext(); }

}  // namespace Plendra
