#pragma once

#include <memory>

#include "Store/ProjectManager.h"
#include "Store/TessaroWayfernProjectManager.h"

namespace Plendra {

class TessaroFileManager;

// Sends the cloud manager's requests through the cloud framework's shared
// manager with the stored access token, writes and reads project files with
// the project document writer and reader (custom fixture files through `files`),
// and keeps the account links beside the store file.
void installCloudProjects(TessaroWayfernProjectManager& cloud, ProjectManager& projects,
                          std::shared_ptr<TessaroFileManager> files);

}  // namespace Plendra
