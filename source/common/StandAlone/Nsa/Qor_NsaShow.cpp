/*
 * Holds a show's contents as raw pointers and builds two ready-made shows, one with a single scene
 * and one with eight. Scenes sit in a map ordered by number, which the append, insert and
 * next-number lookups rely on; zones and rules sit in vectors, where a position is the identity
 * and shifts on insert or erase. Storing or removing a pointer neither deletes the object nor
 * changes its ownership: takeOwnerShip is a separate call, and deleteAndCleanContents is what
 * frees scenes, zones and rules. Scene and zone slots may be null, so loops test before they
 * dereference.
 */
#include "Qor_NsaShow.h"

#include <memory>

#include "StandAlone/Nsa/Qor_NsaScene.h"
#include "StandAlone/Nsa/Qor_NsaSpecification.h"
#include "StandAlone/Nsa/Qor_NsaStep.h"
#include "StandAlone/Nsa/Qor_NsaTcaSupport.h"
#include "StandAlone/Nsa/Qor_NsaZone.h"
#include "StandAlone/Qor_SceneIndex.h"

Qor_NsaShow::Qor_NsaShow(unsigned channelsCount)
    : Qor_Object("Qor_NsaShow"), Qor_Show(channelsCount, 0) {}

// Copies the map and the vectors, not the objects behind them, so both shows point at the same
// scenes, zones and rules.
Qor_NsaShow::Qor_NsaShow(const Qor_NsaShow& other)
    : Qor_Object(other),
      Qor_Show(other),
      _scenes(other._scenes),
      _zones(other._zones),
      _zonesMergeMode(other._zonesMergeMode),
      _uiPriority(other._uiPriority),
      _rules(other._rules),
      _portStayedRefreshTime(other._portStayedRefreshTime),
      _simulateMissingTimeTrigger(other._simulateMissingTimeTrigger),
      _rgbWMode(other._rgbWMode),
      _patchIo(other._patchIo) {}

// The exported handles' book walks a show's zones when a zone goes: it learns of the show's
// end before its zone list does.
Qor_NsaShow::~Qor_NsaShow() { pAnnounceDestruction(); }

void Qor_NsaShow::setChannelsCount(unsigned long count) {
    Qor_Show::setChannelsCount(count);
    for (Qor_NsaZone* zone : _zones)
        if (zone) zone->setChannelsCount(count);
}

// Returns 0 both for an empty show and for one whose highest scene is number 0; getSceneCount
// tells the two apart.
unsigned Qor_NsaShow::getMaxSceneIndex() const {
    return _scenes.empty() ? 0 : _scenes.rbegin()->first;
}

// Where unsigned long has 64 bits, a larger number is refused instead of cut down: 0x100000000
// would otherwise turn into 0 and return the wrong scene.
Qor_Scene* Qor_NsaShow::getBaseScene(unsigned long number) const {
    return number > 0xFFFFFFFFul ? nullptr : getScene(unsigned(number));
}

// Gives the first taken number at or above from, or 2^32 when there is none, a value no 32-bit
// scene number can have. With scenes 0 and 5, from 1 gives 5 and from 6 gives 2^32. A from already
// past 32 bits comes back unchanged, so a caller stepping with result + 1 never wraps round to
// scene 0.
uint64_t Qor_NsaShow::getNextSceneNumber(uint64_t from) const {
    if (from > 0xFFFFFFFFu) return from;
    const auto it = _scenes.lower_bound(unsigned(from));
    return it == _scenes.end() ? uint64_t(1) << 32 : it->first;
}

// Frees scenes first, then zones, then rules. Each map entry is deleted in turn, so a scene must
// stand under one number only, and a zone at one position only. Entries are set to null right
// after their delete, so that the containers hold no dangling pointer while the rest is being
// freed.
void Qor_NsaShow::deleteAndCleanContents() {
    Qor_Show::deleteAndCleanContents();
    for (auto& [number, scene] : _scenes) {
        if (!scene) continue;
        releaseOwnerShip(scene);
        scene->deleteAndCleanContents();
        delete scene;
        scene = nullptr;
    }
    _scenes.clear();
    for (Qor_NsaZone*& zone : _zones) {
        if (!zone) continue;
        releaseOwnerShip(zone);
        delete zone;
        zone = nullptr;
    }
    _zones.clear();
    _patchIo.clear();
    // Rules go back to the support object that addNewTca gets them from, not through a plain
    // delete.
    for (Qor_NsaTca* rule : _rules)
        if (rule) Qor_NsaTcaSupport::get().deleteTca(rule);
    _rules.clear();
}

