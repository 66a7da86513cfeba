/*
 * Keeps the screen's cells, the generator's show data and the list of scenes being played in step
 * with the store, addressing them by area place and scene place. openScreen builds the cells and
 * show data from the store; marking, moving and removing then change the store, the cells and the
 * show data together. Those edits first call cellsOfOpenProject, because a place kept from an
 * earlier project would name another scene. A write runs from writeSelection through
 * checkDeviceCapacity to startWrite, which starts the generator. The generator calls back through
 * select, settings and release, and generationEnded finally rebuilds everything with openScreen.
 */
#include "HardwareLink/PlayWriteViewModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Effects/StoredLayerFixtures.h"
#include "Effects/StoredLayerValues.h"
#include "Ground/ProcessWide.h"
#include "HardwareLink/NSAChannelCreator.h"
#include "HardwareLink/NSADataCreator.h"
#include "HardwareLink/QorManager.h"
#include "HardwareLink/QorStandAloneManager.h"
#include "Qorvane/Qor_Device.h"
#include "Qorvane/StandAlone/Qor_NsaInterface.h"
#include "Stage/FixtureViewModel.h"
#include "Store/ProjectManager.h"
#include "Store/SortedQueries.h"

namespace Plendra {

namespace {

// Ten times the latest end among the layers, so ends of 300 and 450 give 4500. No layers give 0.
int64_t lengthOf(const std::vector<TessaroLayer*>& layers) {
    int64_t end = 0;
    for (const auto* l : layers) end = std::max<int64_t>(end, l->endTime());
    return 10 * end;
}

// The sign is tested before any caller casts the index to size_t, where -1 would become a huge
// place.
bool valid(const std::vector<PlayWriteAreaCellViewModel>& areas, int64_t area) {
    return area >= 0 && area < int64_t(areas.size());
}

}  // namespace

// Members are built in the order the header declares them, so the listener slots exist before the
// two attach calls hand this object out, and the store's registration, declared last, is the first
// to go on destruction. The cast picks the attach overload for the private OpenedProjects base.
PlayWriteViewModel::PlayWriteViewModel(ProjectManager& store, EffectEngine& engine,
                                       NSADataCreator& creator, QorStandAloneManager& writer,
                                       const Device& device)
    : PlayedScenes(engine.timeViewModel),
      m_store(store),
      m_engine(engine),
      m_creator(creator),
      m_writer(writer),
      m_device(device),
      m_generation(creator.attach(*this)),
      m_opened(store.attach(static_cast<OpenedProjects&>(*this))) {}

PlayWriteViewModel::~PlayWriteViewModel() = default;

PlayWriteViewModel& PlayWriteViewModel::shared() {
    return ProcessWide<PlayWriteViewModel>::get("PlayWriteViewModel");
}

// A null device, a closed one and one without the interface all give nothing, so callers can pass
// the chosen device unchecked. readCapacity turns that answer into Fit::Unknown.
std::optional<PlayWriteViewModel::Capacity> PlayWriteViewModel::capacityOf(
    const std::shared_ptr<Qorvane::Qor_Device>& device) {
    if (!device || !device->isOpen()) return std::nullopt;
    auto nsa = device->getInterface<Qorvane::Qor_NsaInterface>(Qorvane::Qor_InterfaceType::Nsa);
    if (!nsa) return std::nullopt;
    return Capacity{int64_t(nsa->getMaxZoneCount()), int64_t(nsa->getMaxSceneCount()),
                    int64_t(nsa->getNsaMaxChannelCount()), nsa->isConditionPortMaskAvailable()};
}

// The generator names the area first and selectScene the scene first. Both are int64_t, so the
// compiler would not notice a mix-up; release below swaps them in the same way.
std::vector<PlayWriteViewModel::LayerRef> PlayWriteViewModel::select(int64_t area, int64_t scene) {
    return selectScene(scene, area, true);
}

void PlayWriteViewModel::release(int64_t area, int64_t scene) {
    releaseGeneratedScene(scene, area);
}

SceneSettings PlayWriteViewModel::settings(int64_t area, int64_t scene) {
    return sceneSettings(area, scene);
}

void PlayWriteViewModel::writeResult(const std::string& title, const std::string& message) {
    this->message(title, message);
}

void PlayWriteViewModel::askEraseFirst(const std::string& title, const std::string& message) {
    // Without a screen the question is answered with false inside this call, so the writer is not
    // left waiting for a reply.
    if (auto* s = m_screens.get())
        s->showEraseFirstQuestion(title, message);
    else
        answerEraseFirst(false);
}

void PlayWriteViewModel::answerEraseFirst(bool write) { m_writer.answerEraseFirst(write); }

void PlayWriteViewModel::generationEnded() {
    // The generator let the show data go with the write: the screen's cells and the show data
    // are made again from the store, or a second Write All would find every scene marked, mark
    // nothing and generate an empty show.
    isWriting = false;
    // projectOpened does nothing while a write runs, so this is also where a project opened
    // meanwhile reaches the screen. isWriting is already false by now.
    openScreen();
}

bool PlayWriteViewModel::ChosenDevice::deviceOpen() const {
    // Taken once, so the null test and isOpen concern the same device.
    auto device = m_choice->currentDevice();
    return device && device->isOpen();
}

std::optional<PlayWriteViewModel::Capacity> PlayWriteViewModel::ChosenDevice::deviceCapacity()
    const {
    return capacityOf(m_choice->currentDevice());
}

// Builds a new set of values on each call, which lets selectScene shift times and positions
// without changing the stored layer.
PlayWriteViewModel::LayerRef PlayWriteViewModel::effectLayerOf(TessaroLayer& layer) const {
    auto values = std::make_shared<EffectLayerValues>(layerValuesOf(layer));
    values->fixtures =
        storedLayerFixtureHandles(fixturePositionsInOrder(layer), m_engine.fixtureModel);
    return values;
}

// The result has an empty owner: it carries the area's address for comparison and does not keep
// the area alive. An index outside the current areas gives an empty one.
EffectArea PlayWriteViewModel::effectAreaOf(int64_t area) const {
    // Identity only: the area itself, owned by the store.
    const auto& areas = m_store.currentAreas;
    return area >= 0 && area < int64_t(areas.size())
               ? EffectArea(EffectArea(), static_cast<const void*>(areas[size_t(area)]))
               : EffectArea();
}

void PlayWriteViewModel::message(const std::string& title, const std::string& text) {
    showMessageAlert(title, text);
}

void PlayWriteViewModel::updateCollection() {
    // An area chosen before one went, or in another project, would show an empty page.
    const int64_t areas = int64_t(areaCellViewModels.size());
    // The inner max keeps the upper bound at 0 when there are no areas, as std::clamp needs bounds
    // in order. With 3 areas a selection of 5 becomes 2; with none it becomes 0.
    selectedArea = std::clamp<int64_t>(selectedArea, 0, std::max<int64_t>(areas - 1, 0));
    if (auto* s = m_screens.get()) s->updateCollection();
}

void PlayWriteViewModel::reloadArea(int64_t area) {
    if (auto* s = m_screens.get()) s->reloadArea(area);
}

void PlayWriteViewModel::showEditScene(int64_t scene, double x, double y, int64_t area) {
    if (auto* s = m_screens.get()) s->showEditScene(scene, x, y, area);
}

void PlayWriteViewModel::showSceneSetting() {
    if (!cellsOfOpenProject()) return;
    if (auto* s = m_screens.get()) s->showSceneSetting();
}

void PlayWriteViewModel::showCalendar(bool show) {
    if (auto* s = m_screens.get()) s->showCalendar(show);
}

void PlayWriteViewModel::updateWriteButtons() {
    if (auto* s = m_screens.get()) s->updateWriteButtons();
}

void PlayWriteViewModel::showExceedCapacityAlert(const std::string& what) {
    // Noted before the alert is shown, so that forceWrite can tell whether the cells have been
    // rebuilt since the question was put.
    m_capacityAskedOver = m_cellsOpening;
    if (auto* s = m_screens.get()) s->showExceedCapacityAlert(what);
}

void PlayWriteViewModel::showProgressPopover() {
    if (auto* s = m_screens.get()) s->showProgressPopover();
}

void PlayWriteViewModel::showMessageAlert(const std::string& title, const std::string& message) {
    if (auto* s = m_screens.get()) s->showMessageAlert(title, message);
}

TessaroScene* PlayWriteViewModel::storedScene(int64_t areaIndex, int64_t sceneIndex) const {
    // Negative places stop here, before the casts to size_t. A scene place past the end of the
    // area's list gives null as well.
    if (areaIndex < 0 || sceneIndex < 0) return nullptr;
    const auto scenes = m_store.scenesOfArea(size_t(areaIndex));
    return sceneIndex < int64_t(scenes.size()) ? scenes[size_t(sceneIndex)] : nullptr;
}

// The pointer leads into the area's scenes vector, so it is good until that vector is erased from
// or the cells are rebuilt. Fetch it after cellsOfOpenProject, which may rebuild them, and look it
// up again after a change of order.
PlayWriteSceneCellViewModel* PlayWriteViewModel::cell(int64_t areaIndex, int64_t sceneIndex) {
    if (!valid(areaCellViewModels, areaIndex)) return nullptr;
    auto& scenes = areaCellViewModels[size_t(areaIndex)].scenes;
    return sceneIndex >= 0 && sceneIndex < int64_t(scenes.size()) ? &scenes[size_t(sceneIndex)]
                                                                  : nullptr;
}

// A scene can hold layers of several areas; this keeps the non-null ones belonging to the given
// area, in the scene's own order.
std::vector<TessaroLayer*> PlayWriteViewModel::layersOf(TessaroScene& scene,
                                                        TessaroArea& area) const {
    std::vector<TessaroLayer*> layers;
    for (auto* l : scene.layers())
        if (l && l->area() == &area) layers.push_back(l);
    return layers;
}

// A place that names no stored scene gives default settings, not an error.
SceneSettings PlayWriteViewModel::sceneSettings(int64_t areaIndex, int64_t sceneIndex) const {
    auto* scene = storedScene(areaIndex, sceneIndex);
    return scene ? SceneSettings::of(*scene, m_store.scenesOfArea(size_t(areaIndex)))
                 : SceneSettings{};
}

// The indices are not checked here: callers must have validated them, and the cell must already
// stand in its column, since the name and length are read from it. Call it only when the mark
// changes, so that a scene is not added twice.
void PlayWriteViewModel::markShowData(int64_t areaIndex, int64_t sceneIndex, bool flag) {
    auto& area = areaCellViewModels[size_t(areaIndex)];
    auto& c = area.scenes[size_t(sceneIndex)];
    if (flag) {
        m_creator.showData.addShowScene(areaIndex, sceneIndex, area.name, c.name, double(c.lenght),
                                        [&] { return m_store.usedAddresses(size_t(areaIndex)); });
    } else {
        m_creator.showData.removeShowScene(areaIndex, sceneIndex);
    }
}

void PlayWriteViewModel::openScreen() {
    // The screen plays only the scenes tapped on it: what the design screen had scheduled
    // stops here.
    auto& manager = m_engine.manager();
    // selectScene adds the area once for each scene it puts in this list, so it is removed once
    // for each entry. This must happen before the list is cleared, as the entries hold the area's
    // address.
    for (const auto& played : selectedScenes)
        if (played) manager.removePlayWriteArea(playedAreaOf(*played));
    selectedScenes.clear();
    manager.clearSchedule();
    const auto fixtures = m_store.allFixturesOfCurrentAreas();
    const int64_t channels = NSAChannelCreator::showChannelCount(fixtures);
    m_writer.buildSettingChannelArray(fixtures);
    m_creator.showData.clear();
    m_creator.showData.currentTotalShowChannels = channels;
    areaCellViewModels.clear();
    // buildAreaCellViewModels sets this too, but a project without areas does not reach it. The
    // cells would then seem to belong to an older opening and be rebuilt at the next check.
    m_cellsOpening = m_store.projectOpenings();
    // The columns built below add their marked scenes to this count, so it has to start from zero.
    numberScenesToWrite = 0;
    updateWriteButtons();
    for (size_t a = 0; a < m_store.currentAreas.size(); ++a)
        buildAreaCellViewModels(*m_store.currentAreas[a], int64_t(a));
    updateCollection();
    for (size_t a = 0; a < areaCellViewModels.size(); ++a) reloadArea(int64_t(a));
}

void PlayWriteViewModel::closeScreen() { m_creator.showData.clear(); }

// Callers must stop on false, since their indices and cell pointers may refer to cells already
// replaced. For example, with cells built for opening 4 and the store at 5, a screen attached gets
// a rebuild and a message; the next call finds 5 on both sides and goes on.
bool PlayWriteViewModel::cellsOfOpenProject() {
    if (m_store.projectOpenings() == m_cellsOpening) return true;
    editScene.reset();
    // Without the screen there is nothing to redraw: opening it builds the cells again.
    if (!m_screens.get()) return false;
    openScreen();
    message("Warning",
            "The project was opened anew while this screen showed it, so nothing was done: the "
            "scenes are now shown as the open project has them.");
    return false;
}

void PlayWriteViewModel::projectOpened() {
    // A running write still needs the show data that openScreen would clear, so the rebuild is
    // left to generationEnded. The last test avoids building twice for one opening.
    if (isWriting || !m_screens.get() || m_store.projectOpenings() == m_cellsOpening) return;
    editScene.reset();
    openScreen();
}

bool PlayWriteViewModel::answerStillApplies(uint64_t askedOver) {
    if (askedOver == m_cellsOpening && cellsOfOpenProject()) return true;
    if (askedOver != m_cellsOpening)
        message("Warning",
                "The project was opened anew while this question was open, so nothing was "
                "done: the scenes are now shown as the open project has them.");
    return false;
}

void PlayWriteViewModel::setShowChannels(int64_t channels) {
    m_creator.showData.currentTotalShowChannels = channels;
}

// areaIndex must be the place the new column takes at the end of areaCellViewModels, because the
// marking and state calls below find the column by that index. openScreen ensures this by clearing
// the list and going through the areas in order.
void PlayWriteViewModel::buildAreaCellViewModels(TessaroArea& area, int64_t areaIndex) {
    PlayWriteAreaCellViewModel column;
    // Read round the table as every other list of areas does: a project read from a file
    // numbers its areas' colours past the table's end.
    column.color = FixtureViewModel::areaColor(area.color());
    column.name = area.name().value_or("");
    column.index = areaIndex;
    areaCellViewModels.push_back(column);
    m_cellsOpening = m_store.projectOpenings();
    const auto scenes = m_store.scenesOfArea(size_t(areaIndex));
    std::vector<PlayWriteSceneCellViewModel> cells;
    for (size_t i = 0; i < scenes.size(); ++i) {
        auto& s = *scenes[i];
        PlayWriteSceneCellViewModel c;
        c.name = s.name().value_or("");
        c.index = int64_t(i);
        c.lenght = lengthOf(layersOf(s, area));
        c.jump = s.jumpToScene() != nullptr;
        c.loop = s.loop();
        c.triggerPort = s.port() != 0;
        c.triggerCalendar = !s.calendarTriggers().empty();
        c.write = s.writeToStandAlone();
        cells.push_back(c);
    }
    auto& built = areaCellViewModels.back();
    // The cells go into the column before any is marked, since markShowData reads them from there.
    built.scenes = cells;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (!cells[i].write) continue;
        ++built.numberSceneWrite;
        ++numberScenesToWrite;
        updateWriteButtons();
        markShowData(areaIndex, int64_t(i), true);
    }
    updateAreaWriteState(areaIndex);
}

