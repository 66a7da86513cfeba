#include "Shell/CloudVersionLinks.h"

#include <algorithm>
#include <memory>

#include "Store/ProjectManager.h"
#include "Store/TessaroProject.h"
#include "Store/TessaroWayfernProjectManager.h"

namespace Plendra {

namespace {

// The project of the cloud file as Duplicate is chosen, known by its place in the store: a
// project deleted meanwhile is left alone.
CloudVersionAlertModel::Cloud::LocalProject localProjectOf(TessaroWayfernProjectManager& cloud,
                                                           ProjectManager& pm,
                                                           const std::string& uid) {
    TessaroProject* found = nullptr;
    for (TessaroProject* p : pm.tessaroProjects)
        if (p->orbuid() == uid) {
            found = p;
            break;
        }
    auto listed = [&pm, found] {
        const auto& all = pm.tessaroProjects;
        return found && std::find(all.begin(), all.end(), found) != all.end();
    };
    return {
        .setAside =
            [&pm, listed, found] {
                if (!listed()) return;
                found->setOrbuid(std::nullopt);
                pm.saveContext();
            },
        .giveBack =
            [&pm, listed, found, uid] {
                if (!listed() || found->orbuid()) return;
                found->setOrbuid(uid);
                pm.saveContext();
            },
        .uploadAsOwnFile =
            [&pm, &cloud, listed, found] {
                if (!listed()) return;
                found->setDate(pm.modificationDate(*found));
                cloud.uploadProject(*found);
            },
    };
}

}  // namespace

CloudVersionAlertModel::Cloud cloudVersionLinks(TessaroWayfernProjectManager& cloud,
                                                ProjectManager& pm) {
    return {
        .accessToken =
            [&cloud] {
                return cloud.cloud.accessToken ? cloud.cloud.accessToken() : std::string();
            },
        .loadFile =
            [&cloud](const std::string& token, const std::string& url, auto done) {
                if (cloud.cloud.loadFile) cloud.cloud.loadFile(token, url, std::move(done));
            },
        .parseDownloadedProject =
            [&cloud, &pm](bool ok, const std::string& text, const std::string& name,
                          const std::string& uid, auto then) {
                // Dated as the cloud dated the copy offered: this machine's clock may run
                // behind the cloud's, and a copy dated earlier than its cloud file would be read
                // in again over the designer's next changes.
                const double date = cloud.offeredCloudDate(uid).value_or(pm.now());
                cloud.parseDownloadedProject(
                    ok, text, date, name, uid, [&cloud, name, uid, then](bool parsed) {
                        // Read: what it was read without, told here rather than in the list;
                        // another file of the same name keeps its notice there.
                        std::string why;
                        if (parsed) {
                            why = cloud.takeOmissions(name, uid);
                        } else if (auto found = cloud.loadProjectError.find(name);
                                   found != cloud.loadProjectError.end()) {
                            why = found->second;
                        }
                        if (then) then(parsed, why);
                    });
            },
        .renameProjectWithOrbuid =
            [&pm, &cloud](const std::string& uid) {
                for (TessaroProject* p : pm.projectsInOrder())
                    if (p->orbuid() == uid) {
                        p->setName(pm.uniqueProjectName(p->name().value_or("")));
                        pm.saveContext();
                        cloud.renameProject(*p);
                        return;
                    }
            },
        .localProject = [&cloud,
                         &pm](const std::string& uid) { return localProjectOf(cloud, pm, uid); },
    };
}

}  // namespace Plendra