// Uses find because operator[] would add a null entry for an unknown number and so change the
// scene count.
Qor_NsaScene* Qor_NsaShow::getScene(unsigned number) const {
    auto it = _scenes.find(number);
    return it == _scenes.end() ? nullptr : it->second;
}

// Overwrites whatever the number held without deleting it; a caller replacing a scene must keep
// hold of the old one. A null scene is stored as a null entry.
void Qor_NsaShow::setScene(unsigned number, Qor_NsaScene* scene) { _scenes[number] = scene; }

namespace {
// Returns false in every case, so that callers can set the error and fail in one return statement.
bool noFreeSceneNumber(unsigned number) {
    QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter,
                  "No free scene number from " + std::to_string(number));
    return false;
}
}  // namespace

// Appends after the highest number and does not fill gaps: with scenes 0 and 7 the new one becomes
// 8.
bool Qor_NsaShow::addScene(Qor_NsaScene* scene) {
    if (!scene) return true;
    if (_scenes.empty()) {
        _scenes[0] = scene;
        return true;
    }
    const unsigned last = _scenes.rbegin()->first;
    // Without this test, last + 1 would wrap to 0 and could overwrite the first scene.
    if (last == 0xFFFFFFFFu) return noFreeSceneNumber(last);
    _scenes[last + 1] = scene;
    return true;
}

bool Qor_NsaShow::insertScene(unsigned number, Qor_NsaScene* scene) {
    if (!scene) return true;
    // Shift the run of taken numbers from `number` up by one, from its top down, so that the
    // first free number absorbs it; iterative so that long runs cannot exhaust the stack. The
    // map is ordered, so the run is walked with one iterator.
    unsigned top = number;
    // With scenes 2, 3 and 5 and an insert at 2, top moves from 2 to 4 and stops there, because
    // the next key is 5. The loop below then copies 3 to 4 and 2 to 3, and scene 5 keeps its
    // number. If number is free, top stays equal to it and nothing shifts.
    for (auto it = _scenes.find(number); it != _scenes.end() && it->first == top; ++it) {
        // The refusal comes before the first move, which is what leaves the show unchanged.
        if (top == 0xFFFFFFFFu) return noFreeSceneNumber(number);
        ++top;
    }
    for (unsigned n = top; n > number; --n) _scenes[n] = _scenes[n - 1];
    _scenes[number] = scene;
    return true;
}

void Qor_NsaShow::removeScene(unsigned number) { _scenes.erase(number); }

// Drops every entry that holds this pointer, not just the first; erase hands back the next valid
// iterator, so the loop advances only when nothing was erased.
void Qor_NsaShow::removeScene(const Qor_NsaScene* scene) {
    for (auto it = _scenes.begin(); it != _scenes.end();) {
        if (it->second == scene)
            it = _scenes.erase(it);
        else
            ++it;
    }
}

// Searches from the lowest number up, since the map is keyed by number and not by scene;
// 0xFFFFFFFF means not found.
uint32_t Qor_NsaShow::getIndexOfScene(const Qor_NsaScene* scene) const {
    for (const auto& [number, stored] : _scenes)
        if (stored == scene) return number;
    return 0xFFFFFFFFu;
}

// A null scene passes, so callers that must have a scene need their own test.
bool Qor_NsaShow::checkScene(const Qor_NsaScene* scene) const {
    return !scene || scene->getShow() == this;
}

Qor_NsaShow::GlobalScenesInfo Qor_NsaShow::getGlobalScenesInfo(unsigned number) const {
    const Qor_NsaScene* scene = getScene(number);
    // A missing scene and a zone that is not in the list both give 0xFFFFFFFF, which the mask
    // below turns into a zone index of 0xFFFF.
    const uint32_t index = scene ? getIndexOfZone(scene->getAffectedZone()) : 0xFFFFFFFFu;
    return GlobalScenesInfo(static_cast<uint16_t>(index & 0xFFFF));
}

Qor_NsaZone* Qor_NsaShow::getZone(unsigned index) const {
    return index < _zones.size() ? _zones[index] : nullptr;
}

// An index equal to the zone count appends; a larger one is ignored without an error, unlike
// setZone, which grows the list.
void Qor_NsaShow::insertZone(unsigned index, Qor_NsaZone* zone) {
    if (index > _zones.size()) return;
    _zones.insert(_zones.begin() + index, zone);
}

// Fills the gap with null slots: with two zones, setting index 4 leaves 2 and 3 null. A zone
// already at the index is replaced, not deleted.
void Qor_NsaShow::setZone(unsigned index, Qor_NsaZone* zone) {
    if (index >= _zones.size()) _zones.resize(size_t(index) + 1, nullptr);
    _zones[index] = zone;
}