// Rereads what the scene's settings can change. The length, the write mark and the playing state
// stay as the cell has them. A place missing in the cells or in the store is ignored.
void PlayWriteViewModel::refreshSceneCell(int64_t areaIndex, int64_t sceneIndex) {
    auto* c = cell(areaIndex, sceneIndex);
    auto* s = storedScene(areaIndex, sceneIndex);
    if (!c || !s) return;
    c->name = s->name().value_or("");
    c->jump = s->jumpToScene() != nullptr;
    c->loop = s->loop();
    c->triggerPort = s->port() != 0;
    c->triggerCalendar = !s->calendarTriggers().empty();
    c->index = sceneIndex;
}

void PlayWriteViewModel::updateAreaWriteState(int64_t areaIndex) {
    if (!valid(areaCellViewModels, areaIndex)) return;
    auto& a = areaCellViewModels[size_t(areaIndex)];
    // 0 is none marked, 1 some, 2 all: 3 of 5 gives 1. Zero is tested first, so an area without
    // scenes gives 0 although its count equals its size.
    a.write = a.numberSceneWrite == 0 ? 0 : a.numberSceneWrite == int64_t(a.scenes.size()) ? 2 : 1;
}

void PlayWriteViewModel::setSceneWrite(int64_t sceneIndex, int64_t areaIndex, bool flag) {
    if (!cellsOfOpenProject()) return;
    auto* c = cell(areaIndex, sceneIndex);
    // An unchanged mark returns before the counts are touched; repeating a call would otherwise
    // shift both counts and list the scene again.
    if (!c || c->write == flag) return;
    c->write = flag;
    if (auto* s = storedScene(areaIndex, sceneIndex)) s->setWriteToStandAlone(flag);
    m_store.saveContext();
    auto& a = areaCellViewModels[size_t(areaIndex)];
    a.numberSceneWrite += flag ? 1 : -1;
    numberScenesToWrite += flag ? 1 : -1;
    updateWriteButtons();
    updateAreaWriteState(areaIndex);
    markShowData(areaIndex, sceneIndex, flag);
}

