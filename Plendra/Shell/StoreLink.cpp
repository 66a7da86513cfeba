#include "Shell/StoreLink.h"

#include "Store/ProjectManager.h"
#include "Writers/XMLUtils.h"

namespace Plendra {

void clearProjectSelection() {
    auto& projects = ProjectManager::shared();
    projects.setCurrentLayer(nullptr);
    projects.selectArea(0);
}

void linkProjectDocuments() { installProjectXmlNeighbours(ProjectManager::shared()); }

}  // namespace Plendra
