/*
 * Keeps the process-wide list of fixtures and, for each fixture, its patch, channel records,
 * controllers and groups, and hands the records to the DMX clock. A fixture joins the registry in
 * createFixture() and leaves it in deleteFixture() or deleteAll(). The registry mutex guards the
 * lists, m_mutex the patch fields and records, and m_partsMutex the channels, controllers and
 * groups. Sorting reads getIndex() under the registry mutex, so a thread that holds a fixture's
 * m_mutex must not go on to take the registry's. Atomic counters tell readers of index and patch
 * changes without a lock.
 */
#include "Tarnwick/Fixture.h"

#include <algorithm>
#include <unordered_set>

#include "Tarnwick/DMXTimer.h"
#include "Tarnwick/FixtureGroup.h"
#include "Tarnwick/GenericManager.h"

namespace Tarnwick {
namespace {

// Holds the fixtures twice, in index order and by library, and both must be changed together.
// Methods ending in Locked expect the caller to hold the mutex, which a thread cannot take a
// second time.
struct Registry {
    std::mutex mutex;
    std::vector<Fixture::Ref> orderedFixtures;
    IdentityMap<FYXLibraryRef, std::vector<Fixture::Ref>> associatedFixtureAndType;

    static bool before(const Fixture::Ref& a, const Fixture::Ref& b) {
        return a->getIndex() < b->getIndex();
    }
    void eraseUnusedLibrariesLocked() {
        IdentityMap<FYXLibraryRef, std::vector<Fixture::Ref>> kept;
        // Lists still in use are moved to a new map; the keys left behind give up their hold on
        // the library.
        for (auto& [library, list] : associatedFixtureAndType)
            if (!list.empty()) kept[library] = std::move(list);
        associatedFixtureAndType = std::move(kept);
    }
    void sortLocked() { std::stable_sort(orderedFixtures.begin(), orderedFixtures.end(), before); }
    // As push_back and sortLocked(), without sorting a list already in order. The order is
    // checked again only after an index changed elsewhere (or the list was cut), so a
    // project of thousands of fixtures is made without a pass over the list per fixture.
    void insertSortedLocked(const Fixture::Ref& fixture) {
        // Loaded before the order is checked, so an index that changes during the check leaves the
        // stored count behind and the next insert checks again.
        const uint64_t changes = indexChanges.load(std::memory_order_acquire);
        if (!knownSorted || changes != checkedChanges) {
            knownSorted = std::is_sorted(orderedFixtures.begin(), orderedFixtures.end(), before);
            checkedChanges = changes;
        }
        if (!knownSorted) {
            orderedFixtures.push_back(fixture);
            sortLocked();
            knownSorted = true;
            return;
        }
        // Goes after fixtures of equal index, as a push_back and stable sort would put it: among
        // indices 0, 1, 1, 3 a new 1 lands before the 3.
        const auto at =
            std::upper_bound(orderedFixtures.begin(), orderedFixtures.end(), fixture, before);
        orderedFixtures.insert(at, fixture);
    }

