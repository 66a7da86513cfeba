/*
 * Assembles the cloud project manager from a table of request functions, the server address and
 * the path of a links file. The functions make a new defaults object or fetch the shared manager
 * on each call, so the table itself holds no token or account.
 */
#include "Projects/Views/CloudProjectsLink.h"

#include <filesystem>
#include <memory>
#include <string>

#include "Wayfernlink/Endpoints.h"
#include "Wayfernlink/WayfernManager.h"
#include "Wayfernlink/WayfernUserDefaultsManager.h"

namespace Plendra {

using Wayfernlink::WayfernManager;
using Wayfernlink::WayfernUserDefaultsManager;

namespace {

// A store at /data/store.json gives /data/CloudLinks.json, so stores in different folders have
// separate links files.
std::string linksFileBeside(const ProjectManager& projects) {
    return (std::filesystem::path(projects.storePath()).parent_path() / "CloudLinks.json").string();
}

}  // namespace

TessaroWayfernProjectManager::Cloud wayfernCloud() {
    return {
        .accessToken = [] { return WayfernUserDefaultsManager().getAccessToken(); },
        .accountId =
            [] {
                // The stored user id names the account when it is there and not empty; otherwise
                // the mail address stands in for it.
                WayfernUserDefaultsManager defaults;
                std::string id;
                if (WayfernUserDefaultsManager::hasText(defaults.userDefaultAPIUserId, &id) &&
                    !id.empty())
                    return id;
                return defaults.getMail();
            },
        .uploadFile =
            [](auto token, auto name, auto type, auto data, auto done) {
                WayfernManager::instance()->uploadFile(token, name, type, data, done);
            },
        .updateFile =
            [](auto token, auto uid, auto name, auto data, auto type, auto done) {
                // The order differs from uploadFile: here the data comes before the type, there
                // the type comes before the data.
                WayfernManager::instance()->updateFile(token, uid, name, data, type, done);
            },
        .getListOfFiles =
            [](auto token, auto type, auto done) {
                WayfernManager::instance()->getListOfFiles(token, type, done);
            },
        .loadFile = [](auto token, auto url,
                       auto done) { WayfernManager::instance()->loadFile(token, url, done); },
        .deleteFile =
            [](auto token, auto uid, bool permanently, auto done) {
                WayfernManager::instance()->deleteFile(token, uid, permanently, done);
            },
        .getInfoFile = [](auto token, auto uid,
                          auto done) { WayfernManager::instance()->getInfoFile(token, uid, done); },
    };
}

// The braces construct the result in place, so the manager is neither copied nor moved on return.
TessaroWayfernProjectManager cloudProjects(ProjectManager& projects) {
    return {projects, wayfernCloud(), Wayfernlink::Endpoints::shared().apiServer(),
            linksFileBeside(projects)};
}

// Takes the same four arguments as cloudProjects; keep them alike, so that both forms use the same
// links file for one store.
std::unique_ptr<TessaroWayfernProjectManager> makeCloudProjects(ProjectManager& projects) {
    return std::make_unique<TessaroWayfernProjectManager>(
        projects, wayfernCloud(), Wayfernlink::Endpoints::shared().apiServer(),
        linksFileBeside(projects));
}

}  // namespace Plendra
