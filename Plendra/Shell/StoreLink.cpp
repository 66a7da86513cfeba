#include "Shell/StoreLink.h"

#include "Store/ProjectManager.h"
#include "Store/TessaroFileManager.h"
#include "Writers/ProjectXMLDocuments.h"

namespace Plendra {

void clearProjectSelection() {
    auto& projects = ProjectManager::shared();
    projects.setCurrentLayer(nullptr);
    projects.selectArea(0);
}

void linkProjectDocuments() {
    // Once for the process, over the shared store.
    static auto* documents =
        new ProjectXMLDocuments(ProjectManager::shared(), TessaroFileManager::shared());
    (void)documents;
}

}  // namespace Plendra