void PlayWriteViewModel::recountScenesToWrite() {
    numberScenesToWrite = 0;
    for (const auto& a : areaCellViewModels) numberScenesToWrite += a.numberSceneWrite;
    updateWriteButtons();
}

void PlayWriteViewModel::toggleWriteArea(int64_t areaIndex) {
    if (!cellsOfOpenProject()) return;
    if (!valid(areaCellViewModels, areaIndex)) return;
    auto& a = areaCellViewModels[size_t(areaIndex)];
    // A partly marked area is completed, not cleared: states 0 and 1 mark all its scenes, and 2
    // unmarks them. writeAll relies on this when it toggles the areas that are not yet at 2.
    const bool mark = a.write != 2;
    for (size_t i = 0; i < a.scenes.size(); ++i) {
        auto& c = a.scenes[i];
        if (auto* s = storedScene(areaIndex, int64_t(i))) s->setWriteToStandAlone(mark);
        // Only changes reach the show data: a scene is never listed twice.
        if (c.write != mark) markShowData(areaIndex, int64_t(i), mark);
        c.write = mark;
    }
    // An area without scenes has nothing marked, whatever its toggle.
    a.write = mark && !a.scenes.empty() ? 2 : 0;
    a.numberSceneWrite = mark ? int64_t(a.scenes.size()) : 0;
    m_store.saveContext();
    recountScenesToWrite();
}