    // Whether the list was in index order when last checked, and the count of index
    // changes made elsewhere at that check.
    bool knownSorted = false;
    uint64_t checkedChanges = 0;
    static inline std::atomic<uint64_t> indexChanges{0};
};

// Rises with a patch change of any fixture, so a reader can compare one number before looking at
// the fixtures one by one.
std::atomic<uint64_t> patchGenerationCounter{1};
std::atomic<uint64_t> patchStampSource{0};

// Never handed out twice, so a fixture made where a deleted one lay has a stamp of its own.
uint64_t newPatchStamp() { return patchStampSource.fetch_add(1, std::memory_order_relaxed) + 1; }

Registry& registry() {
    static auto* fixtures = new Registry();  // never freed
    return *fixtures;
}

// The slot of a fixture's channel; an address so large that the sum overflows gives a slot
// past every universe, which the clock drops like any other.
int64_t slotOf(int64_t address, int64_t channel) {
    int64_t slot = 0;
    // Address 10 and channel 3 give slot 13. The builtin is used because plain signed overflow is
    // undefined.
    return __builtin_add_overflow(address, channel, &slot) ? INT64_MAX : slot;
}

// Sorts its own copy, so the registry need not be locked meanwhile. The sort is stable: fixtures
// sharing an address keep the order they came in.
std::vector<Fixture::Ref> sortedByAddress(std::vector<Fixture::Ref> fixtures) {
    std::stable_sort(fixtures.begin(), fixtures.end(),
                     [](const Fixture::Ref& a, const Fixture::Ref& b) {
                         return a->getAddress() < b->getAddress();
                     });
    return fixtures;
}

}  // namespace

Fixture::Fixture(std::string name, FYXLibraryRef fyxLibrary, int64_t fyxMode, int64_t universe,
                 int64_t address)
    : m_name(std::move(name)),
      m_address(address),
      m_fyxMode(fyxMode),
      m_universe(universe),
      m_fyxLibrary(std::move(fyxLibrary)) {
    if (m_fyxLibrary) {
        m_brandName = m_fyxLibrary->getBrand();
        m_modeleName = m_fyxLibrary->getModele();
    }
    resetRecords(fyxMode);
    patchChanged();
}

Fixture::Ref Fixture::make(std::string name, const FYXLibraryRef& fyxLibrary, int64_t fyxMode,
                           int64_t universe, int64_t address) {
    // A null library is replaced by an empty one, because resetRecords() and countChannel() use
    // m_fyxLibrary without testing it.
    return Ref(new Fixture(std::move(name),
                           fyxLibrary ? fyxLibrary : std::make_shared<FYXLibrary>(), fyxMode,
                           universe, address));
}

// Makes one placeholder per channel of the mode; the -1 marks a record as never set, which
// rebaseRecords() respects. The caller holds m_mutex, except in the constructor, where no other
// thread knows the object yet.
void Fixture::resetRecords(int64_t mode) {
    int64_t count = m_fyxLibrary->countChannel(mode);
    m_DMXDatas.clear();
    m_DMXDatas.reserve(size_t(std::max<int64_t>(count, 0)));
    for (int64_t i = 0; i < count; ++i)
        m_DMXDatas.push_back(std::make_shared<DMXTriplet>(0, -1, 0));
}

Fixture::Ref Fixture::createFixture(const std::string& name, const FYXLibraryRef& fyxLibrary,
                                    int64_t fyxMode, int64_t universe, int64_t address,
                                    bool patched) {
    // Tested before anything is made, so a refused mode leaves no trace in the registry.
    if (!fyxLibrary || !fyxLibrary->isModeIsCorrect(fyxMode))
        throw FYXLibraryException(FYXLibraryException::sdk_EXCEPTION__FIXTURE__MODE_NOT_IN_RANGE);
    auto fixture = make(name, fyxLibrary, fyxMode, universe, address);
    fixture->m_patched = patched;
    {
        auto& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        // The count serves as the index, which may already be taken after a deletion: with 0
        // removed from 0, 1, 2 the next fixture is also given 2. The sorted insert puts it behind
        // the older one.
        fixture->m_index = static_cast<int64_t>(r.orderedFixtures.size());
        r.insertSortedLocked(fixture);
        r.associatedFixtureAndType[fyxLibrary].push_back(fixture);
    }
    // Runs after the registry lock is released, so the fixture can already be found in the lists
    // while its parts are still being built.
    fixture->parseFYX();
    return fixture;
}

Fixture::Ref Fixture::createFixture(const FYXLibraryRef& fyxLibrary) {
    // Neither the mode is tested nor parseFYX() called here, unlike in the other overload; name,
    // mode, universe and address start empty or 0.
    auto fixture = make("", fyxLibrary, 0, 0, 0);
    auto& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    fixture->m_index = static_cast<int64_t>(r.orderedFixtures.size());
    r.orderedFixtures.push_back(fixture);
    r.knownSorted = false;  // appended whatever the order
    // Keyed by the fixture's own library and not by the argument, which may be null when make()
    // has put an empty one in its place.
    r.associatedFixtureAndType[fixture->m_fyxLibrary].push_back(fixture);
    return fixture;
}

void Fixture::deleteFixture() {
    // Keeps the object alive to the end of the method, since the lists cleared below may hold the
    // last other references.
    auto self = shared_from_this();
    {
        auto& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        if (auto* list = r.associatedFixtureAndType.find(m_fyxLibrary)) {
            removeAll(*list, self);
            // The key holds the library: one a view made for a missing type is new each time.
            if (list->empty()) r.associatedFixtureAndType.erase(m_fyxLibrary);
        }
        removeAll(r.orderedFixtures, self);
        r.sortLocked();
        r.knownSorted = false;  // checked again at the next insert
    }
    // Called with the registry lock released, so that code reached from here can ask for the
    // fixture lists without a deadlock.
    GenericManager::removeAllControllersForFixture(self);
    // getGroupList() returns a copy, so a group may call removeGroup() on this fixture while the
    // loop runs.
    for (const auto& group : getGroupList()) group->removeFixture(self);
}

void Fixture::deleteAll() {
    std::vector<Ref> fixtures;
    {
        auto& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        fixtures = r.orderedFixtures;
        // One pass over each library's list, not one per fixture.
        std::unordered_set<const Fixture*> gone;
        gone.reserve(fixtures.size());
        // Plain pointers are enough to compare by, because the copy in fixtures keeps the objects
        // alive.
        for (const auto& fixture : fixtures) gone.insert(fixture.get());
        for (auto& [library, list] : r.associatedFixtureAndType)
            std::erase_if(list, [&](const Ref& f) { return gone.count(f.get()) != 0; });
        r.eraseUnusedLibrariesLocked();
    }
    // Controllers and groups go first, without the registry lock; the ordered list is emptied last
    // under a new one.
    GenericManager::removeAllControllersForFixtures(fixtures);
    FixtureGroup::deleteAll();
    auto& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.orderedFixtures.clear();
}

void Fixture::swapFixture(size_t first, size_t second) {
    auto& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto& list = r.orderedFixtures;
    if (first >= list.size() || second >= list.size() || first == second) return;
    // The indices change hands along with the places, so the list stays in index order: if places
    // 0 and 2 carry indices 5 and 9, the fixture that moves to place 0 takes 5.
    int64_t a = list[first]->getIndex(), b = list[second]->getIndex();
    list[first]->setIndex(b);
    list[second]->setIndex(a);
    std::swap(list[first], list[second]);
}

void Fixture::reorderFixture(size_t from, size_t to) {
    {
        auto& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        // The lock covers this range test alone and has to end here, because swapFixture() takes
        // the same mutex. That method tests its positions again, so a list that shrinks in between
        // does no harm.
        if (from >= r.orderedFixtures.size() || to >= r.orderedFixtures.size()) return;
    }
    if (to < from) {
        // Moves by swapping neighbours, so those in between shift by one place: moving 3 to 1
        // turns A B C D into A D B C.
        for (size_t a = from; a > to; --a) swapFixture(a, a - 1);
    } else {
        for (size_t a = from; a < to; ++a) swapFixture(a, a + 1);
    }
}

void Fixture::indexChanged() { Registry::indexChanges.fetch_add(1, std::memory_order_acq_rel); }

// Needed after setIndex(), which changes the number but leaves the fixture where it is in the
// list.
void Fixture::sortRegistryByIndex() {
    auto& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.sortLocked();
}

std::vector<Fixture::Ref> Fixture::getFixtures() {
    auto& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Returns a copy, so callers can loop over it without the lock and while fixtures come and go.
    return r.orderedFixtures;
}

std::vector<Fixture::Ref> Fixture::getFixtureOrderedByAddress() {
    return sortedByAddress(getFixtures());
}

std::vector<Fixture::Ref> Fixture::getFixtureOrderedByAddress(int64_t universe) {
    std::vector<Ref> kept;
    for (const auto& fixture : getFixtures())
        if (fixture->getUniverse() == universe) kept.push_back(fixture);
    return sortedByAddress(std::move(kept));
}

std::vector<Fixture::Ref> Fixture::getFixturesOfLibrary(const FYXLibraryRef& fyxLibrary) {
    auto& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // find() adds nothing, so asking for an unknown library does not leave an empty list in the
    // map.
    const auto* list = r.associatedFixtureAndType.find(fyxLibrary);
    return list ? *list : std::vector<Ref>{};
}

#define TARNWICK_LOCKED_GET(TYPE, NAME, FIELD)     \
    TYPE Fixture::NAME() const {                   \
        std::lock_guard<std::mutex> lock(m_mutex); \
        return FIELD;                              \
    }
// Assigns under the lock without calling patchChanged(). Setters of fields found in PatchFields
// are written out below, because they have to announce the change.
#define TARNWICK_LOCKED_SET(TYPE, NAME, FIELD)     \
    void Fixture::NAME(TYPE value) {               \
        std::lock_guard<std::mutex> lock(m_mutex); \
        FIELD = value;                             \
    }
TARNWICK_LOCKED_GET(int64_t, getIndex, m_index)
void Fixture::setIndex(int64_t index) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_index = index;
    }
    // Raised after the index is stored, so an insert that sees the new count also sees the new
    // index.
    indexChanged();
}
TARNWICK_LOCKED_GET(std::string, getName, m_name)
TARNWICK_LOCKED_GET(int64_t, getAddress, m_address)
TARNWICK_LOCKED_GET(int64_t, getUniverse, m_universe)
TARNWICK_LOCKED_GET(bool, getPatched, m_patched)
TARNWICK_LOCKED_GET(int64_t, getFyxMode, m_fyxMode)
TARNWICK_LOCKED_GET(std::string, getBrand, m_brandName)
TARNWICK_LOCKED_SET(const std::string&, setBrand, m_brandName)
TARNWICK_LOCKED_GET(std::string, getModele, m_modeleName)
TARNWICK_LOCKED_GET(bool, getFixtureHasDimmerController, m_fixtureHasDimmerController)
#undef TARNWICK_LOCKED_GET
#undef TARNWICK_LOCKED_SET

