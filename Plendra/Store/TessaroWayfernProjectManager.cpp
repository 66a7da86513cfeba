#include "Store/TessaroWayfernProjectManager.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "Ground/ProcessWide.h"
#include "Platform/AtomicFile.h"
#include "Store/ContentDigest.h"
#include "Store/ProjectDateFormat.h"
#include "Store/SortedQueries.h"

namespace Plendra {

namespace {

std::optional<std::string> textOf(const nlohmann::json& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// "https://host[:port]" of an address; empty when it is not https or names a user.
std::string httpsOrigin(const std::string& url) {
    const std::string scheme = "https://";
    if (url.size() <= scheme.size() || lower(url.substr(0, scheme.size())) != scheme) return {};
    const size_t end = url.find_first_of("/?#\\", scheme.size());
    const std::string authority = url.substr(scheme.size(), end - scheme.size());
    if (authority.empty() || authority.find('@') != std::string::npos) return {};
    for (unsigned char c : authority)
        if (c <= ' ' || c >= 0x7f) return {};
    return scheme + lower(authority);
}

// The object a side file holds: nothing when there is no file, or one without a byte; else
// why it cannot be read (no permission, not an object).
std::string readSideFile(const std::string& file, nlohmann::json& json) {
    json = nlohmann::json::object();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) == 0)
        return {};
    errno = 0;
    std::ifstream in(file);
    if (!in) return std::string("it cannot be opened (") + std::strerror(errno) + ")";
    json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_object()) return {};
    json = nlohmann::json::object();
    return "it does not hold what this app writes in it";
}

// One name's notice: the texts of each of its files.
std::string joinedOmissions(const std::map<std::string, std::string>& byFile) {
    std::string text;
    for (const auto& [file, told] : byFile) text += (text.empty() ? "" : "\n") + told;
    return text;
}

std::string dateText(double seconds) {
    return ProjectDateFormat::format(seconds, ProjectDateFormat::kCloudPattern);
}

// An answer handled with the rows it changes saved as its own: an edit a screen holds open,
// which it may still cancel, is not stored with them.
template <class Done>
Done apart(ProjectManager& projects, Done done) {
    if (!done) return done;
    return [&projects, done](auto&&... answer) {
        auto rows = projects.ownRows();
        done(std::forward<decltype(answer)>(answer)...);
    };
}

// The requests, each answer handled apart.
TessaroWayfernProjectManager::Cloud answeredApart(ProjectManager& pm,
                                                  TessaroWayfernProjectManager::Cloud cloud) {
    if (auto ask = cloud.uploadFile.value())
        cloud.uploadFile = [&pm, ask](const std::string& token, const std::string& name,
                                      const std::string& type, const std::string& data,
                                      auto done) { ask(token, name, type, data, apart(pm, done)); };
    if (auto ask = cloud.updateFile.value())
        cloud.updateFile =
            [&pm, ask](const std::string& token, const std::string& uid, const std::string& name,
                       const std::optional<std::string>& data, const std::string& type,
                       auto done) { ask(token, uid, name, data, type, apart(pm, done)); };
    if (auto ask = cloud.getListOfFiles.value())
        cloud.getListOfFiles = [&pm, ask](const std::string& token, const std::string& type,
                                          auto done) { ask(token, type, apart(pm, done)); };
    if (auto ask = cloud.loadFile.value())
        cloud.loadFile = [&pm, ask](const std::string& token, const std::string& url, auto done) {
            ask(token, url, apart(pm, done));
        };
    if (auto ask = cloud.deleteFile.value())
        cloud.deleteFile = [&pm, ask](const std::string& token, const std::string& uid,
                                      bool permanently,
                                      auto done) { ask(token, uid, permanently, apart(pm, done)); };
    if (auto ask = cloud.getInfoFile.value())
        cloud.getInfoFile = [&pm, ask](const std::string& token, const std::string& uid,
                                       auto done) { ask(token, uid, apart(pm, done)); };
    return cloud;
}

}  // namespace

TessaroWayfernProjectManager::TessaroWayfernProjectManager(ProjectManager& projects, Cloud cloud,
                                                           std::string cloudOrigin,
                                                           std::string linksFile)
    : cloud(answeredApart(projects, std::move(cloud))),
      cloudOrigin(std::move(cloudOrigin)),
      linksFile(std::move(linksFile)),
      m_projects(projects) {
    loadNotices();
}

TessaroWayfernProjectManager::Cloud TessaroWayfernProjectManager::noRequests() {
    return {.accessToken = nullptr,
            .accountId = nullptr,
            .uploadFile = nullptr,
            .updateFile = nullptr,
            .getListOfFiles = nullptr,
            .loadFile = nullptr,
            .deleteFile = nullptr,
            .getInfoFile = nullptr};
}

TessaroWayfernProjectManager& TessaroWayfernProjectManager::shared() {
    return ProcessWide<TessaroWayfernProjectManager>::get("TessaroWayfernProjectManager");
}

std::optional<std::string> TessaroWayfernProjectManager::projectText(
    TessaroProject& project) const {
    auto* documents = m_projects.projectDocuments();
    return documents ? documents->generateProjectXML(project) : std::nullopt;
}

void TessaroWayfernProjectManager::say(const std::string& line) const {
    if (log)
        log(line);
    else
        std::cout << line << std::endl;
}

std::string TessaroWayfernProjectManager::token() const {
    return cloud.accessToken ? cloud.accessToken() : std::string();
}

void TessaroWayfernProjectManager::report(const std::optional<std::string>& orbuid,
                                          bool synchronised) {
    if (auto* list = m_projectLists.get())
        list->updatesSynchronisationInfoForProject(orbuid.value_or(""), synchronised);
}

void TessaroWayfernProjectManager::reloadProjectList(bool complete) const {
    if (auto* list = m_projectLists.get()) list->reloadProjectList(complete);
}

std::optional<double> TessaroWayfernProjectManager::parseCloudDate(const std::string& text) {
    return ProjectDateFormat::parse(text, ProjectDateFormat::kCloudPattern);
}

bool TessaroWayfernProjectManager::mayDownload(const std::string& url) const {
    const std::string origin = httpsOrigin(url);
    return !origin.empty() && origin == httpsOrigin(cloudOrigin + "/");
}

TessaroProject* TessaroWayfernProjectManager::projectWithOrbuid(const std::string& uid) const {
    for (auto* project : m_projects.tessaroProjects)
        if (project->orbuid() == uid) return project;
    return nullptr;
}

// A completion may arrive after its project was deleted: it acts only on one still listed.
bool TessaroWayfernProjectManager::stillListed(const TessaroProject* project) const {
    const auto& all = m_projects.tessaroProjects;
    return std::find(all.begin(), all.end(), project) != all.end();
}