// Copies the scene's layers for this area, lifts them above what is already scheduled and records
// them as a played scene. A tapped scene is also shifted to the clock's position and its effects
// are loaded; with generation set, the times stay as stored and loading is left to the generator.
// An unknown place or a scene without layers in the area gives an empty list.
std::vector<PlayWriteViewModel::LayerRef> PlayWriteViewModel::selectScene(int64_t sceneIndex,
                                                                          int64_t areaIndex,
                                                                          bool generation) {
    if (!generation && !cellsOfOpenProject()) return {};
    auto* c = cell(areaIndex, sceneIndex);
    auto* scene = storedScene(areaIndex, sceneIndex);
    if (!c || !scene) return {};
    c->isSelected = true;
    c->priority = lastPrioritylayer;
    auto* area = m_store.currentAreas[size_t(areaIndex)];
    auto& clock = m_engine.timeViewModel;
    // Where the clock is now, not where its last tick left it: the scene's pass starts at the tap.
    const double elapsed = clock.positionNow();
    // Converting NaN or infinity to an integer is undefined, so such a clock reads as 0. The
    // fraction is dropped: 1234.7 becomes 1234.
    const int64_t e = std::isfinite(elapsed) ? int64_t(elapsed) : 0;
    auto stored = layersOf(*scene, *area);
    // Highest position first; the stable sort keeps layers of equal position in their stored
    // order.
    std::stable_sort(
        stored.begin(), stored.end(),
        [](const TessaroLayer* a, const TessaroLayer* b) { return a->position() > b->position(); });
    // The cell is already flagged as selected here, but nothing is scheduled and no played scene
    // is recorded. deselectScene allows for that case.
    if (stored.empty()) return {};
    auto& manager = m_engine.manager();
    manager.addPlayWriteArea(effectAreaOf(areaIndex));
    // Its effects are made next, here or by the generator: both draw the same random values.
    m_engine.random.seedForScene(areaIndex, sceneIndex);
    // The highest position scheduled so far, or 0 when nothing is scheduled above it.
    int64_t base = 0;
    for (const auto& l : manager.scheduleLayers)
        if (l) base = std::max<int64_t>(base, l->position);
    const int64_t n = int64_t(stored.size());
    // A jump lifts the next scene above the one it ends, so scenes jumping to each other climb
    // by their layers each time: the priorities playing are packed before they would pass the
    // 16-bit ceiling, where a scene's layers would share one and pause each other's effects.
    if (base + n > INT16_MAX) base = manager.packPriorities();
    auto selected = std::make_shared<SelectedScene>();
    for (int64_t i = 0; i < n; ++i) {
        auto values = effectLayerOf(*stored[size_t(i)]);
        if (!values) continue;
        // The offset and the lift are the schedule's: the store keeps its values.
        if (!generation) {
            // At a clock position of 5000, a layer stored as 0 to 300 is scheduled from 5000 to
            // 5300.
            values->startTime += e;
            values->endTime += e;
        }
        // The first layer in sorted order gets the highest priority: with a base of 10 and three
        // layers they get 13, 12 and 11. The new scene therefore stands above the scheduled ones
        // and keeps its own layer order. The clamp guards the narrowing to 16 bits.
        values->position = int16_t(std::clamp<int64_t>(base + n - i, INT16_MIN, INT16_MAX));
        selected->layers.push_back(values);
        // The end as scheduled: the pass that starts now ends there.
        selected->endTime = std::max(selected->endTime, values->endTime);
    }
    // Loading a layer's effect schedules it beside its layer; the generator
    // loads them itself.
    if (!generation)
        for (const auto& l : selected->layers)
            if (manager.loadLayerEffect) manager.loadLayerEffect(l);
    selected->startTime = e;
    selected->area = area;
    selected->scene = scene;
    selected->areaIndex = areaIndex;
    selected->sceneIndex = sceneIndex;
    selectedScenes.push_back(selected);
    // The clock is started if it is not running, for the generator as well as for a tap. This
    // comes before timeElapsed is set below, so the tap's position is the last value written.
    if (clock.playMode != PlayMode::PLAYING) {
        clock.playMode = PlayMode::PLAYING;
        clock.applyPlayMode();
    }
    if (!generation) {
        // The clock reads the tap's position at once, so the scene starts with the tap.
        clock.timeElapsed = elapsed;
        manager.seekScheduledEffects();
    }
    return selected->layers;
}