// Zones behind the removed one move down a position, so indexes taken earlier no longer match.
void Qor_NsaShow::removeZone(unsigned index) {
    if (index < _zones.size()) _zones.erase(_zones.begin() + index);
}

uint32_t Qor_NsaShow::getIndexOfZone(const Qor_NsaZone* zone) const {
    for (size_t i = 0; i < _zones.size(); ++i)
        if (_zones[i] == zone) return uint32_t(i);
    return 0xFFFFFFFFu;
}

// Puts the whole show into one new zone owned by the show. Scenes added later are not joined to it
// here, so call this once the scenes are in place.
bool Qor_NsaShow::addDefaultZone() {
    if (!_zones.empty()) {
        QOR_SET_ERROR(Qor_Error_UsageError,
                      "this method must be called only when there is no zone created");
        return false;
    }
    auto* zone = new Qor_NsaZone(this, true);
    addZone(zone);
    takeOwnerShip(zone);
    for (auto& [number, scene] : _scenes)
        if (scene) scene->setAffectedZone(zone);
    // The map is ordered, so its first key is the lowest scene number, and that scene becomes the
    // start.
    if (!_scenes.empty()) zone->setStartScene(static_cast<SceneIndex>(_scenes.begin()->first));
    return true;
}

Qor_NsaTca* Qor_NsaShow::getTca(unsigned index) const {
    return index < _rules.size() ? _rules[index] : nullptr;
}

void Qor_NsaShow::addTca(Qor_NsaTca* tca) { _rules.push_back(tca); }

Qor_NsaTca* Qor_NsaShow::addNewTca() {
    Qor_NsaTca* tca = Qor_NsaTcaSupport::get().newTca(this);
    if (tca) addTca(tca);
    return tca;
}

void Qor_NsaShow::removeTca(unsigned index) {
    if (index < _rules.size()) _rules.erase(_rules.begin() + index);
}

bool Qor_NsaShow::addPatchIoEntry(uint16_t startChannel, uint16_t startAddress,
                                  uint16_t channelCount, PatchIoType type, uint8_t universe,
                                  Qor_IoMode mode) {
    // 65536 entries take positions 0 to 65535, the full range of the uint16_t position the other
    // patch methods use.
    if (_patchIo.size() >= 65536) return false;
    _patchIo.emplace_back(startChannel, startAddress, channelCount, type, universe, mode);
    return true;
}

bool Qor_NsaShow::insertPatchIoEntry(uint16_t startChannel, uint16_t startAddress,
                                     uint16_t channelCount, PatchIoType type, uint8_t universe,
                                     Qor_IoMode mode, uint16_t position) {
    // The position must name an existing entry, so this cannot append: with three entries 0 to 2
    // are accepted and 3 is refused. An empty patch has to start with addPatchIoEntry.
    if (position >= _patchIo.size()) return false;
    _patchIo.insert(_patchIo.begin() + position,
                    PatchIoInfo(startChannel, startAddress, channelCount, type, universe, mode));
    return true;
}

void Qor_NsaShow::getPatchIoEntry(uint16_t& startChannel, uint16_t& startAddress,
                                  uint16_t& channelCount, PatchIoType& type, uint8_t& universe,
                                  Qor_IoMode& mode, uint16_t position) const {
    // Past the end the output arguments keep their old values and no error is set; compare with
    // getPatchIoEntryCount first.
    if (position >= _patchIo.size()) return;
    const PatchIoInfo& entry = _patchIo[position];
    startChannel = entry.startChannel;
    startAddress = entry.startAddress;
    channelCount = entry.channelCount;
    type = entry.ioType;
    universe = entry.ioUniverse;
    mode = entry.ioMode;
}

bool Qor_NsaShow::erasePatchIoEntry(uint16_t position) {
    if (position >= _patchIo.size()) return false;
    _patchIo.erase(_patchIo.begin() + position);
    return true;
}

bool Qor_NsaShow::clearPatchIoEntry() {
    _patchIo.clear();
    return true;
}

bool Qor_NsaShow::setPatchIo(const std::vector<PatchIoInfo>& entries) {
    _patchIo = entries;
    return true;
}

// This setter and the four below return the show so that calls can be chained.
Qor_NsaShow& Qor_NsaShow::setZonesMergeMode(ZonesMergeMode mode) {
    _zonesMergeMode = mode;
    return *this;
}
Qor_NsaShow& Qor_NsaShow::setRgbWMode(RgbWMode mode) {
    _rgbWMode = mode;
    return *this;
}
Qor_NsaShow& Qor_NsaShow::setUiPriority(uint8_t priority) {
    _uiPriority = priority;
    return *this;
}
Qor_NsaShow& Qor_NsaShow::setPortStayedRefreshTime(uint16_t time) {
    _portStayedRefreshTime = time;
    return *this;
}
Qor_NsaShow& Qor_NsaShow::setSimulateMissingTimeTrigger(bool value) {
    _simulateMissingTimeTrigger = value;
    return *this;
}

