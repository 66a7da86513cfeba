#pragma once

#include "Canvas/CloudVersionAlertModel.h"

namespace Plendra {

class ProjectManager;
class TessaroWayfernProjectManager;

// The newer-cloud-version alert over the cloud project manager: the token only for the
// configured cloud host, the download parsed into the store, then the downloaded project
// opened (by the screen) or both kept.
CloudVersionAlertModel::Cloud cloudVersionLinks(TessaroWayfernProjectManager& cloud,
                                                ProjectManager& pm);

}  // namespace Plendra
