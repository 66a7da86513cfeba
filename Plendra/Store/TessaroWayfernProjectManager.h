#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Ground/ListenerSlot.h"
#include "Ground/Required.h"
#include "Store/ProjectManager.h"

namespace Plendra {

// Keeps the store's projects and the cloud account's project files in step.
// Every request goes through `cloud` (the cloud framework in the app) and every
// completion is expected on the main queue, as are the calls.
class TessaroWayfernProjectManager {
public:
    using Then = std::function<void(bool)>;
    // The cloud framework's file requests; one given as nullptr is not made.
    struct Cloud {
        Required<std::function<std::string()>> accessToken;
        // The signed-in account; empty when unknown.
        Required<std::function<std::string()>> accountId;
        Required<std::function<void(
            const std::string& token, const std::string& name, const std::string& type,
            const std::string& data,
            std::function<void(bool, const std::string& uid, const std::string& updatedDate)>)>>
            uploadFile;
        Required<std::function<void(const std::string& token, const std::string& uid,
                                    const std::string& name, const std::optional<std::string>& data,
                                    const std::string& type,
                                    std::function<void(bool, const std::string& updatedDate)>)>>
            updateFile;
        Required<std::function<void(const std::string& token, const std::string& type,
                                    std::function<void(bool, const nlohmann::json& list)>)>>
            getListOfFiles;
        Required<std::function<void(const std::string& token, const std::string& url,
                                    std::function<void(bool, const std::string& text)>)>>
            loadFile;
        Required<std::function<void(const std::string& token, const std::string& uid,
                                    bool permanently, std::function<void(bool)>)>>
            deleteFile;
        Required<std::function<void(const std::string& token, const std::string& uid,
                                    std::function<void(bool, const nlohmann::json& record)>)>>
            getInfoFile;
    };

    // Requests that ask nothing.
    static Cloud noRequests();

    static constexpr size_t kMaxDownloadBytes = 32u << 20;

    // Project files are written and read by the store's project documents. Downloads go
    // only to https addresses of `cloudOrigin` ("https://host[:port]"); the uids linked under
    // each account are kept in `linksFile`, each with the date of the cloud copy last seen,
    // whether that copy was of a newer format and the digests of the copy both sides last held
    // (empty: in memory).
    TessaroWayfernProjectManager(ProjectManager& projects, Cloud cloud, std::string cloudOrigin,
                                 std::string linksFile);
    // The process's manager, the one the assembly made with the app's requests.
    static TessaroWayfernProjectManager& shared();

    // The project list's screen while one is shown: the cloud's reports.
    class ProjectList {
    public:
        virtual void showErrorNimbrelMessage(const std::string& message) = 0;
        // A file of this computer's that the cloud's links or notices live in was not read or
        // not saved: no network's doing.
        virtual void showLocalFileMessage(const std::string& message) {
            showErrorNimbrelMessage(message);
        }
        // The synchronisation advanced; complete once every listed file was handled.
        virtual void reloadProjectList(bool complete) = 0;
        virtual void updatesSynchronisationInfoForProject(const std::string& orbuid,
                                                          bool synchronised) = 0;
        // `keptProjects` grew: linked projects a listing left out, kept here unlinked.
        virtual void showKeptProjects() = 0;

    protected:
        ~ProjectList() = default;
    };
    [[nodiscard]] ListenerSlot<ProjectList>::Registration attach(ProjectList& list) {
        return {m_projectLists, list};
    }
    // The screen of the project being opened, told the cloud holds a newer version of it.
    class NewerVersion {
    public:
        virtual void showVersionMoreRecentMessage(const std::string& url, const std::string& name,
                                                  const std::string& uid) = 0;

    protected:
        ~NewerVersion() = default;
    };
    [[nodiscard]] ListenerSlot<NewerVersion>::Registration attach(NewerVersion& screen) {
        return {m_newerVersion, screen};
    }
    int64_t numberFileLoaded = 0;
    int64_t numberFile = 0;
    std::string tessaroFileType = "tessaro_project";
    std::map<std::string, std::string> loadProjectError;
    // Names of the projects kept here because the cloud stopped listing their files, until the
    // designer has read the notice naming them. Such a project's orbuid is the empty text: no
    // file of its own, and not uploaded again unless the designer saves it.
    std::vector<std::string> keptProjects;
    // What the reader left out of each imported cloud file ("Imported without: …"), by the
    // file's name, until the designer has read the notice naming it.
    std::map<std::string, std::string> importOmissions;
    // Both are kept beside the links until then, so a quit does not take the notice away.
    std::string noticesFile() const;
    // The designer has read the notice: both are emptied.
    void noticesRead();
    // Sets or ends one file's import notice; another file of the same name keeps its own.
    void noteOmissions(const std::string& name, const std::string& uid,
                       const std::optional<std::string>& omitted);
    // The file's own notice, taken out to be told elsewhere.
    std::string takeOmissions(const std::string& name, const std::string& uid);

    const Cloud cloud;
    const std::string cloudOrigin;
    const std::string linksFile;
    // One line per event; standard output unless replaced.
    std::function<void(const std::string&)> log;