void Fixture::setName(const std::string& name) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_name = name;
    }
    // Comes after the name is stored, so a reader alerted by the new stamp does not fetch the old
    // name.
    patchChanged();
}

void Fixture::setPatched(bool patched) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_patched = patched;
    }
    patchChanged();
}

void Fixture::patchChanged() {
    // The fixture's stamp first: a reader that saw the new generation also sees it.
    m_patchStamp.store(newPatchStamp(), std::memory_order_release);
    patchGenerationCounter.fetch_add(1, std::memory_order_acq_rel);
}

uint64_t Fixture::patchGeneration() {
    return patchGenerationCounter.load(std::memory_order_acquire);
}

void Fixture::rebaseRecords() {
    for (size_t i = 0; i < m_DMXDatas.size(); ++i) {
        auto& record = *m_DMXDatas[i];
        if (record.getValue2() < 0) continue;  // never set: stays a placeholder
        record.setValue1(m_universe);
        // With address 101, channel 2 moves to slot 103. The caller holds m_mutex, so no sender
        // sees half of the records moved.
        record.setValue2(slotOf(m_address, static_cast<int64_t>(i)));
    }
}

void Fixture::setAddress(int64_t address) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_address = address;
        // The records get their new slots but are not sent from here; the next setDatas(),
        // setChannelValues() or notifyDataSetChanged() hands them to the clock.
        rebaseRecords();
    }
    patchChanged();
}

