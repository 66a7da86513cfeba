#pragma once

#include <memory>

#include "Store/ProjectManager.h"
#include "Store/TessaroWayfernProjectManager.h"

namespace Plendra {

// The cloud manager's requests through the cloud framework's shared manager with the
// stored access token.
TessaroWayfernProjectManager::Cloud wayfernCloud();
// A cloud manager over the store with those requests, the framework's server as its download
// origin and the account links beside the store file; project files go through the store's
// project documents.
TessaroWayfernProjectManager cloudProjects(ProjectManager& projects);
// The same, made to be kept for the process (its completions may come until the end).
std::unique_ptr<TessaroWayfernProjectManager> makeCloudProjects(ProjectManager& projects);

}  // namespace Plendra