void TessaroWayfernProjectManager::uploadProject(TessaroProject& project, Then then) {
    auto* target = &project;
    // Asked again before the first upload has answered (the canvas left twice, a sign-in
    // meanwhile), a second upload would make a second cloud file of the same project: the
    // later ask waits for that answer.
    if (auto running = m_uploadsRunning.find(target); running != m_uploadsRunning.end()) {
        running->second.push_back(std::move(then));
        return;
    }
    m_uploadsRunning[target];
    then = [this, target, then](bool success) {
        auto waiting = std::move(m_uploadsRunning[target]);
        m_uploadsRunning.erase(target);
        // The file was made under the name sent: one given since follows in an update.
        if (m_renamedWhileUploading.erase(target) && success) waiting.push_back({});
        if (then) then(success);
        uploadAgain(*target, success, std::move(waiting));
    };
    whenFilesKnown([this, target, then] {
        if (!stillListed(target)) {
            m_deletedWhileUploading.erase(target);
            if (then) then(false);
            return;
        }
        const std::string name = target->name().value_or("");
        auto data = projectText(*target);
        const auto shared = data ? std::optional<Shared>(sharedOf(name, *data)) : std::nullopt;
        const auto listed = m_listed.find(account());
        auto listedBefore = listed == m_listed.end() ? std::set<std::string>() : listed->second;
        // The file is made in the cloud of the account signed in now, whoever is by the answer.
        auto done = [this, target, name, then, shared, listedBefore = std::move(listedBefore),
                     asked = account()](bool success, const std::string& uid,
                                        const std::string& updated) {
            if (!stillListed(target)) {
                // Deleted while its upload ran: the file it made would bring it back with the
                // next listing. Local copies let go at sign-out keep theirs.
                if (m_deletedWhileUploading.erase(target) && success && !uid.empty() &&
                    !heldElsewhere(uid, *target, listedBefore))
                    deleteFileOf(uid, name);
                if (then) then(false);
                return;
            }
            // A new file has a new uid: one already known is another file, which this
            // project must neither replace nor be replaced by.
            if (success && !uid.empty() && heldElsewhere(uid, *target, listedBefore)) {
                say("upload File " + name + " answered with the uid of another file");
                success = false;
            }
            if (success && !uid.empty()) {
                say("uploadFile " + name + " Success");
                m_uploadedAt[uid] = ++m_uploads;
                target->setOrbuid(uid);
                const double date = parseCloudDate(updated).value_or(m_projects.now());
                link(uid, date, asked, shared);
                report(uid, true);
                target->setDate(date);
                target->setIsSynchronized(true);
            } else {
                target->setIsSynchronized(false);
                report(target->orbuid(), false);
                say("upload File " + name + " Echec");
                success = false;
            }
            m_projects.saveContext();
            if (then) then(success);
        };
        if (!data || !cloud.uploadFile) {
            done(false, {}, {});
            return;
        }
        cloud.uploadFile(token(), name, tessaroFileType, *data, done);
    });
}

void TessaroWayfernProjectManager::uploadAgain(TessaroProject& project, bool uploaded,
                                               std::vector<Then> waiting) {
    if (waiting.empty()) return;
    auto tell = [waiting](bool success) {
        for (const auto& then : waiting)
            if (then) then(success);
    };
    if (!stillListed(&project)) return tell(false);
    // The file is there now: what changed since the first upload goes into it, and the asks are
    // told so; the update's own answer shows on the project's card, as any update's does.
    if (uploaded && !project.orbuid().value_or("").empty()) {
        updateProject(project, true);
        return tell(true);
    }
    uploadProject(project, tell);
}

void TessaroWayfernProjectManager::whenFilesKnown(std::function<void()> then) {
    if (m_listed.count(account()) || !cloud.getListOfFiles) {
        then();
        return;
    }
    m_awaitingListing.push_back(std::move(then));
    if (m_listing) return;
    m_listing = true;
    cloud.getListOfFiles(token(), tessaroFileType,
                         [this, asked = account()](bool ok, const nlohmann::json& list) {
                             if (ok && list.is_array() && signedInAs(asked)) noteListed(list);
                             m_listing = false;
                             // Unanswered, the uploads still go: the local projects' uids are
                             // checked all the same.
                             auto waiting = std::move(m_awaitingListing);
                             m_awaitingListing.clear();
                             for (auto& work : waiting) work();
                         });
}

void TessaroWayfernProjectManager::noteListed(const nlohmann::json& list) {
    auto& uids = m_listed[account()];
    uids.clear();
    for (const auto& record : list)
        if (record.is_object())
            if (auto uid = textOf(record, "uid"); uid && !uid->empty()) uids.insert(*uid);
}

bool TessaroWayfernProjectManager::heldElsewhere(const std::string& uid,
                                                 const TessaroProject& project,
                                                 const std::set<std::string>& listedBefore) {
    for (auto* other : m_projects.tessaroProjects)
        if (other != &project && other->orbuid() == uid) return true;
    return listedBefore.count(uid) > 0 || isLinked(uid);
}

void TessaroWayfernProjectManager::renameProject(TessaroProject& project) {
    auto* target = &project;
    if (project.orbuid().value_or("").empty()) {
        if (m_uploadsRunning.count(target)) m_renamedWhileUploading.insert(target);
        return;
    }
    if (!cloud.updateFile || heldBack(project)) return;
    // Under way with the old name, an update landing last would give the file that name back:
    // the name goes with the update that follows it.
    if (auto running = m_updatesRunning.find(target); running != m_updatesRunning.end()) {
        running->second = true;
        return;
    }
    const std::string name = project.name().value_or("");
    m_updatesRunning[target];
    cloud.updateFile(
        token(), project.orbuid().value_or(""), name, std::nullopt, tessaroFileType,
        [this, target, name, asked = account()](bool success, const std::string& updated) {
            const auto again = takeRunningUpdate(target);
            if (!stillListed(target)) return;
            target->setIsSynchronized(success);
            if (success) {
                // The cloud copy bears the name sent now, its document as before.
                const std::string uid = target->orbuid().value_or("");
                loadLinks();
                if (auto links = m_links.find(asked); links != m_links.end())
                    if (auto it = links->second.find(uid);
                        it != links->second.end() && it->second.shared)
                        link(uid, std::nullopt, asked,
                             Shared{ContentDigest::of(name), it->second.shared->document});
                const bool changedHere = changedSinceCloudCopy(*target);
                const double date = parseCloudDate(updated).value_or(m_projects.now());
                target->setDate(date);
                if (auto uid = target->orbuid()) link(*uid, date, asked);
                say("rename File " + name + " Success !!");
                if (changedHere || again) {
                    // The name alone went: what changed here follows in an update, and is
                    // dated after the renamed cloud copy so a listing sends it should that fail.
                    target->setIsSynchronized(false);
                    target->setDate(m_projects.modificationDate(*target));
                    m_projects.saveContext();
                    updateProject(*target, again.value_or(true));
                    return;
                }
                report(target->orbuid(), true);
            } else {
                // Dated as changed now, this copy is the later one: the next listing sends it,
                // name and all, rather than calling the two in step.
                target->setDate(m_projects.modificationDate(*target));
                report(target->orbuid(), false);
                say("rename File " + name + " Echec !");
                if (again) updateProject(*target, *again);
            }
            m_projects.saveContext();
        });
}