// Stops a tapped scene and takes its layers out of the schedule. A cell that is not selected is
// left alone, so a second call does nothing.
void PlayWriteViewModel::deselectScene(int64_t sceneIndex, int64_t areaIndex) {
    auto* c = cell(areaIndex, sceneIndex);
    if (!c || !c->isSelected) return;
    c->isSelected = false;
    c->priority.reset();
    // By the place played, kept in step with the cells: once another project was opened under
    // them, the store names other scenes there, and what plays would never stop.
    auto at = std::find_if(selectedScenes.begin(), selectedScenes.end(), [&](const auto& s) {
        return s && s->areaIndex == areaIndex && s->sceneIndex == sceneIndex;
    });
    // A selected scene that had no layers was not recorded, so clearing its cell is enough.
    if (at == selectedScenes.end()) return;
    auto& manager = m_engine.manager();
    for (const auto& layer : (*at)->layers) manager.dropLayer(layer);
    // Taken before the erase, which would leave the iterator invalid.
    const EffectArea played = playedAreaOf(**at);
    selectedScenes.erase(at);
    manager.removePlayWriteArea(played);
}

// Uses the address kept when the scene was played, not a lookup by index, because the store may
// hold another project's areas by now. The address is not followed, and it equals what
// effectAreaOf gave at the time.
EffectArea PlayWriteViewModel::playedAreaOf(const SelectedScene& played) {
    return EffectArea(EffectArea(), static_cast<const void*>(played.area));
}