Qor_NsaShow* Qor_NsaShow::CreateEmptyShow(const Qor_NsaSpecification* specification) {
    // A null specification ends in the same error as a failed index creation, so specification is
    // known to be valid once this test is passed.
    std::unique_ptr<Qor_SceneIndex> index(specification ? specification->createSceneIndex()
                                                        : nullptr);
    if (!index) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "");
        return nullptr;
    }
    auto* show = new (std::nothrow) Qor_NsaShow(specification->getMaxChannelCount());
    if (!show) {
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
        return nullptr;
    }
    show->setZonesMergeMode(ZonesMerge_Ltp);
    auto* scene = new Qor_NsaScene(show, nullptr);
    // Ownership forms a chain: the show owns the scene and the scene owns its step. The caller
    // receives the show.
    show->takeOwnerShip(scene);
    auto* step = new Qor_NsaStep(show);
    scene->takeOwnerShip(step);
    step->setWaitTick(1);
    scene->addNsaStep(step);
    // The scene's number comes from the specification's index, not from a fixed 0.
    show->setScene(index->getIndex(), scene);
    return show;
}

// Builds the scenes from a table: one step each for six plain colours, six steps each for the last
// two. A null sceneIndex is allowed.
Qor_NsaShow* Qor_NsaShow::DemoShow8Scenes(Qor_SceneIndex* sceneIndex, unsigned channelsCount) {
    auto* show = new Qor_NsaShow(channelsCount);
    for (unsigned c = 0; c < channelsCount; ++c) {
        static const fyxChannelType types[] = {fyxChannelType_RED, fyxChannelType_GREEN,
                                               fyxChannelType_BLUE};
        // The colour pattern restarts at every block of 512 channels: 510 is red, 511 green, and
        // 512 is red again where a plain c % 3 would give blue.
        show->channelSetting(c).setFadeFlag(true).setDimmerFlag(true).setChannelType(
            types[(c % 512) % 3]);
    }
    show->setZonesMergeMode(ZonesMerge_Ltp);
    // Used only to set step values below and never added to the show, so it may end with this
    // function.
    const Qor_NsaZone all(show, true);
    struct StepSpec {
        uint32_t fade, wait;
        std::vector<fyxChannelType> types;
    };
    struct SceneSpec {
        const wchar_t* name;
        bool loopOnce;
        std::vector<StepSpec> steps;
    };
    const auto R = fyxChannelType_RED, G = fyxChannelType_GREEN, B = fyxChannelType_BLUE;
    // Walks red, red-green, green, green-blue, blue, blue-red. Chaser uses it with fade 0 and wait
    // 1000, so colours switch and hold; Rainbow swaps the two values, so colours blend without a
    // hold.
    auto cycle = [&](uint32_t fade, uint32_t wait) {
        return std::vector<StepSpec>{{fade, wait, {R}}, {fade, wait, {R, G}},
                                     {fade, wait, {G}}, {fade, wait, {G, B}},
                                     {fade, wait, {B}}, {fade, wait, {B, R}}};
    };
    const std::vector<SceneSpec> scenes = {
        {L"Red", true, {{1000, 1000, {R}}}},     {L"Green", true, {{1000, 1000, {G}}}},
        {L"Blue", true, {{1000, 1000, {B}}}},    {L"Yellow", false, {{1000, 1000, {R, G}}}},
        {L"Cyan", true, {{1000, 1000, {G, B}}}}, {L"Magenta", true, {{1000, 1000, {R, B}}}},
        {L"Chaser", false, cycle(0, 1000)},      {L"Rainbow", false, cycle(1000, 0)},
    };
    for (const SceneSpec& spec : scenes) {
        auto* scene = new Qor_NsaScene(show, nullptr);
        scene->setName(Qor_WString(spec.name));
        if (spec.loopOnce) scene->setLoopCount(1);
        for (const StepSpec& stepSpec : spec.steps) {
            auto* step = new Qor_NsaStep(show);
            step->setFadeTime(stepSpec.fade);
            step->setWaitTime(stepSpec.wait);
            for (fyxChannelType type : stepSpec.types)
                step->setValueToChannelOfType(type, 255, &all);
            scene->addNsaStep(step);
        }
        scene->setFadeTransition(true);
        // Without an index the current count is the next free number, as the scenes stored so far
        // fill 0 to count - 1.
        show->setScene(sceneIndex ? sceneIndex->getIndexAndNext() : show->getSceneCount(), scene);
    }
    return show;
}