std::optional<bool> TessaroWayfernProjectManager::takeRunningUpdate(TessaroProject* project) {
    auto it = m_updatesRunning.find(project);
    if (it == m_updatesRunning.end()) return std::nullopt;
    auto again = it->second;
    m_updatesRunning.erase(it);
    return again;
}

const TessaroWayfernProjectManager::Link* TessaroWayfernProjectManager::linkOf(
    const std::string& uid) {
    loadLinks();
    const auto links = m_links.find(account());
    if (links == m_links.end()) return nullptr;
    const auto it = links->second.find(uid);
    return it == links->second.end() ? nullptr : &it->second;
}

bool TessaroWayfernProjectManager::cloudChangedSinceLink(const std::string& uid, double cloudDate) {
    const Link* seen = linkOf(uid);
    return seen && seen->date && cloudDate > *seen->date;
}

bool TessaroWayfernProjectManager::changedSinceCloudCopy(TessaroProject& project) {
    if (const auto differs = differsFromShared(project)) return *differs;
    const Link* seen = linkOf(project.orbuid().value_or(""));
    return seen && seen->date && project.date() && *project.date() > *seen->date;
}

std::optional<bool> TessaroWayfernProjectManager::differsFromShared(TessaroProject& project) {
    const Link* seen = linkOf(project.orbuid().value_or(""));
    if (!seen || !seen->shared) return std::nullopt;
    const Shared kept = *seen->shared;
    const auto text = projectText(project);
    // A project that cannot be written cannot be told the same: changed, so both copies stay.
    return !text || sharedOf(project.name().value_or(""), *text) != kept;
}

TessaroWayfernProjectManager::Shared TessaroWayfernProjectManager::sharedOf(
    const std::string& name, const std::string& document) {
    return {ContentDigest::of(name), ContentDigest::of(document)};
}

void TessaroWayfernProjectManager::updateProject(TessaroProject& project, bool takeCloudDate) {
    if (heldBack(project)) return;
    auto* target = &project;
    // Two updates of one file under way may land in either order, the older content last, and
    // the later answer would mark the project in step: a later ask waits for the answer and
    // sends what is here then.
    if (auto running = m_updatesRunning.find(target); running != m_updatesRunning.end()) {
        running->second = running->second.value_or(false) || takeCloudDate;
        return;
    }
    const std::string name = project.name().value_or("");
    auto data = projectText(project);
    if (!data || !cloud.updateFile) return;
    const std::string uid = project.orbuid().value_or("");
    m_updatesRunning[target];
    cloud.updateFile(token(), uid, name, data, tessaroFileType,
                     [this, target, name, uid, takeCloudDate, shared = sharedOf(name, *data),
                      asked = account()](bool success, const std::string& updated) {
                         const auto again = takeRunningUpdate(target);
                         if (!stillListed(target)) return;
                         if (success && again) {
                             // Dated after this copy, so a listing sends the later one should
                             // its update fail.
                             const auto cloudDate = parseCloudDate(updated);
                             if (cloudDate) {
                                 link(uid, cloudDate, asked, shared);
                                 target->setDate(*cloudDate);
                                 target->setDate(m_projects.modificationDate(*target));
                             }
                             m_projects.saveContext();
                             say("update File " + name + " Success !!");
                             updateProject(*target, *again);
                             return;
                         }
                         if (success) {
                             target->setIsSynchronized(true);
                             const auto cloudDate = parseCloudDate(updated);
                             if (takeCloudDate)
                                 target->setDate(cloudDate.value_or(m_projects.now()));
                             link(uid, cloudDate ? cloudDate : target->date(), asked, shared);
                             report(target->orbuid(), true);
                             m_projects.saveContext();
                             say("update File " + name + " Success !!");
                             return;
                         }
                         say("update File " + name + " Echec !");
                         // Another account's file, refused by this one's cloud: a new file here
                         // would take that account's project into this one.
                         if (linkedToAnotherAccount(uid)) {
                             say("Not uploaded " + name + ": its cloud file is of another account");
                             target->setIsSynchronized(false);
                             report(target->orbuid(), false);
                             m_projects.saveContext();
                             return;
                         }
                         // A new cloud file only when the old one is really gone; a refused or
                         // unanswered update keeps the link, so no second copy appears.
                         if (!cloud.getInfoFile) {
                             uploadProject(*target);
                             return;
                         }
                         cloud.getInfoFile(
                             token(), uid,
                             [this, target, uid](bool found, const nlohmann::json& record) {
                                 if (!stillListed(target)) return;
                                 if (found && record.is_object() && textOf(record, "uid") == uid) {
                                     target->setIsSynchronized(false);
                                     report(target->orbuid(), false);
                                     m_projects.saveContext();
                                     return;
                                 }
                                 uploadProject(*target);
                             });
                     });
}

