/*
 * Puts the shared project store back to no current layer and area 0.
 */
#include "Shell/StoreLink.h"

#include "Store/ProjectManager.h"

namespace Plendra {

void clearProjectSelection() {
    auto& projects = ProjectManager::shared();
    projects.setCurrentLayer(nullptr);
    projects.selectArea(0);
}

}  // namespace Plendra