void Fixture::setUniverse(int64_t universe) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_universe = universe;
        rebaseRecords();
    }
    patchChanged();
}

int64_t Fixture::countChannel() const { return m_fyxLibrary->countChannel(getFyxMode()); }

Fixture::PatchFields Fixture::getPatchFields() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Read under one lock, so the five values belong together; separate getters could mix an old
    // universe with a new address.
    return {m_name, m_universe, m_address, m_fyxMode, m_patched};
}

std::vector<Channel::Ref> Fixture::getListChannel() const {
    std::lock_guard<std::mutex> lock(m_partsMutex);
    return m_listChannel;
}

std::vector<Channel::Ref> Fixture::getGoboChannelList() const {
    std::lock_guard<std::mutex> lock(m_partsMutex);
    return m_goboChannelList;
}

std::vector<std::shared_ptr<FixtureGroup>> Fixture::getGroupList() const {
    std::lock_guard<std::mutex> lock(m_partsMutex);
    std::vector<std::shared_ptr<FixtureGroup>> groups;
    // Groups are held weakly, so a fixture does not keep a group alive. Expired entries are passed
    // over here and cleared away by the next removeGroup().
    for (const auto& weak : m_listGroup)
        if (auto group = weak.lock()) groups.push_back(std::move(group));
    return groups;
}

void Fixture::addGroup(const std::shared_ptr<FixtureGroup>& group) {
    std::lock_guard<std::mutex> lock(m_partsMutex);
    // Duplicates are not filtered: a group added twice is listed twice, and one removeGroup()
    // takes out both entries.
    m_listGroup.push_back(group);
}

void Fixture::removeGroup(const std::shared_ptr<FixtureGroup>& group) {
    std::lock_guard<std::mutex> lock(m_partsMutex);
    std::erase_if(m_listGroup, [&](const std::weak_ptr<FixtureGroup>& weak) {
        auto held = weak.lock();
        return !held || held == group;
    });
}

std::vector<ControllerType::Ref> Fixture::getListTypeController() const {
    std::lock_guard<std::mutex> lock(m_partsMutex);
    std::vector<ControllerType::Ref> types;
    for (const auto& [type, list] : m_listControllerByType) types.push_back(type);
    return types;
}

Fixture::ControllerList Fixture::getControllers() const {
    std::lock_guard<std::mutex> lock(m_partsMutex);
    // Room made once: a first frame asks it of every fixture, whose lists grew it each time.
    size_t count = 0;
    for (const auto& [type, list] : m_listControllerByType) count += list.size();
    ControllerList all;
    all.reserve(count);
    for (const auto& [type, list] : m_listControllerByType)
        all.insert(all.end(), list.begin(), list.end());
    return all;
}