void TessaroWayfernProjectManager::updateLeftProject(TessaroProject& project) {
    auto* target = &project;
    const std::string uid = project.orbuid().value_or("");
    // An update or check under way: this ask follows its answer, which brought the cloud's date.
    if (uid.empty() || !cloud.getInfoFile || m_updatesRunning.count(target))
        return updateProject(project, true);
    if (heldBack(project)) return;
    // Held as an update, so a rename or update asked meanwhile waits for the check.
    m_updatesRunning[target];
    cloud.getInfoFile(
        token(), uid,
        [this, target, uid, asked = account()](bool found, const nlohmann::json& record) {
            takeRunningUpdate(target);
            if (!stillListed(target) || target->orbuid() != uid || !signedInAs(asked)) return;
            // A listing's download of a later copy under way: as it lands it keeps this project,
            // changed since it was asked, beside that copy, and counts for the listing.
            if (m_downloading.count(uid)) return;
            const auto updated = record.is_object() ? textOf(record, "updatedDate") : std::nullopt;
            const auto name = record.is_object() ? textOf(record, "name") : std::nullopt;
            const auto url = record.is_object() ? textOf(record, "publicUrl") : std::nullopt;
            // A date that does not read is not learnt either: the cloud copy may be changed.
            const auto cloudDate = updated ? parseCloudDate(*updated) : std::nullopt;
            if (!found || !cloudDate || !name || !url || textOf(record, "uid") != uid) {
                // Dated as changed, the project goes with the next listing, which sees both dates;
                // a file gone from the cloud is then kept here and told.
                say("Not sent " + target->name().value_or("") + ": its cloud date is not known");
                target->setIsSynchronized(false);
                report(uid, false);
                m_projects.saveContext();
                return;
            }
            if (!cloudChangedSinceLink(uid, *cloudDate)) return updateProject(*target, true);
            say("Not sent " + target->name().value_or("") + ": changed in the cloud since");
            target->setIsSynchronized(false);
            report(uid, false);
            // One more file for the synchronisation under way, or a new one: the list is reloaded
            // and the designer told once it is in.
            ++numberFile;
            download(
                *url, *cloudDate, *name, uid, takenInto(uid),
                changedSinceCloudCopy(*target) ? KeepBoth::always : KeepBoth::ifEditedMeanwhile);
        });
}

void TessaroWayfernProjectManager::checkForNewerCloudVersion(TessaroProject& project) {
    auto orbuid = project.orbuid();
    if (!orbuid || orbuid->empty() || !cloud.getInfoFile) return;
    auto* target = &project;
    m_offered.erase(*orbuid);
    cloud.getInfoFile(
        token(), *orbuid,
        [this, target, asked = account()](bool success, const nlohmann::json& record) {
            if (!success || !record.is_object() || !stillListed(target) || !signedInAs(asked))
                return;
            auto type = record.find("type");
            if (type == record.end() || !type->is_object()) return;
            auto uid = textOf(record, "uid"), updated = textOf(record, "updatedDate"),
                 name = textOf(record, "name"), url = textOf(record, "publicUrl");
            if (!uid || !updated || !name || !url || uid != target->orbuid()) return;
            const double local = target->date().value_or(m_projects.now());
            const double remote = parseCloudDate(*updated).value_or(m_projects.now());
            say("*** " + dateText(remote) + " local " + dateText(local));
            // Changed in the cloud since the copy both last shared, that copy is the later one
            // whatever the dates: this one merely opened and left here is dated anew, and one
            // changed here too leaves the designer to choose.
            const bool cloudChanged = cloudChangedSinceLink(*uid, remote);
            if (auto* screen = m_newerVersion.get(); (remote > local || cloudChanged) && screen)
                offerNewerCopy(*screen, *url, *name, *uid, remote);
        });
}

void TessaroWayfernProjectManager::offerNewerCopy(NewerVersion& screen, const std::string& url,
                                                  const std::string& name, const std::string& uid,
                                                  double cloudDate) {
    auto [at, first] = m_offered.try_emplace(uid, cloudDate);
    if (!first && at->second >= cloudDate) return;
    at->second = cloudDate;
    screen.showVersionMoreRecentMessage(url, name, uid);
}

std::optional<double> TessaroWayfernProjectManager::offeredCloudDate(const std::string& uid) const {
    auto it = m_offered.find(uid);
    return it == m_offered.end() ? std::nullopt : std::optional<double>(it->second);
}

void TessaroWayfernProjectManager::synchronizeProjectList(bool success,
                                                          const nlohmann::json& list) {
    if (!success || !list.is_array()) {
        reloadProjectList(true);
        return;
    }
    numberFile = int64_t(list.size());
    noteListed(list);
    std::set<std::string> seen;
    // Records skipped, or left after one that is no record, count as handled: uncounted, the
    // sync would never end (the list refreshing for good, its errors never shown).
    int64_t handled = 0;
    std::set<std::string> handledUids;
    bool cutShort = false;
    for (const auto& record : list) {
        if (!record.is_object()) {
            cutShort = true;  // a listing cut short unlinks nothing
            numberFileLoaded += numberFile - handled;
            break;
        }
        ++handled;
        auto type = record.find("type");
        if (type == record.end() || !type->is_object() || !textOf(*type, "typeName") ||
            textOf(*type, "typeName") != tessaroFileType) {
            ++numberFileLoaded;
            continue;
        }
        auto uid = textOf(record, "uid");
        if (uid) seen.insert(*uid);
        auto name = textOf(record, "name"), updated = textOf(record, "updatedDate"),
             url = textOf(record, "publicUrl");
        // A uid listed again is the same file, handled once: its two dates would race a
        // download of it against an update of it, the older copy going over the newer.
        if (!uid || uid->empty() || !name || !updated || !url || !handledUids.insert(*uid).second) {
            ++numberFileLoaded;
            continue;
        }
        const double cloudDate = parseCloudDate(*updated).value_or(m_projects.now());
        auto* project = projectWithOrbuid(*uid);
        if (!project && m_deletedFiles.count(*uid)) {
            ++numberFileLoaded;
            continue;
        }
        if (!project) {
            download(*url, cloudDate, *name, *uid, takenInto(*uid));
            continue;
        }
        // The link keeps the copy both sides last shared until the cloud's is taken in, so a
        // download that fails leaves neither this copy looking the only one changed nor the
        // cloud's looking shared.
        const auto listedDate = parseCloudDate(*updated);
        const bool cloudChanged = listedDate && cloudChangedSinceLink(*uid, *listedDate);
        const KeepBoth keep = !cloudChanged                     ? KeepBoth::never
                              : changedSinceCloudCopy(*project) ? KeepBoth::always
                                                                : KeepBoth::ifEditedMeanwhile;
        if (keep == KeepBoth::never) link(*uid, cloudDate);
        if (newerCloudFormat(*uid).empty())
            syncListed(*project, *url, cloudDate, *name, *uid, keep);
        else
            recheckNewerFormat(*project, *url, cloudDate, *name, *uid, keep);
    }
    m_projects.saveContext();
    for (const auto& uid : seen) m_uploadedAt.erase(uid);  // listed: no longer awaited
    if (!cutShort) keepUnlisted(seen);
    reloadProjectList(numberFileLoaded == numberFile);
}

std::function<void(bool, const nlohmann::json&)> TessaroWayfernProjectManager::listingAnswer() {
    return [this, asked = account(), since = m_uploads](bool success, const nlohmann::json& list) {
        // Another account's listing would bring its files in and unlink this one's projects.
        if (!signedInAs(asked)) {
            say("Listing not used: its account was signed out of");
            return;
        }
        m_uploadsWhenListed = since;
        synchronizeProjectList(success, list);
        m_uploadsWhenListed.reset();
    };
}

