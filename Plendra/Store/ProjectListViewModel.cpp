/*
 * Presents the store's projects as cards and carries taps, popover answers and refreshes to the
 * local store and the cloud manager. A row is a place in a freshly sorted list, so a project
 * pointer is turned into a row just before it is used, and the popover's changes first check that
 * the project is still listed. Signing in uploads the projects without a cloud identifier, then
 * asks for the cloud listing, whose end arrives in onProjectListReloaded. Screen callbacks are
 * tested before each call, so a screen may leave some out.
 */
#include "Store/ProjectListViewModel.h"

#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

#include "Store/ProjectDateFormat.h"
#include "Store/SortedQueries.h"
#include "Store/TessaroArea.h"

namespace Plendra {

namespace {

// ICU hands over ownership of the default zone, hence the unique_ptr. A missing zone or an empty
// identifier becomes "UTC", so the result is not empty.
std::string deviceZone() {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    icu::UnicodeString id;
    std::string text;
    if (zone) zone->getID(id).toUTF8String(text);
    return text.empty() ? std::string("UTC") : text;
}

}  // namespace

// Both managers are held by reference and must outlive the model. The callbacks are const members,
// fixed from here on.
ProjectListViewModel::ProjectListViewModel(ProjectManager& projects,
                                           TessaroWayfernProjectManager& cloud, Links links)
    : m_projects(projects),
      m_cloud(cloud),
      m_signIn(std::move(links.signIn)),
      m_screen(std::move(links.screen)),
      m_librariesLoading(links.librariesLoading.value()),
      m_prepareCanvas(links.prepareCanvas.value()),
      m_localNetworkAvailable(links.localNetworkAvailable.value()) {}

void ProjectListViewModel::load() {
    std::string why;
    // An empty list would read as projects gone: the designer is told the store did not answer.
    if (!m_projects.fetchProjects(&why) && m_screen.showWarning)
        m_screen.showWarning("The projects could not be read from the store (" + why +
                             "). The store file is kept as it is.");
    // Runs even after a failed project read. It may insert a favourites row and save, so loading
    // is not purely reading.
    m_projects.loadFavoriteLayers();
}

// An empty refresh token leaves nothing to exchange, so no request goes out.
void ProjectListViewModel::askTokenAtStart() {
    if (m_signIn.refreshToken && !m_signIn.refreshToken().empty() &&
        m_signIn.askAccessTokenWithRefreshToken)
        m_signIn.askAccessTokenWithRefreshToken();
}

// Sorts anew on each call, so a row is valid only until the list or a date changes. A row past the
// end gives nullptr.
TessaroProject* ProjectListViewModel::projectAt(size_t row) const {
    auto order = sorted();
    return row < order.size() ? order[row] : nullptr;
}

// Stored numbers may be negative, since openSelectedProject can leave areaColorCount at -1 and
// addArea stores it. C++ remainders keep the sign, hence the second step: with 13 colours, -1
// gives (-1 + 13) % 13 = 12, and 14 gives 1.
size_t ProjectListViewModel::areaColorIndex(int64_t stored) {
    const auto count = int64_t(ProjectManager::kAreaColorCount);
    return size_t(((stored % count) + count) % count);
}

// A row past the end gives a blank card that carries only its tag.
ProjectListViewModel::Card ProjectListViewModel::card(size_t row) const {
    Card card;
    card.tag = int64_t(row);
    auto* project = projectAt(row);
    if (!project) return card;
    card.name = project->name().value_or("");
    // A project without a date shows the present moment; nothing is written to the project.
    const double date = project->date().value_or(m_projects.now());
    card.dateText = ProjectDateFormat::format(date, kCardDatePattern,
                                              timeZone.empty() ? deviceZone() : timeZone);
    card.isSynchronized = project->isSynchronized();
    for (auto* area : areasInOrder(*project))
        card.areaColors.push_back(areaColorIndex(area->color()));
    return card;
}

void ProjectListViewModel::checkLocalNetwork() {
    if (m_localNetworkAvailable && !m_localNetworkAvailable() && m_screen.showLocalNetworkAlert)
        m_screen.showLocalNetworkAlert();
}

// True means the tap was taken up, not that a project opened: a row past the end also gives true.
bool ProjectListViewModel::selectCard(size_t row) {
    // The canvas is readied even for a tap that is then ignored.
    if (m_prepareCanvas) m_prepareCanvas();
    if (m_librariesLoading && m_librariesLoading()) return false;
    openProject(row);
    return true;
}

void ProjectListViewModel::openProject(size_t position) {
    auto* project = projectAt(position);
    if (!project) return;
    m_cloud.checkForNewerCloudVersion(*project);
    // Set before openCanvas, because openSelectedProject finds its project by this position.
    m_projects.projectPosition = int64_t(position);
    if (m_screen.openCanvas) m_screen.openCanvas(position);
}

// Both name checks come before anything is created, so a refused name leaves the store untouched.
ProjectListViewModel::NameCheck ProjectListViewModel::addProject(const std::string& name) {
    if (name.empty()) return NameCheck::Empty;
    if (m_projects.projectNameExists(name)) return NameCheck::Exists;
    m_projects.createProject(name);
    // createProject returns nothing; the new project is picked up here from currentProject.
    TessaroProject* made = m_projects.currentProject;
    if (m_prepareCanvas) m_prepareCanvas();
    // Newest first by date, yet one dated ahead of this clock (a cloud server's) stays above it.
    openProject(positionOf(made).value_or(0));
    return NameCheck::Accepted;
}

// Compares addresses, not names, so two projects sharing a name stay apart. Null gives no
// position.
std::optional<size_t> ProjectListViewModel::positionOf(const TessaroProject* project) const {
    auto order = sorted();
    auto it = std::find(order.begin(), order.end(), project);
    if (!project || it == order.end()) return std::nullopt;
    return size_t(it - order.begin());
}

// A question answered after its project left the list (replaced by its cloud copy, deleted)
// acts on none: the designer is told, or the answer would seem taken.
std::optional<size_t> ProjectListViewModel::positionAskedOf(const TessaroProject* project) const {
    auto position = positionOf(project);
    if (!position && project && m_screen.showWarning)
        m_screen.showWarning("The project \"" + project->name().value_or("") +
                             "\" is no longer the one in the list, so nothing was done. Choose "
                             "it again to go on.");
    return position;
}

void ProjectListViewModel::deleteProject(TessaroProject* project) {
    auto position = positionAskedOf(project);
    if (!position) return;
    // Goes first because it needs the project object, which the next call deletes from the store.
    m_cloud.deleteCloudFile(*project);
    m_projects.deleteProject(*position);
    if (m_screen.reloadData) m_screen.reloadData();
}

// A project that has left the list still answers Accepted: the name itself was acceptable, and
// positionAskedOf has already shown the warning.
ProjectListViewModel::NameCheck ProjectListViewModel::renameProject(TessaroProject* project,
                                                                    const std::string& name) {
    if (name.empty()) return NameCheck::Empty;
    if (m_projects.projectNameExists(name)) return NameCheck::Exists;
    if (!positionAskedOf(project)) return NameCheck::Accepted;
    project->setName(name);
    m_projects.saveContext();
    // Comes after setName, so the project handed over already bears the new name.
    m_cloud.renameProject(*project);
    if (m_screen.reloadData) m_screen.reloadData();
    return NameCheck::Accepted;
}

void ProjectListViewModel::duplicateProject(TessaroProject* project) {
    auto position = positionAskedOf(project);
    if (!position) return;
    std::string why;
    // The list would show no copy and say nothing: the designer is told why.
    if (!m_projects.copyProject(*position, &why) && m_screen.showWarning)
        m_screen.showWarning("The project \"" + project->name().value_or("") +
                             "\" could not be duplicated: " + why + ".");
    if (m_screen.reloadData) m_screen.reloadData();
}

// The name is read only once the project is found in the list; otherwise the answer is empty.
std::string ProjectListViewModel::currentName(TessaroProject* project) const {
    return positionOf(project) ? project->name().value_or("") : std::string();
}

void ProjectListViewModel::refreshNimrbelProjects() {
    // The timer refreshes under the canvas too, where a screen may hold an edit it can still
    // cancel: only the marks made here are stored.
    {
        // Held until the closing brace, so that it is alive during the save and gone before the
        // listing is asked for.
        auto rows = m_projects.ownRows();
        for (auto* project : m_projects.tessaroProjects) project->setIsSynchronized(false);
        m_projects.saveContext();
    }
    if (m_signIn.isLoggedIn && m_signIn.isLoggedIn()) {
        // Cleared before the request, so the errors shown after this listing are not left over
        // from the previous one.
        m_cloud.numberFileLoaded = 0;
        m_cloud.loadProjectError.clear();
        if (m_cloud.cloud.getListOfFiles)
            m_cloud.cloud.getListOfFiles(
                m_cloud.cloud.accessToken ? m_cloud.cloud.accessToken() : std::string(),
                m_cloud.tessaroFileType, m_cloud.listingAnswer());
        // A missing timerRunning counts as not running. The refresh indicator stays on here, as
        // onProjectListReloaded turns it off.
        if (m_screen.startTimer && !(m_screen.timerRunning && m_screen.timerRunning()))
            m_screen.startTimer();
        return;
    }
    if (m_screen.setRefreshing) m_screen.setRefreshing(false);
    // Walks a copy of the list, so an updateCard callback that adds or removes projects does not
    // disturb the loop.
    for (auto* project : std::vector<TessaroProject*>(m_projects.tessaroProjects))
        updateSyncInfo(project->orbuid().value_or(""), false);
}

void ProjectListViewModel::onNimbrelLoginChanged() {
    const bool signedIn = m_signIn.isLoggedIn && m_signIn.isLoggedIn();
    if (m_screen.updateCloudButton) m_screen.updateCloudButton(signedIn);
    if (!signedIn) {
        refreshNimrbelProjects();
        return;
    }
    // The listing waits for the uploads, so it sees the files they make; a
    // project whose upload is under way is not sent twice.
    std::vector<TessaroProject*> unlinked;
    for (auto* project : m_projects.tessaroProjects)
        if (!project->orbuid() && !m_uploading.count(project)) unlinked.push_back(project);
    if (m_screen.setRefreshing) m_screen.setRefreshing(true);
    if (unlinked.empty()) {
        // With uploads still under way nothing is started here: the last one to answer asks for
        // the listing.
        if (m_uploading.empty()) refreshNimrbelProjects();
        return;
    }
    // All are entered before the first upload starts. With projects A and B entered one by one, an
    // immediate answer for A would empty the set and start the listing before B was sent.
    for (auto* project : unlinked) m_uploading.insert(project);
    // The callback holds this, so the model must live until the uploads have answered. Its result
    // is ignored: a failed upload counts as finished too, or the listing would wait for ever.
    for (auto* project : unlinked)
        m_cloud.uploadProject(*project, [this, project](bool) {
            m_uploading.erase(project);
            if (m_uploading.empty()) refreshNimrbelProjects();
        });
}

// Calls for an unfinished listing change nothing; the indicator, cards and messages are updated
// once at the end.
void ProjectListViewModel::onProjectListReloaded(bool complete) {
    if (!complete) return;
    if (m_screen.setRefreshing) m_screen.setRefreshing(false);
    if (m_screen.reloadData) m_screen.reloadData();
    if (!m_cloud.loadProjectError.empty() && m_screen.showSyncError) m_screen.showSyncError();
    if (!m_cloud.importOmissions.empty() && m_screen.showKeptNotice)
        m_screen.showKeptNotice(keptNotice());
}

std::string ProjectListViewModel::syncErrorMessage() const {
    std::string message = "There was a problem syncing your projects:";
    message += " \n";
    for (const auto& [name, error] : m_cloud.loadProjectError)
        message += name + " : " + error + " \n";
    return message + "Automatic syncing will be suspended";
}

// Carries out the suspension that syncErrorMessage announces. The next signed-in refresh starts
// the timer again.
void ProjectListViewModel::syncErrorAcknowledged() {
    if (m_screen.stopTimer) m_screen.stopTimer();
}

// Tells the screen only, leaving the project's own flag alone. The loop index is the card's row
// because it walks the sorted order, and the first project with the identifier ends the search.
void ProjectListViewModel::updateSyncInfo(const std::string& orbuid, bool synchronised) {
    // The empty text names no file: projects without one, or kept without their own.
    if (orbuid.empty()) return;
    auto order = sorted();
    for (size_t p = 0; p < order.size(); ++p) {
        auto uid = order[p]->orbuid();
        if (!uid || *uid != orbuid) continue;
        if (m_screen.updateCard) m_screen.updateCard(p, synchronised);
        return;
    }
}

void ProjectListViewModel::onProjectsKept() {
    if (m_screen.showKeptNotice) m_screen.showKeptNotice(keptNotice());
}

std::string ProjectListViewModel::keptNotice() const {
    std::string notice;
    if (!m_cloud.keptProjects.empty()) {
        std::string names;
        for (const auto& name : m_cloud.keptProjects) names += (names.empty() ? "" : ", ") + name;
        notice = "No longer in your cloud account, kept on this computer only: " + names;
    }
    // A listing of many broken files would otherwise give a notice no window can show.
    constexpr size_t kShown = 10;
    size_t shown = 0;
    for (const auto& [name, omitted] : m_cloud.importOmissions) {
        // With 13 entries, ten are written; on the eleventh turn shown is 10, so "and 3 more" is
        // added and the loop ends. Exactly ten entries add no such line.
        if (shown++ == kShown) {
            notice += "\nand " + std::to_string(m_cloud.importOmissions.size() - kShown) +
                      " more projects imported without some of their parts";
            break;
        }
        notice += (notice.empty() ? "" : "\n") + name + " : " + omitted;
    }
    return notice;
}

void ProjectListViewModel::keptNoticeRead() {
    m_cloud.noticesRead();
    if (m_screen.showKeptNotice) m_screen.showKeptNotice({});
}

// Works on the local store only, without the cloud deletion that deleteProject makes. The count is
// taken beforehand because the list shrinks, and index 0 is each time the first of those left.
void ProjectListViewModel::removeAllLocalProjects() {
    const size_t n = m_projects.tessaroProjects.size();
    for (size_t i = 0; i < n; ++i) m_projects.deleteProject(0);
    m_projects.saveContext();
    if (m_screen.reloadData) m_screen.reloadData();
}

// The phone case wins over the pad case. On a pad of native height 2224 the gap follows the width:
// 1000 gives 1000 / 5 / 5 = 40.
double ProjectListViewModel::rowSpacing(bool phone, bool pad, double nativeHeight, double width) {
    if (phone) return 15;
    if (pad && nativeHeight == 2224) return width / 5 / 5;
    return 20;
}

}  // namespace Plendra