    void uploadProject(TessaroProject& project, Then then = {});
    // One whose first upload runs is renamed in the cloud once that upload has made its file.
    void renameProject(TessaroProject& project);
    // Neither is sent while the project's cloud file is of a newer format: the designer is told.
    void updateProject(TessaroProject& project, bool takeCloudDate);
    // The update sent as the canvas is left. The cloud copy's date is asked first: one another
    // install changed since the two last shared it is not written over, both being kept as a
    // listing keeps them; one whose date cannot be learnt is left to the next listing.
    void updateLeftProject(TessaroProject& project);
    void checkForNewerCloudVersion(TessaroProject& project);
    void synchronizeProjectList(bool success, const nlohmann::json& list);
    // The completion of a listing asked now: synchronizeProjectList, unless the account it was
    // asked for has been signed out of by the time it answers, when it acts on nothing.
    std::function<void(bool, const nlohmann::json&)> listingAnswer();
    void parseDownloadedProject(bool success, const std::string& text, double cloudDate,
                                const std::string& name, const std::string& uid, Then then);
    void logCloudDeleteResult(bool success);
    // Asks the cloud to delete the project's file for good; without an orbuid, the file its
    // running upload makes. A refusal is shown on the project list.
    void deleteCloudFile(const TessaroProject& project);
    static std::string cloudDeleteFailure(const std::string& name);

    // "updatedDate" as the cloud writes it; none when it does not parse.
    static std::optional<double> parseCloudDate(const std::string& text);
    bool mayDownload(const std::string& url) const;
    // Whether the uid was linked to a project under the signed-in account.
    bool isLinked(const std::string& uid);
    // The date of the uid's cloud copy the designer was last offered since its project opened.
    std::optional<double> offeredCloudDate(const std::string& uid) const;
    // The version of the uid's cloud file when it was last found of a newer format than this
    // app reads; empty otherwise.
    std::string newerCloudFormat(const std::string& uid);

private:
    // Asks the designer about the newer copy unless that copy was asked about already.
    void offerNewerCopy(NewerVersion& screen, const std::string& url, const std::string& name,
                        const std::string& uid, double cloudDate);
    void say(const std::string& line) const;
    std::optional<std::string> projectText(TessaroProject& project) const;
    std::string token() const;
    void report(const std::optional<std::string>& orbuid, bool synchronised);
    void reloadProjectList(bool complete) const;
    // The name and document both sides hold, by their digests: a project merely opened and left
    // is dated anew, yet not changed.
    struct Shared {
        std::string name, document;
        bool operator==(const Shared&) const = default;
    };
    static Shared sharedOf(const std::string& name, const std::string& document);
    // Ties the uid to the account (none given: the signed-in one); a date given is the cloud
    // copy's, a copy given the one both sides hold now (none: the one kept stays).
    void link(const std::string& uid, std::optional<double> cloudDate = std::nullopt,
              const std::optional<std::string>& of = std::nullopt,
              const std::optional<Shared>& shared = std::nullopt);
    // Whether the uid is tied to an account other than the signed-in one, and not to it.
    bool linkedToAnotherAccount(const std::string& uid);
    void unlink(const std::string& uid);
    // The update asked while the project's update or rename ran, once that has answered.
    std::optional<bool> takeRunningUpdate(TessaroProject* project);
    // Whether the project was changed here after the cloud copy its link last saw: by content
    // where the link keeps that copy's digests, else by date.
    bool changedSinceCloudCopy(TessaroProject& project);
    // Whether the project's name or document differs from the copy both sides last held; none
    // when its link keeps no digests (one an older version wrote), and dates decide.
    std::optional<bool> differsFromShared(TessaroProject& project);
    // Whether the listed cloud copy is later than the one the uid's link last saw.
    bool cloudChangedSinceLink(const std::string& uid, double cloudDate);
    std::string account() const;
    // Whether that account is the one signed in still.
    bool signedInAs(const std::string& asked) const;
    // The asks that came while the project's upload ran, once it has answered.
    void uploadAgain(TessaroProject& project, bool uploaded, std::vector<Then> waiting);
    // Runs `then` once a listing of this account was answered in this run, asking for one first.
    void whenFilesKnown(std::function<void()> then);
    void noteListed(const nlohmann::json& list);
    // Whether an upload's answer names a file that is not the new one.
    bool heldElsewhere(const std::string& uid, const TessaroProject& project,
                       const std::set<std::string>& listedBefore);
    void keepUnlisted(const std::set<std::string>& seen);
    // Deletes the cloud file for good; a refusal is shown on the project list.
    void deleteFileOf(const std::string& uid, const std::string& name);
    void setNewerCloudFormat(const std::string& uid, const std::string& version);
    // Tells why nothing of the project goes to its cloud file; the version is that file's.
    void holdBack(TessaroProject& project, const std::string& version);
    // Whether nothing of the project may go to its cloud file now; if so, tells why.
    bool heldBack(TessaroProject& project);
    // The project kept from its cloud file: `why` for the log, `shown` on its card.
    void keepHere(TessaroProject& project, const std::string& why, const std::string& shown);
    // When a project and its listed cloud copy are both kept: both changed since the copy they
    // last shared, or the cloud's changed and the project is edited while it downloads.
    enum class KeepBoth { never, always, ifEditedMeanwhile };
    // The listed file's date against the project's: the later copy wins, unless the cloud's
    // changed.
    void syncListed(TessaroProject& project, const std::string& url, double cloudDate,
                    const std::string& name, const std::string& uid, KeepBoth keep);
    // A download's then: the project that took the file in is marked in step.
    Then takenInto(const std::string& uid);
    void recheckNewerFormat(TessaroProject& project, const std::string& url, double cloudDate,
                            const std::string& name, const std::string& uid, KeepBoth keep);
    void loadLinks();
    void saveLinks() const;
    void loadNotices();
    void saveNotices() const;
    // Logs a side file's failed save and tells the list of it once in a row; a save that went
    // through lets the next failure be told again.
    void saved(bool written, bool& told, const std::string& what, const std::string& error) const;
    // The project the copy would replace is kept beside it as `keep` says (keepBothCopies).
    void download(const std::string& url, double cloudDate, const std::string& name,
                  const std::string& uid, Then then, KeepBoth keep = KeepBoth::never);
    // The project changed here is kept as a copy of its own, unlinked and told of, and the
    // cloud's copy is taken in under its file; a copy not taken in leaves it as it was.
    void keepBothCopies(TessaroProject& project, const std::string& text, double cloudDate,
                        const std::string& name, const std::string& uid, Then then);
    // The cloud's copy is the project's own: both are marked in step, dated as the cloud's.
    void takeAsInStep(TessaroProject& project, const std::string& text, double cloudDate,
                      const std::string& uid, Then then);
    void downloadFailed(const std::string& name, const std::string& why, Then then);
    // A newer cloud copy of the project open on the canvas: offered there, not taken.
    void offerToOpenProject(const std::string& url, const std::string& name, const std::string& uid,
                            double cloudDate, Then then);
    // A download outrun by the project's own change: the project goes to the cloud instead.
    void keepEditedProject(TessaroProject& project, const std::string& uid, Then then);
    // A download for a project deleted since: nothing is read in.
    void dropDeletedCopy(const std::string& name, const std::string& uid, Then then);
    TessaroProject* projectWithOrbuid(const std::string& uid) const;
    bool stillListed(const TessaroProject* project) const;