// The project taken in holds the file, whichever object it is.
TessaroWayfernProjectManager::Then TessaroWayfernProjectManager::takenInto(const std::string& uid) {
    return [this, uid](bool ok) {
        if (!ok) return;
        if (auto* holder = projectWithOrbuid(uid)) {
            holder->setIsSynchronized(true);
            report(uid, true);
        }
    };
}

void TessaroWayfernProjectManager::syncListed(TessaroProject& project, const std::string& url,
                                              double cloudDate, const std::string& name,
                                              const std::string& uid, KeepBoth keep) {
    const double local = project.date().value_or(m_projects.now());
    // Changed in the cloud since the copy both last shared, the cloud's is fetched whatever the
    // dates: one merely opened and left here is dated after it.
    if (keep != KeepBoth::never || local < cloudDate) {
        download(url, cloudDate, name, uid, takenInto(uid), keep);
    } else if (local > cloudDate) {
        ++numberFileLoaded;
        updateProject(project, true);
    } else {
        ++numberFileLoaded;
        project.setIsSynchronized(true);
        report(project.orbuid(), true);
    }
}

// A cloud file once too new to read here is fetched at each listing, whatever its date: only
// once it is of a format this app reads again may this copy go over it, or be replaced by it.
void TessaroWayfernProjectManager::recheckNewerFormat(TessaroProject& project,
                                                      const std::string& url, double cloudDate,
                                                      const std::string& name,
                                                      const std::string& uid, KeepBoth keep) {
    auto* target = &project;
    auto answered = [this, target, url, cloudDate, name, uid, keep](bool ok,
                                                                    const std::string& text) {
        auto* documents = m_projects.projectDocuments();
        if (ok && documents && text.size() <= kMaxDownloadBytes) {
            const auto format = documents->formatOf(text);
            if (format.read)
                setNewerCloudFormat(uid, {});
            else if (!format.newer.empty())
                setNewerCloudFormat(uid, format.newer);
        }
        if (!stillListed(target) || target->orbuid() != uid) {
            ++numberFileLoaded;
        } else if (const std::string version = newerCloudFormat(uid); !version.empty()) {
            ++numberFileLoaded;
            holdBack(*target, version);
        } else {
            syncListed(*target, url, cloudDate, name, uid, keep);
        }
        reloadProjectList(numberFileLoaded == numberFile);
    };
    if (!mayDownload(url) || !cloud.loadFile) {
        answered(false, {});
        return;
    }
    cloud.loadFile(token(), url, answered);
}

bool TessaroWayfernProjectManager::heldBack(TessaroProject& project) {
    const std::string uid = project.orbuid().value_or("");
    loadLinks();
    // Which cloud files are of a newer format is kept in the links file: while it cannot be
    // read, an update could go over such a file, so none is sent.
    if (!uid.empty() && !m_linksUnread.empty())
        keepHere(project, "the cloud links file was not read (" + m_linksUnread + ")",
                 "The cloud links file cannot be read: this copy is kept here and not sent");
    else if (const std::string version = newerCloudFormat(uid); !version.empty())
        holdBack(project, version);
    else
        return false;
    reloadProjectList(true);
    return true;
}

void TessaroWayfernProjectManager::holdBack(TessaroProject& project, const std::string& version) {
    keepHere(project, "its cloud file is of the newer format " + version,
             "The cloud holds this project in a newer format (version " + version +
                 ") than this app reads: this copy is kept here and not sent");
}

void TessaroWayfernProjectManager::keepHere(TessaroProject& project, const std::string& why,
                                            const std::string& shown) {
    const std::string name = project.name().value_or("");
    say("Not sent " + name + ": " + why);
    loadProjectError[name] = shown;
    project.setIsSynchronized(false);
    report(project.orbuid(), false);
    m_projects.saveContext();
}

// A linked project the cloud no longer lists may be the only copy of its work: it stays, its
// link is dropped so no later answer about that uid reaches it, and the designer is told.
void TessaroWayfernProjectManager::keepUnlisted(const std::set<std::string>& seen) {
    std::vector<std::string> kept;
    for (auto* project : m_projects.projectsInOrder()) {
        auto orbuid = project->orbuid();
        if (!orbuid || orbuid->empty() || seen.count(*orbuid) || !isLinked(*orbuid)) continue;
        // Made by an upload answered after the listing was asked: not yet in it.
        if (auto made = m_uploadedAt.find(*orbuid); m_uploadsWhenListed &&
                                                    made != m_uploadedAt.end() &&
                                                    made->second > *m_uploadsWhenListed)
            continue;
        const std::string name = project->name().value_or("");
        say("Kept " + name + ": its cloud file is no longer listed");
        project->setIsSynchronized(false);
        report(orbuid, false);
        project->setOrbuid(std::string());
        unlink(*orbuid);
        kept.push_back(name);
    }
    if (kept.empty()) return;
    m_projects.saveContext();
    keptProjects.insert(keptProjects.end(), kept.begin(), kept.end());
    saveNotices();
    if (auto* list = m_projectLists.get()) list->showKeptProjects();
}

void TessaroWayfernProjectManager::download(const std::string& url, double cloudDate,
                                            const std::string& name, const std::string& uid,
                                            Then then, KeepBoth keep) {
    if (!mayDownload(url) || !cloud.loadFile) {
        say("Refused download address for " + name);
        downloadFailed(name, "The file's address is not on the cloud", std::move(then));
        return;
    }
    // A listing answered while an earlier one's download of the file runs (a refresh by hand
    // beside the timer's) would fetch it again, and that second copy would replace the project
    // the first made, perhaps opened meanwhile. The running download counts for this listing
    // when it ends; a listing names a file once.
    if (!m_downloading.insert(uid).second) {
        say("Already downloading " + name);
        return;
    }
    // A copy asked for a project here replaces it: deleted meanwhile, it stays deleted.
    TessaroProject* const replaced = projectWithOrbuid(uid);
    const bool replaces = replaced != nullptr;
    const std::optional<double> dateAsked = replaced ? replaced->date() : std::nullopt;
    cloud.loadFile(
        token(), url,
        [this, url, cloudDate, name, uid, then, replaces, replaced, dateAsked, keep,
         asked = account()](bool ok, const std::string& text) {
            // Listed for an account signed out of since: its file is not read in, and
            // this account's synchronisation does not count it.
            if (!signedInAs(asked)) {
                m_downloading.erase(uid);
                say("Not read in " + name + ": its account was signed out of");
                if (then) then(false);
                return;
            }
            auto* local = ok ? projectWithOrbuid(uid) : nullptr;
            if (ok && replaces && !local) return dropDeletedCopy(name, uid, then);
            if (m_projects.isOpenOnCanvas(local))
                return offerToOpenProject(url, name, uid, cloudDate, then);
            // Left since the listing, the project is the later copy now, though
            // this machine's clock, behind the cloud's, dated it earlier.
            const bool movedOn = local && (local->date().value_or(0) >= cloudDate ||
                                           (local == replaced && local->date() != dateAsked));
            // Unchanged when the listing asked, it is edited meanwhile only if its content
            // differs now: merely opened and left, it is dated anew all the same.
            const bool edited = local && keep == KeepBoth::ifEditedMeanwhile
                                    ? differsFromShared(*local).value_or(movedOn)
                                    : movedOn;
            if (ok && local && local == replaced &&
                (keep == KeepBoth::always || (keep == KeepBoth::ifEditedMeanwhile && edited)))
                return keepBothCopies(*local, text, cloudDate, name, uid, then);
            if (edited) return keepEditedProject(*local, uid, then);
            parseDownloadedProject(ok, text, cloudDate, name, uid, then);
        });
}

