#include "Projects/Views/CloudProjectsLink.h"

#include <filesystem>
#include <memory>
#include <optional>

#include "Store/TessaroFileManager.h"
#include "Wayfernlink/Endpoints.h"
#include "Wayfernlink/WayfernManager.h"
#include "Wayfernlink/WayfernUserDefaultsManager.h"
#include "Writers/ProjectXMLGenerator.h"
#include "Writers/XMLUtils.h"

namespace Plendra {

using Wayfernlink::WayfernManager;
using Wayfernlink::WayfernUserDefaultsManager;

void installCloudProjects(TessaroWayfernProjectManager& cloud, ProjectManager& projects,
                          std::shared_ptr<TessaroFileManager> files) {
    auto& c = cloud.cloud;
    c.accessToken = [] { return WayfernUserDefaultsManager().getAccessToken(); };
    c.accountId = [] {
        WayfernUserDefaultsManager defaults;
        std::string id;
        if (WayfernUserDefaultsManager::hasText(defaults.userDefaultAPIUserId, &id) && !id.empty())
            return id;
        return defaults.getMail();
    };
    c.uploadFile = [](auto token, auto name, auto type, auto data, auto done) {
        WayfernManager::instance()->uploadFile(token, name, type, data, done);
    };
    c.updateFile = [](auto token, auto uid, auto name, auto data, auto type, auto done) {
        WayfernManager::instance()->updateFile(token, uid, name, data, type, done);
    };
    c.getListOfFiles = [](auto token, auto type, auto done) {
        WayfernManager::instance()->getListOfFiles(token, type, done);
    };
    c.loadFile = [](auto token, auto url, auto done) {
        WayfernManager::instance()->loadFile(token, url, done);
    };
    c.deleteFile = [](auto token, auto uid, bool permanently, auto done) {
        WayfernManager::instance()->deleteFile(token, uid, permanently, done);
    };
    c.getInfoFile = [](auto token, auto uid, auto done) {
        WayfernManager::instance()->getInfoFile(token, uid, done);
    };
    cloud.documents.projectText = [&projects](TessaroProject& project) {
        return std::optional<std::string>(
            ProjectXMLGenerator::generateProjectText(project, projects));
    };
    cloud.documents.parseProject = [&projects, files](const std::string& xml, double date,
                                                      const std::string& name,
                                                      const std::string& uid, auto done) {
        // The reader keeps itself alive while it parses.
        std::make_shared<XMLUtils>(projects, files)->parseProject(xml, date, name, uid, done);
    };
    cloud.cloudOrigin = Wayfernlink::Endpoints::shared().apiServer();
    cloud.linksFile =
        (std::filesystem::path(projects.storePath()).parent_path() / "CloudLinks.json").string();
}

}  // namespace Plendra
