// The project manager's fixtures, channels and groups.
#include <algorithm>
#include <iostream>
#include <unordered_set>

#include "Store/ChannelKinds.h"
#include "Store/FixtureCells.h"
#include "Store/FixturePatchAddress.h"
#include "Store/ProjectManager.h"
#include "Store/SortedQueries.h"

namespace Plendra {
namespace {

// Makes fixtures and groups for the open project, finds patch slots for new fixtures and answers
// questions about those already in the current areas. Creating a fixture fills fixtureChannels
// from the channel types, hands those channels to a new store row, and then looks for a free block
// of slots. The slot search starts at patchStartAddress, which each successful placement moves on,
// so fixtures added in a row are placed one after another. The queries and the table of taken
// slots read currentAreas, so that list has to be current before a fixture is placed.
constexpr int64_t kUniverseSlots = 512;
constexpr int64_t kUniverses = 2;
// The channels a stand-alone show holds.
constexpr int64_t kMostShowChannels = 65535;

// Slots one fixture takes: its channels times its played cells, so 3 channels over 10 played cells
// give 30. The channel count is widened to 64 bits first, which keeps a large grid from
// overflowing the product.
int64_t footprintOf(const TessaroFixture& f) {
    return int64_t(f.channel().size()) * playedCells(f);
}

// The number is the channel's place in its fixture, counted from 1 by the callers.
Channel* makeChannelOfType(ObjectContext& context, CHANNEL_TYPE type, int16_t number) {
    switch (type) {
        case CHANNEL_TYPE::GREEN:
            return GreenChannel::make(context, number);
        case CHANNEL_TYPE::BLUE:
            return BlueChannel::make(context, number);
        case CHANNEL_TYPE::DIMMER:
            return DimmerChannel::make(context, number);
        case CHANNEL_TYPE::OTHER:
            return OtherChannel::make(context, number);
        case CHANNEL_TYPE::COLD_WHITE:
            return ColdWhiteChannel::make(context, number);
        case CHANNEL_TYPE::WARM_WHITE:
            return WarmWhiteChannel::make(context, number);
        case CHANNEL_TYPE::WHITE:
            return WhiteChannel::make(context, number);
        case CHANNEL_TYPE::AMBER:
            return AmberChannel::make(context, number);
        case CHANNEL_TYPE::COLOR_TEMPERATURE:
            return ColorTemperatureChannel::make(context, number);
        default:  // RED, RGB and MULTI_CHANNEL
            return RedChannel::make(context, number);
    }
}

}  // namespace

std::string fixtureTypeDisplayString(const std::vector<CHANNEL_TYPE>& channels) {
    // Indexed by the enumerator's value, so the order and length must follow CHANNEL_TYPE; a new
    // case there needs its letters here.
    static const char* const letters[] = {"R",  "G", "B", "D",  "O",   "Cw",
                                          "Ww", "W", "A", "Ct", "RGB", "MC"};
    std::string text;
    // No separator is put between the letters, so RED, GREEN, BLUE and the single type RGB both
    // give "RGB".
    for (auto c : channels) text += letters[static_cast<int>(c)];
    return text;
}

void ProjectManager::makeRGBChannels() {
    // Clears first, so channels of an abandoned choice leave the store before the list is
    // overwritten.
    clearFixtureChannels();
    fixtureChannels = {RedChannel::make(context(), 1), GreenChannel::make(context(), 2),
                       BlueChannel::make(context(), 3)};
}

void ProjectManager::clearFixtureChannels() {
    // Each list is made of new channels; one that went to no fixture would be stored alone.
    for (auto* c : fixtureChannels)
        if (c && !c->fixture()) context().deleteObject(c);
    // Channels that have a fixture stay in the store; just the pointers to them are dropped here.
    fixtureChannels.clear();
}

void ProjectManager::addChannel(CHANNEL_TYPE type) {
    // Channel numbers are 16-bit and start at 1: with 32766 in the list the next gets 32767, the
    // last that fits. Further types are ignored without a report.
    if (fixtureChannels.size() >= 32767) return;
    fixtureChannels.push_back(
        makeChannelOfType(context(), type, static_cast<int16_t>(fixtureChannels.size() + 1)));
}

bool ProjectManager::createFixture(const std::vector<CHANNEL_TYPE>& channelTypes,
                                   AddFixtureType kind, int64_t rows, int64_t columns,
                                   bool patching, int64_t channelCount, int64_t lastIndex,
                                   int64_t index, bool flag) {
    // Whatever an earlier call left in the list is dropped, so the new fixture gets exactly the
    // channels of channelTypes, numbered from 1.
    clearFixtureChannels();
    for (auto type : channelTypes) addChannel(type);
    auto* fixture = context().insert<TessaroFixture>();
    // MONO and COLOUR share shape 1; the other kinds are their enum value plus one, so MATRIX is
    // 3, STRIP 4 and CUSTOM 5. The stored number depends on the order of AddFixtureType.
    fixture->setShape(kind == AddFixtureType::MONO || kind == AddFixtureType::COLOUR
                          ? 1
                          : static_cast<int16_t>(static_cast<int>(kind) + 1));
    // This text is also what isFixtureTypeUsed compares, so changing how it is built would stop
    // stored fixtures from matching.
    std::string type = fixtureTypeDisplayString(channelTypes);
    fixture->setType(type);
    // Clamped before narrowing, so 40000 is stored as 32767 rather than wrapping to a negative
    // count.
    fixture->setColumns(static_cast<int16_t>(std::clamp<int64_t>(columns, -32768, 32767)));
    fixture->setRows(static_cast<int16_t>(std::clamp<int64_t>(rows, -32768, 32767)));
    fixture->setPatching(patching);
    fixture->setSize(2);
    // Only a type that is exactly one dimmer or one colour temperature channel gets a word for a
    // name; "DD" stays "DD".
    fixture->setName(type == "D"    ? std::string("Dimmer")
                     : type == "Ct" ? std::string("Temperature")
                                    : type);
    fixture->setArrangement(1);
    fixture->setRotationDegrees(0);
    fixture->setAddress(0);
    // From here the channels belong to the fixture, which is what clearFixtureChannels checks
    // before it deletes one.
    for (auto* c : fixtureChannels) fixture->addChannelObject(c);
    assignPatchAddress(channelCount, rows, columns, *fixture);
    auto* views = m_fixtureViewMaker.get();
    // A fixture the canvas cannot draw (its library not loaded) is not kept: it would be in no
    // area, never shown nor written.
    if (views && !views->createFixtureViews(fixture, lastIndex, index, flag)) {
        context().deleteObject(fixture);
        // The list is emptied without looking at the channels, because their fixture has just been
        // deleted.
        fixtureChannels.clear();
        saveContext();
        return false;
    }
    saveContext();
    // Looked up again: the save may have told the canvas to go.
    if ((views = m_fixtureViewMaker.get())) views->showFixtureProperties();
    return true;
}

// Every slot of every patched fixture of the current areas but `except`.
std::vector<bool> ProjectManager::takenPatchSlots(const TessaroFixture* except) const {
    std::vector<bool> taken(size_t(kUniverseSlots * kUniverses), false);
    for (auto* f : allFixturesOfCurrentAreas()) {
        // A fixture that is not patched holds no slots, and the one being placed must not block
        // itself.
        if (f == except || !f->patching()) continue;
        const int64_t start = absolutePatchAddress(*f);
        int64_t end = start + footprintOf(*f);
        // Clipped to the table at both ends, so a block starting below 0 or running past slot 1023
        // cannot index outside it.
        for (int64_t a = std::max<int64_t>(start, 0); a < end && a < kUniverseSlots * kUniverses;
             ++a)
            taken[size_t(a)] = true;
    }
    return taken;
}

namespace {

// The first start at or after `from` of a free block of `footprint` slots inside one
// universe; -1 when there is none.
int64_t firstFreePatchStart(const std::vector<bool>& taken, int64_t from, int64_t footprint) {
    // A start below 0 counts as 0, and a footprint of 0 or less ends the loop at once with -1. The
    // search does not wrap round to slots before `from`.
    for (int64_t start = std::max<int64_t>(from, 0);
         footprint > 0 && start + footprint <= kUniverseSlots * kUniverses; ++start) {
        // Skips starts whose block would straddle two universes. With a footprint of 30 from slot
        // 500, the block would end at 529 in the second universe, so the search moves on to 512. A
        // footprint above 512 straddles from each start and gives -1.
        if (start / kUniverseSlots != (start + footprint - 1) / kUniverseSlots) continue;
        if (std::none_of(taken.begin() + start, taken.begin() + start + footprint,
                         [](bool t) { return t; }))
            return start;
    }
    return -1;
}

}  // namespace

// Rehearses the placements on its own table, so neither the store nor patchStartAddress changes.
// With all slots free, a start of 0 and a footprint of 200, blocks go to 0, 200, 512 and 712; a
// fifth would need 912 to 1111, so a count of 4 fits and 5 does not.
bool ProjectManager::patchBlockFits(int64_t start, int64_t footprint, int64_t count) const {
    if (footprint <= 0) return true;
    auto taken = takenPatchSlots(nullptr);
    for (int64_t i = 0; i < count; ++i) {
        const int64_t address = firstFreePatchStart(taken, start, footprint);
        if (address < 0) return false;
        std::fill(taken.begin() + address, taken.begin() + address + footprint, true);
        // The next search begins after this block, as it does after assignPatchAddress; gaps left
        // behind, such as 400 to 511 in that example, are not used.
        start = address + footprint;
    }
    return true;
}

// The free-slot table is made for the new block itself: every slot of every
// fixture of the current areas is taken, and the block must fit whole in one
// universe. Addresses are absolute slots 0 to 1023; universe 1 or 2.
void ProjectManager::assignPatchAddress(int64_t channelCount, int64_t rows, int64_t columns,
                                        TessaroFixture& fixture) {
    int64_t footprint = channelCount * rows * columns;
    int64_t address = firstFreePatchStart(takenPatchSlots(&fixture), patchStartAddress, footprint);
    // Slots 0 to 511 give universe 1 and 512 to 1023 give universe 2. When no block is free the
    // fixture is stored with address -1 in universe 1.
    int64_t universe = address < 0 ? 1 : address / kUniverseSlots + 1;
    std::cout << "here at address: " << address << " " << universe << std::endl;
    fixture.setAddress(static_cast<int16_t>(address));
    fixture.setUniverse(static_cast<int16_t>(universe));
    // Moved only on success, so a fixture that found no place leaves the starting point for the
    // next, perhaps smaller, one.
    if (address >= 0) patchStartAddress = address + footprint;
}

std::vector<TessaroFixture*> ProjectManager::adoptFixturesWithoutArea() {
    std::vector<TessaroFixture*> adopted;
    // With no area to adopt into, or when the fetch fails, nothing changes and the empty result
    // says so.
    if (currentAreas.empty()) return adopted;
    const auto all = context().fetchAll<TessaroFixture>();
    if (!all) return adopted;
    for (auto* f : *all)
        if (!f->area()) {
            currentAreas.front()->addFixturesObject(f);
            adopted.push_back(f);
        }
    // One save covers all the moves, and none is made when there was nothing to adopt.
    if (!adopted.empty()) saveContext();
    return adopted;
}

std::vector<TessaroFixture*> ProjectManager::allFixturesOfCurrentAreas() const {
    std::vector<TessaroFixture*> all;
    for (auto* a : currentAreas) {
        auto fixtures = a->fixtures();
        all.insert(all.end(), fixtures.begin(), fixtures.end());
    }
    return all;
}

// Unlike takenPatchSlots this also lists fixtures that are not patched, and overlapping fixtures
// make an address appear more than once.
std::vector<int64_t> ProjectManager::usedAddresses(size_t areaIndex) const {
    std::vector<int64_t> used;
    if (areaIndex >= currentAreas.size()) return used;
    // A stored grid may reach billions of channels: none past those a show holds is named.
    for (auto* f : currentAreas[areaIndex]->fixtures()) {
        const int64_t start = absolutePatchAddress(*f);
        const int64_t end = std::min(start + footprintOf(*f), kMostShowChannels);
        for (int64_t a = start; a < end; ++a) used.push_back(a);
    }
    return used;
}

// One entry for each channel of each fixture, in area order; equal types are not merged.
std::vector<Channel*> ProjectManager::channelTypesInCurrentAreas() const {
    std::vector<Channel*> channels;
    for (auto* f : allFixturesOfCurrentAreas()) {
        auto list = f->channel();
        channels.insert(channels.end(), list.begin(), list.end());
    }
    return channels;
}

// Removes the fixture's cell positions from layers, either everywhere or everywhere but the first
// area. The caller has to save.
void ProjectManager::deleteFixtureCells(TessaroFixture& fixture, bool allAreas) {
    TessaroArea* first = currentAreas.empty() ? nullptr : currentAreas.front();
    // The current layer's list loses them in one pass: one a cell made a matrix's quadratic.
    std::unordered_set<const TessaroFixturePosition*> gone;
    for (auto* p : fixture.fixturePosition()) {
        auto* layer = p->layer();
        // Only cells of a layer in the first area are spared. A cell without a layer, or whose
        // layer has no area, is deleted in both modes.
        if (!allAreas && layer && layer->area() && layer->area() == first) continue;
        context().deleteObject(p);
        gone.insert(p);
    }
    // Deleted positions must not stay in the shared list, where later code would follow their
    // pointers.
    if (!gone.empty())
        std::erase_if(currentFixturePositions,
                      [&](const TessaroFixturePosition* p) { return gone.contains(p); });
}

bool ProjectManager::selectedFixturesUsedInLayers(
    const std::vector<TessaroFixture*>& selected) const {
    // With no current areas `first` is null, and then a layer of any kind counts as a use.
    TessaroArea* first = currentAreas.empty() ? nullptr : currentAreas.front();
    for (auto* f : selected) {
        if (!f) continue;
        for (auto* l : f->layer())
            if (!l->area() || l->area() != first) return true;
    }
    return false;
}

// Looks through the projects' areas first and fetches from the store only when nothing matched
// there. If that fetch fails, fixtures without an area are not counted.
bool ProjectManager::isFixtureTypeUsed(const std::string& type) {
    for (auto* p : tessaroProjects)
        for (auto* a : p->areas())
            for (auto* f : a->fixtures())
                if (f->type() == type) return true;
    // One in no area is adopted by the next project opened, and drawn from its type's file.
    if (const auto all = context().fetchAll<TessaroFixture>())
        for (auto* f : *all)
            if (!f->area() && f->type() == type) return true;
    return false;
}

// The end of the patch: the largest address + footprint of universe 2, or of
// universe 1 when universe 2 is empty; 0 without fixtures there.
int64_t ProjectManager::endOfPatchedAddresses() const {
    int64_t end[2] = {0, 0};
    // Kept apart from the ends, so "no fixture here" is not confused with an end of 0. With
    // universe 1 ending at 30 and a 10-slot fixture at absolute slot 512, the answer is 522.
    bool any[2] = {false, false};
    for (auto* f : allFixturesOfCurrentAreas()) {
        int u = f->universe();
        if (u != 1 && u != 2) continue;
        end[u - 1] = std::max(any[u - 1] ? end[u - 1] : INT64_MIN,
                              absolutePatchAddress(*f) + footprintOf(*f));
        any[u - 1] = true;
    }
    return any[1] ? end[1] : end[0];
}

// Groups.

bool ProjectManager::createGroupFromSelection(const std::vector<TessaroFixture*>& selectedInOrder,
                                              const std::string& name) {
    // Positions in a group are 16-bit numbers from 1, so a selection of more than 32767 is refused
    // before anything is inserted.
    if (selectedInOrder.empty() || selectedInOrder.size() > 32767) return false;
    auto* group = context().insert<TessaroGroup>();
    group->setName(name);
    // Dated before the group joins the area, so the comparison covers only the groups already
    // there and the new one is listed last.
    group->setDateCreated(currentArea ? creationDateAfter(currentArea->areaGroups()) : now());
    int16_t number = 1;
    for (auto* f : selectedInOrder) {
        auto* position = context().insert<TessaroGroupPosition>();
        position->setGroup(group);
        position->setPosition(number++);
        position->setFixture(f);
    }
    if (currentArea) currentArea->addAreaGroupsObject(group);
    saveContext();
    return true;
}

std::vector<TessaroGroup*> ProjectManager::groupsOfCurrentArea() const {
    return currentArea ? groupsInOrder(*currentArea) : std::vector<TessaroGroup*>{};
}

std::vector<std::string> ProjectManager::groupNamesOfCurrentArea() const {
    std::vector<std::string> names;
    for (auto* g : groupsOfCurrentArea()) names.push_back(g->name().value_or(""));
    return names;
}

// The match is exact, including case, and looks only at the current area; a group without a name
// matches nothing.
bool ProjectManager::groupNameExists(const std::string& name) const {
    for (auto* g : groupsOfCurrentArea())
        if (g->name() == name) return true;
    return false;
}

}  // namespace Plendra