void TessaroWayfernProjectManager::keepBothCopies(TessaroProject& project, const std::string& text,
                                                  double cloudDate, const std::string& name,
                                                  const std::string& uid, Then then) {
    // A copy this app does not read replaces nothing: it is refused or held back as ever.
    auto* documents = m_projects.projectDocuments();
    if (!documents || text.size() > kMaxDownloadBytes || !documents->formatOf(text).read)
        return parseDownloadedProject(true, text, cloudDate, name, uid, std::move(then));
    // The cloud holds this copy, under its name: an update it took whose answer was lost, not a
    // change made elsewhere. A file renamed there alone still comes in under its new name.
    if (project.name().value_or("") == name && projectText(project) == text)
        return takeAsInStep(project, text, cloudDate, uid, then);
    // The cloud holds again the copy both sides last shared, only dated anew there (a change
    // undone, the file written back): unchanged there, it takes the changes made here.
    if (const Link* seen = linkOf(uid);
        seen && seen->shared && sharedOf(name, text) == *seen->shared)
        return keepEditedProject(project, uid, then);
    auto* target = &project;
    const std::string ownName = project.name().value_or("");
    const std::string copyName = m_projects.uniqueProjectName(ownName);
    // Unlinked, the reader's import leaves it in place, and its next save makes a file of its
    // own in the cloud.
    project.setOrbuid(std::nullopt);
    project.setName(copyName);
    project.setIsSynchronized(false);
    m_projects.saveContext();
    say("Kept " + copyName + ": " + ownName + " was changed here and in the cloud");
    parseDownloadedProject(
        true, text, cloudDate, name, uid,
        [this, target, ownName, copyName, name, uid, then](bool parsed) {
            if (stillListed(target) && !parsed) {
                // Not taken in: the project is the cloud file's still.
                if (!target->orbuid()) target->setOrbuid(uid);
                if (target->name() == copyName) target->setName(ownName);
                m_projects.saveContext();
            } else if (stillListed(target)) {
                noteOmissions(copyName, uid,
                              "Changed here and in the cloud: this copy keeps the changes made "
                              "here, \"" +
                                  name + "\" holds the cloud's");
                saveNotices();
            }
            if (then) then(parsed);
        });
}

void TessaroWayfernProjectManager::takeAsInStep(TessaroProject& project, const std::string& text,
                                                double cloudDate, const std::string& uid,
                                                Then then) {
    m_downloading.erase(uid);
    ++numberFileLoaded;
    say("In step " + project.name().value_or("") + ": the cloud holds this copy");
    link(uid, cloudDate, std::nullopt, sharedOf(project.name().value_or(""), text));
    project.setDate(cloudDate);
    project.setIsSynchronized(true);
    report(uid, true);
    m_projects.saveContext();
    if (then) then(true);
    reloadProjectList(numberFileLoaded == numberFile);
}

void TessaroWayfernProjectManager::dropDeletedCopy(const std::string& name, const std::string& uid,
                                                   Then then) {
    m_downloading.erase(uid);
    ++numberFileLoaded;
    say("Not read in " + name + ": deleted here since the listing");
    if (then) then(false);
    reloadProjectList(numberFileLoaded == numberFile);
}

void TessaroWayfernProjectManager::keepEditedProject(TessaroProject& project,
                                                     const std::string& uid, Then then) {
    m_downloading.erase(uid);
    ++numberFileLoaded;
    say("Not replaced " + project.name().value_or("") + ": changed here since the listing");
    updateProject(project, true);
    if (then) then(false);
    reloadProjectList(numberFileLoaded == numberFile);
}

// Replaced under the canvas, the open project would take the designer's next edits nowhere: the
// canvas offers the cloud copy, as it does when a project opens, and the designer chooses.
void TessaroWayfernProjectManager::offerToOpenProject(const std::string& url,
                                                      const std::string& name,
                                                      const std::string& uid, double cloudDate,
                                                      Then then) {
    m_downloading.erase(uid);
    ++numberFileLoaded;
    say("Not replaced " + name + ": the project is open");
    if (auto* project = projectWithOrbuid(uid)) project->setIsSynchronized(false);
    report(uid, false);
    if (auto* screen = m_newerVersion.get())
        offerNewerCopy(*screen, url, name, uid, cloudDate);
    else
        loadProjectError[name] = "The project is open: its newer cloud copy was not taken";
    if (then) then(false);
    reloadProjectList(numberFileLoaded == numberFile);
}

