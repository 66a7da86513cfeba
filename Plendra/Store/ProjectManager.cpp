/*
 * Keeps projects, areas and scenes in one store file, opened under a lock at first use, and tracks
 * which of them are open. Work on stored objects goes through context(), which ends the process if
 * the store is refused, and changes wait there until saveContext writes them or the outermost
 * SaveBatch ends. Lists are ordered by date, so now() hands out strictly rising times. Choosing or
 * adding an area updates currentArea, currentScene and sceneIndex together with the canvas, and
 * the order of those steps matters. Helpers such as the canvas, scene loader and fixture mover are
 * optional and tested before use.
 */
#include "Store/ProjectManager.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <utility>

#include "Ground/ProcessWide.h"
#include "Platform/Folders.h"
#include "Store/SortedQueries.h"

namespace Plendra {

namespace {

// Gives every part of a copy the value `get` reads on the part it was made from, known by
// their identifiers. Parts sharing one identifier but not one value are left as read.
template <class Part, class Get, class Set>
void keepByIdentifier(const std::vector<Part*>& source, const std::vector<Part*>& copy, Get get,
                      Set set) {
    using Value = decltype(get(*source.front()));
    // An empty optional marks an identifier whose parts disagree. The key stays in the map, so a
    // later part cannot bring a value back: true, false, true under one identifier ends empty, and
    // the copies keep what they were read with.
    std::map<std::string, std::optional<Value>> values;
    for (auto* part : source) {
        if (!part->orbuid()) continue;
        auto [at, fresh] = values.try_emplace(*part->orbuid(), get(*part));
        if (!fresh && at->second != get(*part)) at->second.reset();
    }
    for (auto* part : copy) {
        auto at = part->orbuid() ? values.find(*part->orbuid()) : values.end();
        if (at != values.end() && at->second) set(*part, *at->second);
    }
}

std::vector<TessaroFixture*> fixturesOf(TessaroProject& project) {
    std::vector<TessaroFixture*> all;
    for (auto* area : project.areas())
        for (auto* fixture : area->fixtures()) all.push_back(fixture);
    return all;
}

// What the project document does not carry back: its reader patches every fixture and
// colours each area by its place, so a copy takes the patch flags and area colours of the
// parts it was made from.
void keepWhatTheDocumentLoses(TessaroProject& source, TessaroProject& copy) {
    keepByIdentifier(
        fixturesOf(source), fixturesOf(copy), [](TessaroFixture& f) { return f.patching(); },
        [](TessaroFixture& f, bool patched) { f.setPatching(patched); });
    keepByIdentifier(
        source.areas(), copy.areas(), [](TessaroArea& a) { return a.color(); },
        [](TessaroArea& a, int64_t color) { a.setColor(color); });
}

}  // namespace

std::string ProjectManager::defaultStorePath() {
    return Platform::Folders::dataHome() + "/Plendra/Tessaro.sqlite";
}

// Only notes the path; the file is not touched until openStore runs.
ProjectManager::ProjectManager(std::string storePath) : m_storePath(std::move(storePath)) {}

ProjectManager& ProjectManager::shared() {
    return ProcessWide<ProjectManager>::get("ProjectManager");
}

std::string ProjectManager::StoreRefusal::message() const {
    return "Unresolved error " + error + ", " + userInfo;
}

// Once open, further calls return at once. After a refusal m_context stays empty, so the next call
// tries again, and m_refusal tells why the last attempt failed.
bool ProjectManager::openStore() {
    if (m_context) return true;
    std::string why;
    // The lock is asked for before the file is opened, so a store held by another copy is not
    // opened at all.
    const StoreLock::Taken taken = m_lock.take(m_storePath, why);
    if (taken == StoreLock::Taken::Held) {
        const std::string reason = "another copy of the app has it open (" + why + ")";
        m_refusal = {"The store file is in use by another copy of the app.", reason,
                     "{path = " + m_storePath + "; reason = " + reason + "}"};
        return false;
    }
    // Tried even when the lock was Unavailable, so a file that cannot be opened reports its own
    // error rather than the lock's.
    auto opened = ObjectContext::open(m_storePath);
    if (!opened.context) {
        // Given back so that a later attempt, here or in another copy, can take it.
        m_lock.release();
        m_refusal = {opened.error, opened.reason, opened.userInfo};
        return false;
    }
    // A store that opens without its lock (a link or a folder of that name, another user's
    // file) is open to a second copy's saves, unseen by both.
    if (taken == StoreLock::Taken::Unavailable) {
        const std::string reason = "its lock file cannot be used (" + why + ")";
        m_refusal = {"The store file cannot be kept from a second copy of the app.", reason,
                     "{path = " + m_storePath + "; reason = " + reason + "}"};
        // The context just opened is dropped with the local variable and never reaches m_context.
        return false;
    }
    m_context = std::move(opened.context);
    m_refusal = {};
    return true;
}

// Does not return when the store is refused, so callers use the reference untested. Code that
// wants to handle a refusal has to call openStore first.
ObjectContext& ProjectManager::context() {
    if (!openStore()) {
        // A refused file is no crash: no abort, so no crash report; the file stays as it is.
        std::cout.flush();
        std::cerr << m_refusal.message() << std::endl;
        // _Exit runs no destructors or exit handlers and need not flush streams, which is why the
        // output is flushed by hand above.
        std::_Exit(EXIT_FAILURE);
    }
    return *m_context;
}

// Inside a batch, true means only that the save was noted. Otherwise it tells whether the file was
// written; a failure is reported and the changes stay in the context.
bool ProjectManager::saveContext() {
    if (m_batches > 0) {
        m_batchSaveAsked = true;
        return true;
    }
    auto& c = context();
    std::string error;
    if (c.save(&error)) return true;
    // Reported, not fatal: the file keeps the last good save and the changes
    // wait for the next one.
    std::string message = "Unresolved error " + error + ", {path = " + m_storePath + "}";
    std::cerr << message << std::endl;
    if (SaveFailures* failures = m_saveFailures.get()) failures->saveFailed(message);
    return false;
}

// Only the outermost batch saves, and only if a save was asked for. With two nested batches the
// inner one lowers the count to 1 and returns before touching the flag; the outer one reaches 0,
// clears the flag and writes once.
ProjectManager::SaveBatch::~SaveBatch() {
    if (--m_manager->m_batches > 0 || !std::exchange(m_manager->m_batchSaveAsked, false)) return;
    m_manager->saveContext();
}

// Seconds from the system clock, forced to rise on each call, since the clock may repeat a value
// or be set back. If the last answer was 100 and the clock says 99.5, the result is the next
// double above 100. Sorting by date relies on no two answers being equal.
double ProjectManager::now() {
    using namespace std::chrono;
    double t = duration<double>(system_clock::now().time_since_epoch()).count();
    if (t <= m_lastNow) t = std::nextafter(m_lastNow, INFINITY);
    m_lastNow = t;
    return t;
}

// Also moves m_lastNow, so later calls of now() stay above the given date too. Infinity and NaN
// are passed over: taking infinity in would leave every later time infinite.
double ProjectManager::laterThan(double latest) {
    double t = now();
    if (std::isfinite(latest) && t <= latest) m_lastNow = t = std::nextafter(latest, INFINITY);
    return t;
}

// Later than the project's present date even when that lies ahead of this clock. Unlike laterThan
// it leaves m_lastNow alone, so one such date does not push other times forward.
double ProjectManager::modificationDate(const TessaroProject& project) {
    const double t = now();
    const std::optional<double> before = project.date();
    return !before || t > *before ? t : std::nextafter(*before, INFINITY);
}

// Areas store a number that leads to a place in this table, so reordering the entries would
// recolour saved areas.
const std::array<std::array<double, 3>, ProjectManager::kAreaColorCount>&
ProjectManager::areaColors() {
    static const std::array<std::array<double, 3>, kAreaColorCount> colors = {{
        {1.0 / 3, 1.0 / 3, 1.0 / 3},
        {0, 1, 1},
        {1, 0.5, 0},
        {1, 1, 0},
        {255 / 255.0, 204 / 255.0, 243 / 255.0},
        {129 / 255.0, 196 / 255.0, 121 / 255.0},
        {158 / 255.0, 175 / 255.0, 255 / 255.0},
        {232 / 255.0, 221 / 255.0, 185 / 255.0},
        {1, 0, 0},
        {0, 0, 1},
        {0, 1, 0},
        {0.6, 0.4, 0.2},
        {0.5, 0, 0.5},
    }};
    return colors;
}

// Projects.

std::vector<TessaroProject*> ProjectManager::projectsInOrder() const {
    return Plendra::projectsInOrder(tessaroProjects);
}

void ProjectManager::loadSceneLayers() const {
    if (auto* rows = m_layerRows.get()) rows->loadSceneLayers();
}

// Replaces the list only on success; after a failure the earlier list stays and why, if given,
// receives the store's error.
bool ProjectManager::fetchProjects(std::string* why) {
    auto all = context().fetchAll<TessaroProject>();
    if (!all) {
        std::cout << "Fetching Failed" << std::endl;
        if (why) *why = context().lastError();
        return false;
    }
    tessaroProjects = std::move(*all);
    return true;
}

void ProjectManager::loadFavoriteLayers() {
    auto all = context().fetchAll<TessaroFavoriteLayers>();
    if (!all) {
        std::cout << "Fetching Failed" << std::endl;
        // Leaves before the insert below: a failed read does not show that the row is missing, and
        // inserting could add a second one.
        return;
    }
    if (!all->empty()) {
        tessaroFavoriteLayers = all->front();
        return;
    }
    tessaroFavoriteLayers = context().insert<TessaroFavoriteLayers>();
    saveContext();
}

// Builds a project that can be shown at once, with a "Global" area and, through addArea, a "Scene
// 1". The project becomes current before the areas are reloaded, so the former project's areas are
// replaced by its own empty list.
void ProjectManager::createProject(const std::string& name) {
    auto* project = context().insert<TessaroProject>();
    // Has to be 0 before addArea below, which stores it as the first area's colour.
    areaColorCount = 0;
    project->setName(name);
    project->setDate(now());
    tessaroProjects.push_back(project);
    currentProject = project;
    ++m_projectOpenings;
    m_undoModel.projectOpened();
    if (ProjectCanvas* canvas = m_projectCanvas.get()) canvas->loadProjectViews();
    reloadCurrentAreas();
    saveContext();
    addArea("Global", 0);
    // addArea selects the area while it has no scenes, and setCurrentArea then leaves the former
    // index standing. It is set here to match "Scene 1" before the scene is loaded.
    sceneIndex = 0;
    loadSelectedScene();
    tellOpened();
}

void ProjectManager::tellOpened() const {
    if (OpenedProjects* opened = m_openedProjects.get()) opened->projectOpened();
}

// Opens the project at projectPosition in the sorted list; a position outside it changes nothing.
void ProjectManager::openSelectedProject() {
    auto order = projectsInOrder();
    if (projectPosition < 0 || size_t(projectPosition) >= order.size()) return;
    currentProject = order[size_t(projectPosition)];
    ++m_projectOpenings;
    m_undoModel.projectOpened();
    if (ProjectCanvas* canvas = m_projectCanvas.get()) canvas->loadProjectViews();
    reloadCurrentAreas();
    int64_t areas = currentProject ? int64_t(currentProject->areas().size()) : 0;
    // With 13 colours, 5 areas give 5 % 12 - 1 = 4, while 0 or 12 areas give -1. The negative
    // number may be stored as it is, because areaColorIndex wraps it when a card is made.
    areaColorCount = areas % int64_t(kAreaColorCount - 1) - 1;
    tellOpened();
}

// An exact comparison, so names differing in case are different. Projects without a name match
// nothing.
bool ProjectManager::projectNameExists(const std::string& name) const {
    for (auto* p : tessaroProjects)
        if (auto n = p->name(); n && *n == name) return true;
    return false;
}

std::string ProjectManager::uniqueProjectName(const std::string& name) const {
    auto dot = std::find_if(name.rbegin(), name.rend(), isNameSeparator);
    // The base keeps its separator, as dot.base() points just past it. "Show.3" gives "Show.";
    // with "Show.3" and "Show.7" listed the result is "Show.8". A name without a separator gets a
    // dot, so "Show" becomes "Show.1" when no listed name contains "Show.".
    std::string base = dot == name.rend() ? name + "." : std::string(name.begin(), dot.base());
    int64_t number = 0;
    for (auto* p : tessaroProjects) {
        auto candidate = p->name();
        if (!candidate || candidate->find(base) == std::string::npos) continue;
        // The last piece between dots, read as a whole decimal number.
        std::string last;
        size_t start = 0;
        while (start <= candidate->size()) {
            size_t end = start;
            while (end < candidate->size() && !isNameSeparator((*candidate)[end])) ++end;
            // Empty pieces are skipped, so a trailing separator does not hide the number:
            // "Show.3." still reads 3.
            if (end > start) last = candidate->substr(start, end - start);
            start = end + 1;
        }
        int64_t value = 0;
        auto [ptr, ec] = std::from_chars(last.data(), last.data() + last.size(), value);
        // The whole piece must be a number that fits: "3b", a word or too many digits count as 0
        // and do not raise the result.
        if (ec != std::errc() || ptr != last.data() + last.size()) value = 0;
        number = std::max(number, value);
    }
    // The next number must not run past the largest there is.
    if (number == INT64_MAX) number = INT64_MAX - 1;
    return base + std::to_string(number + 1);
}

// The index is a place in the sorted list, not in tessaroProjects. With projectPosition at 3,
// deleting index 1 makes it 2, deleting 3 makes it 0, and deleting 5 leaves it.
void ProjectManager::deleteProject(size_t index) {
    auto order = projectsInOrder();
    if (index >= order.size()) return;
    auto* project = order[index];
    // The fixtures are deleted first, while the project still leads to its areas.
    for (auto* area : project->areas())
        for (auto* fixture : area->fixtures()) context().deleteObject(fixture);
    context().deleteObject(project);
    tessaroProjects.erase(std::remove(tessaroProjects.begin(), tessaroProjects.end(), project),
                          tessaroProjects.end());
    // Cleared so that no pointer to the deleted project stays behind; the opening count rises
    // because the open project has changed.
    if (currentProject == project) {
        currentProject = nullptr;
        ++m_projectOpenings;
    }
    // The position keeps naming the project last opened, or the newest once that one is gone.
    if (int64_t(index) < projectPosition)
        --projectPosition;
    else if (int64_t(index) == projectPosition)
        projectPosition = 0;
    saveContext();
}

// Copies by writing the project as a document and reading it back under a new name and the present
// time. What the document does not carry is added afterwards. A refusal fills why, if given, and
// leaves tessaroProjects as it was.
bool ProjectManager::copyProject(size_t index, std::string* why) {
    auto order = projectsInOrder();
    auto* documents = m_projectDocuments.get();
    auto refuse = [why](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    if (index >= order.size()) return refuse("it is not listed");
    if (!documents) return refuse("no project documents can be made");
    auto* source = order[index];
    auto xml = documents->generateProjectXML(*source);
    if (!xml) return refuse("its document could not be made");
    std::string reason;
    auto* copy = documents->createProjectFromXML(
        *xml, uniqueProjectName(source->name().value_or("")), now(), &reason);
    if (!copy) return refuse(reason.empty() ? "its document cannot be read back" : reason);
    copy->setProjectImage(source->projectImage());
    keepWhatTheDocumentLoses(*source, *copy);
    saveContext();
    // Appending is enough, since tessaroProjects itself is not kept sorted; projectsInOrder places
    // the copy by its date.
    tessaroProjects.push_back(copy);
    return true;
}

// Areas and scenes.

void ProjectManager::loadSelectedScene() {
    if (auto* loader = m_sceneLoader.get()) loader->loadSelectedScene();
}

// Putting the same area back keeps the scene at sceneIndex, or the first if the index is out of
// range; another area starts at its first scene. A new area without scenes leaves currentScene and
// sceneIndex unchanged, so addArea calls addScene right after.
void ProjectManager::setCurrentArea(TessaroArea* area) {
    TessaroArea* previous = currentArea;
    currentArea = area;
    auto scenes = area ? scenesInOrder(*area) : std::vector<TessaroScene*>{};
    if (area == previous) {
        if (sceneIndex < 0 || size_t(sceneIndex) >= scenes.size()) {
            if (!scenes.empty()) currentScene = scenes.front();
            return;
        }
        currentScene = scenes[size_t(sceneIndex)];
    } else if (!scenes.empty()) {
        // The chosen scene is the new area's first: an index left from the old area would
        // turn to another scene the next time this area is put back.
        currentScene = scenes.front();
        sceneIndex = 0;
    }
    // The canvas knows areas by their place in currentAreas, so that list must already hold the
    // area; one not found there is not announced.
    auto at = std::find(currentAreas.begin(), currentAreas.end(), currentArea);
    ProjectCanvas* canvas = m_projectCanvas.get();
    if (canvas && currentArea && at != currentAreas.end())
        canvas->updateArea(int64_t(at - currentAreas.begin()));
}

void ProjectManager::selectArea(int64_t index) {
    if (index < 0 || size_t(index) >= currentAreas.size()) return;
    setCurrentArea(currentAreas[size_t(index)]);
    reloadCurrentAreas();
}

// Afterwards currentArea is not null. An area inserted here is not added to the current project.
void ProjectManager::ensureCurrentArea() {
    reloadCurrentAreas();
    setCurrentArea(currentArea ? currentArea : context().insert<TessaroArea>());
}

// Also saves, so calling it writes any changes still waiting in the context. Without a current
// project the area list stays as it was.
void ProjectManager::reloadCurrentAreas() {
    if (currentProject) currentAreas = areasInOrder(*currentProject);
    reloadCurrentLayers();
    saveContext();
}

std::vector<std::string> ProjectManager::currentAreaNames() const {
    std::vector<std::string> names;
    for (auto* a : currentAreas) names.push_back(a->name().value_or(""));
    return names;
}

void ProjectManager::addArea(const std::string& name, int64_t areaIndex) {
    auto* area = context().insert<TessaroArea>();
    area->setName(name);
    // Worked out before the area joins the project, so it is measured against the existing areas
    // only.
    area->setDateCreated(currentProject ? creationDateAfter(currentProject->areas()) : now());
    area->setColor(areaColorCount);
    if (currentProject) currentProject->addAreasObject(area);
    saveContext();
    // Must follow addAreasObject, so that currentAreas holds the new area when setCurrentArea
    // looks up its place for the canvas.
    reloadCurrentAreas();
    auto* mover = m_areaFixtureMover.get();
    if (mover) mover->newArea();
    // Index 0 moves no fixtures, which is what createProject passes for its first area.
    if (areaIndex > 0 && size_t(areaIndex) < currentAreas.size() && mover)
        mover->moveSelectedFixturesToArea(currentAreas[size_t(areaIndex)]);
    // Has to come before addScene, which attaches its scene to currentArea.
    setCurrentArea(area);
    addScene("Scene 1");
}

void ProjectManager::deleteArea(size_t index) {
    if (index >= currentAreas.size()) return;
    if (currentProject) currentProject->removeAreasObject(currentAreas[index]);
    saveContext();
    currentAreas.erase(currentAreas.begin() + long(index));
    // The first remaining area becomes current whichever one was deleted; with none left,
    // currentArea is null.
    setCurrentArea(currentAreas.empty() ? nullptr : currentAreas.front());
}

// Makes the new scene current but does not touch sceneIndex; createProject sets that itself.
void ProjectManager::addScene(const std::string& name) {
    auto* scene = context().insert<TessaroScene>();
    scene->setName(name);
    scene->setDateCreated(currentArea ? creationDateAfter(currentArea->scenes()) : now());
    scene->setWriteToStandAlone(true);
    if (currentArea) currentArea->addScenesObject(scene);
    currentScene = scene;
    saveContext();
    loadSceneLayers();
}

std::vector<TessaroScene*> ProjectManager::scenesOfCurrentArea() const {
    return currentArea ? scenesInOrder(*currentArea) : std::vector<TessaroScene*>{};
}

std::vector<TessaroScene*> ProjectManager::scenesOfArea(size_t areaIndex) const {
    return areaIndex < currentAreas.size() ? scenesInOrder(*currentAreas[areaIndex])
                                           : std::vector<TessaroScene*>{};
}

void ProjectManager::moveScene(size_t from, size_t to, size_t areaIndex) {
    auto scenes = scenesOfArea(areaIndex);
    // An areaIndex out of range gives an empty list and ends here too, so the currentAreas lookup
    // below stays in bounds.
    if (from >= scenes.size() || to >= scenes.size()) return;
    auto* moved = scenes[from];
    scenes.erase(scenes.begin() + long(from));
    // The target is the place in the finished order: moving 0 to 2 in A B C D leaves B C D, then
    // gives B C A D.
    scenes.insert(scenes.begin() + long(to), moved);
    // Scene order is read from the creation dates, so all are dated again; now() rises with each
    // call and the dates follow the new order.
    for (auto* s : scenes) s->setDateCreated(now());
    // The index names the scene shown, which putting the area back would otherwise swap for
    // the one now in its old place.
    if (currentAreas[areaIndex] == currentArea) {
        auto at = std::find(scenes.begin(), scenes.end(), currentScene);
        if (at != scenes.end()) sceneIndex = int64_t(at - scenes.begin());
    }
    saveContext();
}

}  // namespace Plendra
