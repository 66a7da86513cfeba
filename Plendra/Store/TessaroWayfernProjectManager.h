#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "Store/ProjectManager.h"

namespace Plendra {

// Keeps the store's projects and the cloud account's project files in step.
// Every request goes through `cloud` (the cloud framework in the app) and every
// completion is expected on the main queue, as are the calls.
class TessaroWayfernProjectManager {
public:
    using Then = std::function<void(bool)>;
    // The cloud framework's file requests.
    struct Cloud {
        std::function<std::string()> accessToken;
        // The signed-in account; empty when unknown.
        std::function<std::string()> accountId;
        std::function<void(
            const std::string& token, const std::string& name, const std::string& type,
            const std::string& data,
            std::function<void(bool, const std::string& uid, const std::string& updatedDate)>)>
            uploadFile;
        std::function<void(const std::string& token, const std::string& uid,
                           const std::string& name, const std::optional<std::string>& data,
                           const std::string& type,
                           std::function<void(bool, const std::string& updatedDate)>)>
            updateFile;
        std::function<void(const std::string& token, const std::string& type,
                           std::function<void(bool, const nlohmann::json& list)>)>
            getListOfFiles;
        std::function<void(const std::string& token, const std::string& url,
                           std::function<void(bool, const std::string& text)>)>
            loadFile;
        std::function<void(const std::string& token, const std::string& uid, bool permanently,
                           std::function<void(bool)>)>
            deleteFile;
        std::function<void(const std::string& token, const std::string& uid,
                           std::function<void(bool, const nlohmann::json& record)>)>
            getInfoFile;
    };
    // The project document writer and reader.
    struct Documents {
        // The declaration and the project's root element; none when it cannot be built.
        std::function<std::optional<std::string>(TessaroProject&)> projectText;
        std::function<void(const std::string& xml, double date, const std::string& name,
                           const std::string& uid,
                           std::function<void(bool, const std::optional<std::string>& error)>)>
            parseProject;
    };

    static constexpr size_t kMaxDownloadBytes = 32u << 20;

    explicit TessaroWayfernProjectManager(ProjectManager& projects);
    static TessaroWayfernProjectManager& shared();

    std::function<void(const std::string&)> showErrorNimbrelMessage;
    std::function<void(const std::string& url, const std::string& name, const std::string& uid)>
        showVersionMoreRecentMessage;
    std::function<void(bool)> reloadProjectList;
    std::function<void(const std::string& orbuid, bool synchronised)>
        updatesSynchronisationInfoForProject;
    int64_t numberFileLoaded = 0;
    int64_t numberFile = 0;
    std::string tessaroFileType = "tessaro_project";
    std::map<std::string, std::string> loadProjectError;

    Cloud cloud;
    Documents documents;
    // Downloads go only to https addresses of this origin ("https://host[:port]").
    std::string cloudOrigin;
    // Where the uids linked under each account are kept, each with the date of
    // the cloud copy last seen; empty keeps them in memory.
    std::string linksFile;
    // One line per event; standard output unless replaced.
    std::function<void(const std::string&)> log;

    void uploadProject(TessaroProject& project, Then then = {});
    void renameProject(TessaroProject& project);
    void updateProject(TessaroProject& project, bool takeCloudDate);
    void checkForNewerCloudVersion(TessaroProject& project);
    void synchronizeProjectList(bool success, const nlohmann::json& list);
    void parseDownloadedProject(bool success, const std::string& text, double cloudDate,
                                const std::string& name, const std::string& uid, Then then);
    void logCloudDeleteResult(bool success);
    // Asks the cloud to delete the project's file for good; nothing without an orbuid.
    void deleteCloudFile(const TessaroProject& project);

    // "updatedDate" as the cloud writes it; none when it does not parse.
    static std::optional<double> parseCloudDate(const std::string& text);
    bool mayDownload(const std::string& url) const;
    // Whether the uid was linked to a project under the signed-in account.
    bool isLinked(const std::string& uid);

private:
    void say(const std::string& line) const;
    std::string token() const;
    void report(const std::optional<std::string>& orbuid, bool synchronised);
    // Ties the uid to the account; a date given is the cloud copy's.
    void link(const std::string& uid, std::optional<double> cloudDate = std::nullopt);
    // A local change after the cloud copy last seen: no listing may delete it.
    bool changedSinceCloudCopy(const TessaroProject& project, const std::string& uid);
    void loadLinks();
    void saveLinks() const;
    void download(const std::string& url, double cloudDate, const std::string& name,
                  const std::string& uid, Then then);
    TessaroProject* projectWithOrbuid(const std::string& uid) const;
    bool stillListed(const TessaroProject* project) const;

    ProjectManager& m_projects;
    // account → uid → the cloud copy's date, when known.
    std::map<std::string, std::map<std::string, std::optional<double>>> m_links;
    bool m_linksLoaded = false;
};

}  // namespace Plendra