void TessaroWayfernProjectManager::parseDownloadedProject(bool success, const std::string& text,
                                                          double cloudDate, const std::string& name,
                                                          const std::string& uid, Then then) {
    // A refusal of a newer format must be known to hold this project's later uploads.
    auto kept = text.size() <= kMaxDownloadBytes && projectWithOrbuid(uid)
                    ? std::make_shared<const std::string>(text)
                    : nullptr;
    auto finish = [this, name, uid, cloudDate, then, kept](
                      bool ok, const std::optional<std::string>& error) {
        m_downloading.erase(uid);
        ++numberFileLoaded;
        auto* documents = m_projects.projectDocuments();
        auto* local = projectWithOrbuid(uid);
        const std::string newer =
            !ok && kept && local && documents ? documents->formatOf(*kept).newer : std::string();
        if (!newer.empty()) {
            say("Error parsing file : " + name);
            setNewerCloudFormat(uid, newer);
            holdBack(*local, newer);
        } else if (!ok) {
            say("Error parsing file : " + name);
            if (error)
                loadProjectError[name] = *error;
            else
                loadProjectError.erase(name);
        } else {
            // Both sides hold the copy as this app writes what it took in.
            const auto taken = local ? projectText(*local) : std::nullopt;
            link(uid, cloudDate, std::nullopt,
                 taken ? std::optional<Shared>(sharedOf(local->name().value_or(""), *taken))
                       : std::nullopt);
            setNewerCloudFormat(uid, {});
            // Imported all the same; the notice, not the sync errors, tells what was left out,
            // since a sync error suspends automatic syncing.
            noteOmissions(name, uid, error);
            saveNotices();
        }
        if (then) then(ok);
        reloadProjectList(numberFileLoaded == numberFile);
    };
    // A file without a uid would replace the kept projects, whose orbuid is the empty text.
    if (!success || uid.empty()) {
        m_downloading.erase(uid);
        downloadFailed(
            name, success ? "The file has no cloud identifier" : "The file could not be downloaded",
            std::move(then));
        return;
    }
    if (text.size() > kMaxDownloadBytes) {
        finish(false, std::string("The file is too large"));
        return;
    }
    auto* documents = m_projects.projectDocuments();
    if (!documents) {
        finish(false, std::nullopt);
        return;
    }
    documents->parseProject(text, cloudDate, name, uid, finish);
}

// A failed download still counts, so the listing can finish; the designer is told it with the
// listing's other errors, or the cloud project would be missing here unsaid.
void TessaroWayfernProjectManager::downloadFailed(const std::string& name, const std::string& why,
                                                  Then then) {
    say("Error loading file : " + name);
    loadProjectError[name] = why;
    ++numberFileLoaded;
    if (then) then(false);
    reloadProjectList(numberFileLoaded == numberFile);
}

void TessaroWayfernProjectManager::logCloudDeleteResult(bool success) {
    say(success ? "Delete File Success !!" : "Delete File Echec !");
}

std::string TessaroWayfernProjectManager::cloudDeleteFailure(const std::string& name) {
    return "The cloud copy of the project \"" + name +
           "\" could not be deleted: the project comes back with the next sync, and can be "
           "deleted again then.";
}

void TessaroWayfernProjectManager::deleteCloudFile(const TessaroProject& project) {
    auto orbuid = project.orbuid();
    if (!orbuid || orbuid->empty()) {
        if (m_uploadsRunning.count(const_cast<TessaroProject*>(&project)))
            m_deletedWhileUploading.insert(&project);
        return;
    }
    deleteFileOf(*orbuid, project.name().value_or(""));
}

void TessaroWayfernProjectManager::deleteFileOf(const std::string& uid, const std::string& name) {
    if (!cloud.deleteFile) return;
    m_deletedFiles.insert(uid);
    cloud.deleteFile(token(), uid, true, [this, name, uid](bool ok) {
        logCloudDeleteResult(ok);
        if (!ok) m_deletedFiles.erase(uid);
        // Left in the cloud, the project deleted here comes back with the next listing.
        if (auto* list = m_projectLists.get(); !ok && list)
            list->showErrorNimbrelMessage(cloudDeleteFailure(name));
    });
}

bool TessaroWayfernProjectManager::isLinked(const std::string& uid) {
    return linkOf(uid) && !account().empty();
}

std::string TessaroWayfernProjectManager::newerCloudFormat(const std::string& uid) {
    const Link* seen = linkOf(uid);
    return seen ? seen->newerFormat : std::string();
}

void TessaroWayfernProjectManager::setNewerCloudFormat(const std::string& uid,
                                                       const std::string& version) {
    loadLinks();
    const std::string id = account();
    if (id.empty() || uid.empty()) return;
    auto& links = m_links[id];
    auto it = links.find(uid);
    if (it == links.end() && version.empty()) return;
    if (it == links.end()) it = links.emplace(uid, Link{}).first;
    if (it->second.newerFormat == version) return;
    it->second.newerFormat = version;
    saveLinks();
}

std::string TessaroWayfernProjectManager::account() const {
    return cloud.accountId ? cloud.accountId() : std::string();
}

bool TessaroWayfernProjectManager::signedInAs(const std::string& asked) const {
    return !token().empty() && account() == asked;
}

void TessaroWayfernProjectManager::unlink(const std::string& uid) {
    loadLinks();
    auto links = m_links.find(account());
    if (links == m_links.end() || !links->second.erase(uid)) return;
    saveLinks();
}

bool TessaroWayfernProjectManager::linkedToAnotherAccount(const std::string& uid) {
    if (uid.empty() || isLinked(uid)) return false;
    const std::string id = account();
    for (const auto& [other, uids] : m_links)
        if (other != id && uids.count(uid)) return true;
    return false;
}

void TessaroWayfernProjectManager::link(const std::string& uid, std::optional<double> cloudDate,
                                        const std::optional<std::string>& of,
                                        const std::optional<Shared>& shared) {
    loadLinks();
    const std::string id = of.value_or(account());
    if (id.empty() || uid.empty()) return;
    auto& links = m_links[id];
    auto [it, added] = links.emplace(uid, Link{cloudDate, {}, shared});
    Link& kept = it->second;
    const bool newDate = cloudDate && kept.date != cloudDate;
    const bool newShared = shared && kept.shared != shared;
    if (!added && !newDate && !newShared) return;
    if (newDate) kept.date = cloudDate;
    if (newShared) kept.shared = shared;
    saveLinks();
}

void TessaroWayfernProjectManager::loadLinks() {
    if (m_linksLoaded) return;
    m_linksLoaded = true;
    if (linksFile.empty()) return;
    nlohmann::json json;
    m_linksUnread = readSideFile(linksFile, json);
    if (!m_linksUnread.empty()) {
        const std::string told = "The cloud links file " + linksFile +
                                 " is not read: " + m_linksUnread +
                                 ". It is kept as it is and not written over.";
        say(told);
        if (auto* list = m_projectLists.get()) list->showLocalFileMessage(told);
    }
    // Each account's uids: an object of the cloud copies' dates, or an older
    // file's array of uids alone. A copy of a newer format, or one whose digests are kept, is an
    // object of its date, version and digests, which an older app reads as a link without a
    // date.
    auto dateOf = [](const nlohmann::json& date) {
        return date.is_number() ? std::optional<double>(date.get<double>()) : std::nullopt;
    };
    auto sharedIn = [](const nlohmann::json& value) -> std::optional<Shared> {
        auto shared = value.find("shared");
        if (shared == value.end() || !shared->is_object()) return std::nullopt;
        auto name = textOf(*shared, "name"), document = textOf(*shared, "document");
        if (!name || !document) return std::nullopt;
        return Shared{*name, *document};
    };
    for (const auto& [account, uids] : json.items()) {
        auto& links = m_links[account];
        if (uids.is_array()) {
            for (const auto& uid : uids)
                if (uid.is_string()) links.emplace(uid.get<std::string>(), Link{});
        } else if (uids.is_object()) {
            for (const auto& [uid, value] : uids.items()) {
                if (!value.is_object()) {
                    links[uid] = {dateOf(value), {}, {}};
                    continue;
                }
                auto version = value.find("newerFormat");
                links[uid] = {dateOf(value.value("date", nlohmann::json())),
                              version != value.end() && version->is_string()
                                  ? version->get<std::string>()
                                  : std::string(),
                              sharedIn(value)};
            }
        }
    }
}