    ProjectManager& m_projects;
    struct Link {
        std::optional<double> date;  // the cloud copy's, when known
        std::string newerFormat;     // that copy's version, when too new to read here
        std::optional<Shared> shared;
    };
    // account → uid → its link.
    std::map<std::string, std::map<std::string, Link>> m_links;
    // The uid's link under the signed-in account, the links file read first; null: none.
    const Link* linkOf(const std::string& uid);
    // account → every uid its last listing named.
    std::map<std::string, std::set<std::string>> m_listed;
    std::vector<std::function<void()>> m_awaitingListing;
    // The uids being downloaded.
    std::set<std::string> m_downloading;
    // uid → the cloud copy's date the designer was offered since the project last opened: the
    // check at opening and a download landing meanwhile find the same copy.
    std::map<std::string, double> m_offered;
    // The projects whose upload runs, each with the asks to upload it that came meanwhile.
    std::map<TessaroProject*, std::vector<Then>> m_uploadsRunning;
    // The projects whose update or rename runs, each with the takeCloudDate of an update asked
    // meanwhile. A failed update lets that ask go: its fallback reads the project as it is then.
    std::map<TessaroProject*, std::optional<bool>> m_updatesRunning;
    // Projects renamed while their first upload ran.
    std::set<const TessaroProject*> m_renamedWhileUploading;
    // Projects the designer deleted while their first upload ran: the file it makes goes too.
    std::set<const TessaroProject*> m_deletedWhileUploading;
    // The uploads answered in this run, and when among them each file was made: a listing asked
    // before still lacks the file.
    uint64_t m_uploads = 0;
    std::map<std::string, uint64_t> m_uploadedAt;
    // While a listing's answer is handled: the uploads answered when it was asked.
    std::optional<uint64_t> m_uploadsWhenListed;
    // Cloud files deleted from here: a listing asked before still names them.
    std::set<std::string> m_deletedFiles;
    bool m_listing = false;
    bool m_linksLoaded = false;
    // Why the links or the notices file found at load could not be read; such a file is
    // written over by no save, as its content is unknown.
    std::string m_linksUnread;
    std::string m_noticesUnread;
    // Whether the list was told the links or the notices failed to save since their last save:
    // told once, not at every change, and again after a save that went through.
    mutable bool m_linksSaveTold = false;
    mutable bool m_noticesSaveTold = false;
    mutable bool m_noticesUnreadTold = false;
    // The import notices by name, then by file uid: two cloud files may share a name. One read
    // back from the notices file has no uid (the empty key).
    std::map<std::string, std::map<std::string, std::string>> m_omissionsOf;
    ListenerSlot<ProjectList> m_projectLists;
    ListenerSlot<NewerVersion> m_newerVersion;
};

}  // namespace Plendra