// The generator's counterpart of deselectScene. It removes the area and the record but drops no
// layers from the manager, as selectScene did not load their effects for the generator.
void PlayWriteViewModel::releaseGeneratedScene(int64_t sceneIndex, int64_t areaIndex) {
    auto* c = cell(areaIndex, sceneIndex);
    if (!c || !c->isSelected) return;
    c->isSelected = false;
    c->priority.reset();
    m_engine.manager().removePlayWriteArea(effectAreaOf(areaIndex));
    std::erase_if(selectedScenes, [&](const auto& s) {
        return s->areaIndex == areaIndex && s->sceneIndex == sceneIndex;
    });
}

void PlayWriteViewModel::moveScene(int64_t from, int64_t to, int64_t areaIndex) {
    if (!cellsOfOpenProject()) return;
    if (!valid(areaCellViewModels, areaIndex)) return;
    auto& a = areaCellViewModels[size_t(areaIndex)];
    const int64_t n = int64_t(a.scenes.size());
    if (from < 0 || to < 0 || from >= n || to >= n) return;
    // The store moves first; the cells, the show data and the played scenes then follow it to the
    // same order.
    m_store.moveScene(size_t(from), size_t(to), size_t(areaIndex));
    auto moved = a.scenes[size_t(from)];
    a.scenes.erase(a.scenes.begin() + long(from));
    // The target place counts in the list after the erase. It is at most n - 1, which is then the
    // end of the vector, so moving to the last place is valid.
    a.scenes.insert(a.scenes.begin() + long(to), moved);
    // For each new place, the place that scene had before. Moving 0 to 2 among four scenes gives
    // 1, 2, 0, 3, so a scene played at place 0 is found at position 2 and gets that place.
    std::vector<int64_t> old;
    for (size_t i = 0; i < a.scenes.size(); ++i) {
        old.push_back(a.scenes[i].index);
        a.scenes[i].index = int64_t(i);
    }
    if (auto shown = m_creator.showData.area(areaIndex)) shown->reindexScenes(old);
    for (auto& s : selectedScenes) {
        if (s->areaIndex != areaIndex) continue;
        auto pos = std::find(old.begin(), old.end(), s->sceneIndex);
        if (pos != old.end()) s->sceneIndex = pos - old.begin();
    }
    // Told after the cells, the show data and the played scenes agree on the new places.
    scenePlacesChanged();
    updateCollection();
}