void TessaroWayfernProjectManager::saveLinks() const {
    if (linksFile.empty()) return;
    if (!m_linksUnread.empty()) {
        say("The cloud links are not saved: " + linksFile + " was not read (" + m_linksUnread +
            ")");
        return;
    }
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [account, uids] : m_links) {
        auto& dates = json[account] = nlohmann::json::object();
        for (const auto& [uid, link] : uids) {
            const auto date = link.date ? nlohmann::json(*link.date) : nlohmann::json(nullptr);
            if (link.newerFormat.empty() && !link.shared) {
                dates[uid] = date;
                continue;
            }
            auto& entry = dates[uid] = {{"date", date}};
            if (!link.newerFormat.empty()) entry["newerFormat"] = link.newerFormat;
            if (link.shared)
                entry["shared"] = {{"name", link.shared->name},
                                   {"document", link.shared->document}};
        }
    }
    // Whole or not at all: a full disk keeps the links the file had, and the ones in memory are
    // written with the next change.
    const std::string text = json.dump();
    std::string error;
    saved(Platform::AtomicFile::write(linksFile, text.data(), text.size(), &error), m_linksSaveTold,
          "The cloud links", error);
}

void TessaroWayfernProjectManager::saved(bool written, bool& told, const std::string& what,
                                         const std::string& error) const {
    if (written) {
        told = false;
        return;
    }
    const std::string line = what + " could not be saved: " + error;
    say(line);
    if (told) return;
    if (auto* list = m_projectLists.get()) {
        list->showLocalFileMessage(line + ". They are saved again with the next change.");
        told = true;
    }
}

std::string TessaroWayfernProjectManager::noticesFile() const {
    if (linksFile.empty()) return {};
    return (std::filesystem::path(linksFile).parent_path() / "CloudNotices.json").string();
}

void TessaroWayfernProjectManager::noticesRead() {
    keptProjects.clear();
    importOmissions.clear();
    m_omissionsOf.clear();
    saveNotices();
}

void TessaroWayfernProjectManager::noteOmissions(const std::string& name, const std::string& uid,
                                                 const std::optional<std::string>& omitted) {
    auto& byFile = m_omissionsOf[name];
    // A notice read back names no file: it may be this one's, which this import replaces.
    byFile.erase(std::string());
    if (omitted)
        byFile[uid] = *omitted;
    else
        byFile.erase(uid);
    if (byFile.empty()) {
        m_omissionsOf.erase(name);
        importOmissions.erase(name);
        return;
    }
    importOmissions[name] = joinedOmissions(byFile);
}

std::string TessaroWayfernProjectManager::takeOmissions(const std::string& name,
                                                        const std::string& uid) {
    auto named = m_omissionsOf.find(name);
    if (named == m_omissionsOf.end()) return {};
    auto own = named->second.find(uid);
    const std::string text = own == named->second.end() ? std::string() : own->second;
    noteOmissions(name, uid, std::nullopt);
    saveNotices();
    return text;
}

void TessaroWayfernProjectManager::loadNotices() {
    const std::string file = noticesFile();
    if (file.empty()) return;
    nlohmann::json json;
    m_noticesUnread = readSideFile(file, json);
    if (!m_noticesUnread.empty())
        say("The cloud notices file " + file + " is not read: " + m_noticesUnread +
            ". It is kept as it is and not written over.");
    if (auto kept = json.find("kept"); kept != json.end() && kept->is_array())
        for (const auto& name : *kept)
            if (name.is_string()) keptProjects.push_back(name.get<std::string>());
    if (auto omitted = json.find("importOmissions"); omitted != json.end() && omitted->is_object())
        for (const auto& [name, text] : omitted->items())
            if (text.is_string()) {
                importOmissions[name] = text.get<std::string>();
                m_omissionsOf[name][std::string()] = importOmissions[name];
            }
    // Which file each notice is of, taken only where it still makes up the notice shown (a
    // version that knew no files may have written the notice since).
    if (auto files = json.find("importOmissionFiles"); files != json.end() && files->is_object())
        for (const auto& [name, byUid] : files->items()) {
            const auto shown = importOmissions.find(name);
            if (shown == importOmissions.end() || !byUid.is_object()) continue;
            std::map<std::string, std::string> byFile;
            for (const auto& [uid, text] : byUid.items())
                if (text.is_string()) byFile[uid] = text.get<std::string>();
            if (!byFile.empty() && joinedOmissions(byFile) == shown->second)
                m_omissionsOf[name] = byFile;
        }
}

void TessaroWayfernProjectManager::saveNotices() const {
    const std::string file = noticesFile();
    if (file.empty()) return;
    if (!m_noticesUnread.empty()) {
        // Read before any list was there to tell: told when it first keeps a notice from its file.
        const std::string line =
            "The cloud notices are not saved: " + file + " was not read (" + m_noticesUnread + ")";
        say(line);
        if (auto* list = m_projectLists.get(); list && !m_noticesUnreadTold) {
            list->showLocalFileMessage(line + ". It is kept as it is and not written over.");
            m_noticesUnreadTold = true;
        }
        return;
    }
    const nlohmann::json json{{"kept", keptProjects},
                              {"importOmissions", importOmissions},
                              {"importOmissionFiles", m_omissionsOf}};
    // Names are the store's bytes: one that is not UTF-8 is written with a replacement mark.
    const std::string text = json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (keptProjects.empty() && importOmissions.empty()) {
        std::error_code error;
        if (std::filesystem::remove(file, error) || !error) {
            saved(true, m_noticesSaveTold, "The cloud notices", {});
            return;
        }
        // A folder that refuses the removal may still let the file itself be written: its
        // notices emptied in place are not read again at the next start.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        saved(bool(out), m_noticesSaveTold, "The cloud notices",
              "the read notices stay in " + file + ": " + error.message());
        return;
    }
    std::string error;
    saved(Platform::AtomicFile::write(file, text.data(), text.size(), &error), m_noticesSaveTold,
          "The cloud notices", error);
}

}  // namespace Plendra