Fixture::ControllerList Fixture::getManagedControllers() const {
    // getControllers() takes m_partsMutex itself, so it has to finish before the lock below. A
    // controller change between the two can show in one part of the result and not in the other.
    ControllerList all = getControllers();
    std::lock_guard<std::mutex> lock(m_partsMutex);
    all.insert(all.end(), m_unlistedControllers.begin(), m_unlistedControllers.end());
    return all;
}

Fixture::ControllerList Fixture::controllersOfType(const ControllerType::Ref& type) const {
    std::lock_guard<std::mutex> lock(m_partsMutex);
    // An unknown type gives an empty list, and the lookup adds no entry for it.
    const auto* list = m_listControllerByType.find(type);
    return list ? *list : ControllerList{};
}

GenericController::Ref Fixture::getControllerByType(const ControllerType::Ref& type) const {
    std::lock_guard<std::mutex> lock(m_partsMutex);
    const auto* found = m_controllerByType.find(type);
    return found ? *found : nullptr;
}

// Value 2 of an incoming triplet is the channel within this fixture and value 3 its level; value 1
// is not read, as the universe comes from the fixture. Null triplets are skipped. Afterwards the
// full set of records goes to the clock, not just the changed ones.
void Fixture::setDatas(const std::vector<DMXTripletRef>& datas) {
    if (DMXTimer::isNotifying()) {
        // From inside a clock listener: the clock refuses it with its log
        // line, and this fixture's lock is held further up.
        DMXTimer::updateDatas(datas);
        return;
    }
    // Held while the clock takes the records, so that two senders of one
    // fixture reach the clock in the order their changes were made.
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& triplet : datas)
        if (triplet) setRecordLocked(triplet->getValue2(), triplet->getValue3());
    DMXTimer::updateDatas(m_DMXDatas);
}

void Fixture::setChannelValues(const std::vector<std::pair<int64_t, int64_t>>& values) {
    if (DMXTimer::isNotifying()) {
        // The pairs are wrapped as triplets for setDatas(), which takes its own notifying branch,
        // so m_mutex is not touched on this path.
        std::vector<DMXTripletRef> datas;
        for (const auto& [channel, value] : values)
            datas.push_back(std::make_shared<DMXTriplet>(0, channel, value));
        setDatas(datas);
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& [channel, value] : values) setRecordLocked(channel, value);
    DMXTimer::updateDatas(m_DMXDatas);
}

// Writes one level and, by filling in universe and slot, turns a placeholder into a live record.
// The caller holds m_mutex. With 8 records, channels 0 to 7 are accepted and others are dropped
// without a message.
void Fixture::setRecordLocked(int64_t channel, int64_t value) {
    if (channel < 0 || channel >= static_cast<int64_t>(m_DMXDatas.size())) return;
    auto& record = *m_DMXDatas[static_cast<size_t>(channel)];
    record.setValue1(m_universe);
    record.setValue2(slotOf(m_address, channel));
    record.setValue3(value);
}

// An empty change list still sends the records again, for instance after a new address has moved
// them.
void Fixture::notifyDataSetChanged() { setDatas({}); }

std::vector<DMXTriplet> Fixture::getDMXDatas() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<DMXTriplet> copy;
    // The records themselves are copied, not their pointers, so later changes do not reach the
    // caller's list.
    for (const auto& record : m_DMXDatas) copy.push_back(*record);
    return copy;
}

void Fixture::setFyxMode(int64_t mode) {
    // Tested first, so a refused mode throws with the fixture unchanged.
    if (!m_fyxLibrary->isModeIsCorrect(mode))
        throw FYXLibraryException(FYXLibraryException::sdk_EXCEPTION__FIXTURE__MODE_NOT_IN_RANGE);
    // Done before the lists below are cleared, while the fixture can still name its controllers.
    GenericManager::removeAllControllersForFixture(shared_from_this());
    {
        std::lock_guard<std::mutex> lock(m_partsMutex);
        m_listControllerByType.clear();
        m_controllerByType.clear();
        m_unlistedControllers.clear();
        m_listChannel.clear();
        m_goboChannelList.clear();
    }
    // Announced here, when the old parts are gone, and again at the end, when the new ones are in
    // place; a reader that refreshed in between is thus told to do so once more.
    patchChanged();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Mode and records change under one lock, so a sender cannot pair the new mode with
        // records counted for the old one. Levels set earlier are lost.
        m_fyxMode = mode;
        m_fixtureHasDimmerController = false;
        resetRecords(mode);
    }
    // Runs without m_mutex held. A library error is not passed on to the caller, and the new mode
    // stays in force.
    try {
        parseFYX();
    } catch (const FYXLibraryException&) {
    }
    patchChanged();
}

}  // namespace Tarnwick