void PlayWriteViewModel::scenePlacesChanged() {
    if (auto* places = m_scenePlaces.get()) places->scenePlacesChanged();
}

void PlayWriteViewModel::removeScene() {
    if (!editScene || !cellsOfOpenProject()) return;
    const auto [sceneIndex, areaIndex] = *editScene;
    auto* scene = storedScene(areaIndex, sceneIndex);
    auto* c = cell(areaIndex, sceneIndex);
    if (!scene || !c) return;
    // Playing stops while the scene still exists and its place still names it in the cells, before
    // the store deletes it. The scene pointer must not be used after deleteObject.
    deselectScene(sceneIndex, areaIndex);
    auto* area = m_store.currentAreas[size_t(areaIndex)];
    area->removeScenesObject(scene);
    m_store.context().deleteObject(scene);
    m_store.saveContext();
    // Removing the first scene of the first area moves the current scene to the first one
    // remaining, or to null if none is left, and loads the layers to match.
    if (sceneIndex == 0 && areaIndex == 0) {
        const auto remaining = m_store.scenesOfCurrentArea();
        m_store.currentScene = remaining.empty() ? nullptr : remaining.front();
        m_store.loadSceneLayers();
    }
    auto& a = areaCellViewModels[size_t(areaIndex)];
    // The mark is read and the show scene removed before the erase below, while the cell pointer
    // is valid and the index still names this scene.
    if (c->write) {
        --a.numberSceneWrite;
        --numberScenesToWrite;
        updateWriteButtons();
        m_creator.showData.removeShowScene(areaIndex, sceneIndex);
    }
    a.scenes.erase(a.scenes.begin() + long(sceneIndex));
    // The later scenes move up at once, in the cells, the show data and the play selection.
    for (size_t i = 0; i < a.scenes.size(); ++i) a.scenes[i].index = int64_t(i);
    m_creator.showData.sceneRemoved(areaIndex, sceneIndex);
    // With place 1 removed, a scene played at place 3 is now at 2, matching its cell.
    for (auto& s : selectedScenes)
        if (s->areaIndex == areaIndex && s->sceneIndex > sceneIndex) --s->sceneIndex;
    // The edited place now names the following scene or none, so a second removal must not reuse
    // it.
    editScene.reset();
    scenePlacesChanged();
    // Worked out after the erase, because it compares the count with the number of scenes: with 2
    // of 3 marked, removing the unmarked one leaves 2 of 2, and the state goes from 1 to 2.
    updateAreaWriteState(areaIndex);
    reloadArea(areaIndex);
    m_store.sceneIndex = 0;
    m_store.loadSelectedScene();
}

// A capacity that has not been read yet shows as 0.
std::pair<std::string, std::string> PlayWriteViewModel::capacityAlertTexts(
    const std::string& what) const {
    return {"Too Many " + what, "Device capacity is " +
                                    std::to_string(maxAreaOfDevice.value_or(0)) + " areas " +
                                    std::to_string(maxSceneOfDevice.value_or(0)) + " scenes"};
}

// Stops at the first obstacle and tells the user about it: an empty scene, the device or its
// channels, the number of areas, then the number of scenes. A show that exactly fills the device
// passes.
bool PlayWriteViewModel::checkDeviceCapacity() {
    const auto& data = m_creator.showData;
    for (const auto& a : data.showAreas)
        for (const auto& s : a->scenes)
            if (!(s->sceneTime > 0)) {
                message("Warning", "Cannot write project as it contains an empty scene");
                return false;
            }
    // A refusal has already been told by readCapacity. A device that does not tell its capacities
    // lets the write go on without the two comparisons below, which need the values set for Known.
    if (const Fit fit = readCapacity(); fit != Fit::Known) return fit == Fit::Unknown;
    if (*maxAreaOfDevice < int64_t(data.showAreas.size())) {
        showExceedCapacityAlert("areas");
        return false;
    }
    if (*maxSceneOfDevice >= int64_t(data.sceneCount())) return true;
    showExceedCapacityAlert("scenes");
    return false;
}

PlayWriteViewModel::Fit PlayWriteViewModel::readCapacity() {
    // A write erases the device's show: only into the device the user opened.
    if (!m_device.deviceOpen()) {
        message("No Device Connected", "Please connect to a device to write a show");
        return Fit::Refused;
    }
    const auto capacity = m_device.deviceCapacity();
    // The maxima read earlier stay as they were, so they may be used only when the answer is
    // Known.
    if (!capacity) return Fit::Unknown;
    // Brings each capacity into the range from 0 to INT32_MAX.
    auto bounded = [](int64_t v) { return std::clamp<int64_t>(v, 0, INT32_MAX); };
    maxAreaOfDevice = bounded(capacity->maxAreas);
    maxSceneOfDevice = bounded(capacity->maxScenes);
    maxChannelOfDevice = bounded(capacity->maxChannels);
    m_writer.isPortMaskAvailable = capacity->portMask;
    if (*maxChannelOfDevice < m_creator.showData.currentTotalShowChannels) {
        message("Warning",
                "Channel number exceed the device capacity. Please repatch your channels");
        return Fit::Refused;
    }
    return Fit::Known;
}

void PlayWriteViewModel::startWrite() {
    // Set before generation starts, so that a project opened from here on does not rebuild the
    // cells under the generator.
    isWriting = true;
    showProgressPopover();
    // Scenes still playing are stopped first, since the generator selects the same cells for its
    // own use.
    for (auto& a : areaCellViewModels) {
        for (auto& c : a.scenes)
            if (c.isSelected) deselectScene(c.index, a.index);
        reloadArea(a.index);
    }
    lastPrioritylayer = 0;
    selectedScenes.clear();
    // If the generator does not start, the flag is taken back so that another write can be begun.
    if (!m_creator.startGeneration()) isWriting = false;
}

void PlayWriteViewModel::writeSelection() {
    // The order matters: the cells are brought up to date before the capacity check reads the show
    // data made from them, and a running write ends the call before either.
    if (isWriting || !cellsOfOpenProject() || !checkDeviceCapacity()) return;
    startWrite();
}

void PlayWriteViewModel::writeAll() {
    if (!cellsOfOpenProject()) return;
    // An area without scenes stays at 0 and is toggled again each time, which marks nothing.
    for (size_t a = 0; a < areaCellViewModels.size(); ++a)
        if (areaCellViewModels[a].write != 2) toggleWriteArea(int64_t(a));
    updateCollection();
    writeSelection();
}

void PlayWriteViewModel::forceWrite() {
    // The device may have gone, or another been opened, while the capacity alert waited.
    if (isWriting || !answerStillApplies(m_capacityAskedOver)) return;
    // Reads the capacity again without going through checkDeviceCapacity, which would raise the
    // same alert once more. The empty-scene test had already passed before that alert could
    // appear.
    const Fit fit = readCapacity();
    if (fit == Fit::Refused) return;
    // Unknown, the capacity read before the alert was another device's: the show goes whole,
    // as a write not forced gives it.
    if (fit == Fit::Known)
        m_creator.showData.trimToCapacity(maxAreaOfDevice.value_or(0),
                                          maxSceneOfDevice.value_or(0));
    startWrite();
}

}  // namespace Plendra
