/*
 * Keeps the channel grid in step with the fixtures being patched. The public vectors hold the
 * free, held and selected channels, and marksChanged copies them into bitsets that cellState
 * reads, so a changed vector shows only after that call. A tap writes addresses straight into the
 * stored fixtures, one after another, and then recomputes the availability. Nothing reaches the
 * library fixtures until storeNewAddresses, which also saves; discardChanges rolls the store back
 * instead.
 */
#include "Patch/PatchViewModel.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "Ground/LocalizedTexts.h"
#include "Store/FixturePatchAddress.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroFixture.h"

namespace Plendra {

namespace {

template <size_t N>
void mark(std::bitset<N>& bits, const std::vector<int64_t>& channels) {
    bits.reset();
    for (int64_t c : channels)
        if (c >= 0 && c < int64_t(N)) bits.set(size_t(c));
}

using Channels = std::bitset<size_t(kPatchAddressCount)>;

// Only the grid's channels: imported addresses and footprints may lie far outside it.
void markRun(Channels& bits, int64_t from, int64_t count) {
    for (int64_t k = std::max<int64_t>(from, 0); k < from + count && k < kPatchAddressCount; ++k)
        bits.set(size_t(k));
}

bool anyOfRun(const Channels& bits, int64_t from, int64_t count) {
    for (int64_t k = std::max<int64_t>(from, 0); k < from + count && k < kPatchAddressCount; ++k)
        if (bits.test(size_t(k))) return true;
    return false;
}

}  // namespace

// An empty callback is allowed, which is why each one is tested before it is called.
PatchViewModel::PatchViewModel(ProjectManager& manager, Neighbours neighbours, View view)
    : reloadGrid(view.reloadGrid.value()),
      showClearPatchButton(view.showClearPatchButton.value()),
      showWarning(view.showWarning.value()),
      m_manager(manager),
      m_neighbours(std::move(neighbours)) {}

std::vector<PatchViewModel::Selected> PatchViewModel::selected() const {
    return m_neighbours.selectedFixtures ? m_neighbours.selectedFixtures()
                                         : std::vector<Selected>{};
}

// Run last by whatever changes the vectors: the grid asks for cell states on reload, so the
// bitsets must be filled first.
void PatchViewModel::marksChanged() {
    mark(m_free, availableChannelsArray);
    mark(m_held, unselectedFixtureChannels);
    mark(m_selected, selectedChannelsInAllUniverses);
    if (reloadGrid) reloadGrid();
}

void PatchViewModel::load() {
    // Both lists must be filled before the two calls below, which read them.
    currentFixtures = m_manager.allFixturesOfCurrentAreas();
    selectedFixtures.clear();
    for (const auto& s : selected())
        if (s.fixture) selectedFixtures.push_back(s.fixture);
    collectSelectedChannels();
    refreshChannelAvailability(0);
}

void PatchViewModel::collectSelectedChannels() {
    selectedChannelsInAllUniverses.clear();
    if (currentPatchType != PatchType::DMX512) return;
    for (auto* f : selectedFixtures) {
        if (!f->patching()) continue;
        // Imported addresses and footprints may lie far outside the grid: only its channels.
        const int64_t a = absolutePatchAddress(*f);
        const int64_t end = std::min(a + patchFootprint(*f), kPatchAddressCount);
        for (int64_t k = std::max<int64_t>(a, 0); k < end; ++k)
            selectedChannelsInAllUniverses.push_back(k);
    }
}

// Held channels cover only the universe shown, so a change of universe has to come through here.
// The free starts cover both universes, with the fixture at fixtureIndex in address order kept
// from crossing a universe end.
void PatchViewModel::refreshChannelAvailability(size_t fixtureIndex) {
    std::vector<TessaroFixture*> excluded;
    for (auto* f : selectedFixtures)
        if (f->universe() == currentUniverse) excluded.push_back(f);
    unselectedFixtureChannels = occupiedPatchChannels(excluded, currentUniverse, currentFixtures);
    availableChannelsArray =
        findFreePatchAddressesAmong(selectedFixtures, fixtureIndex, true, currentFixtures);
    marksChanged();
}

PatchViewModel::CellState PatchViewModel::cellState(int row) const {
    const int64_t t = absoluteChannel(row);
    if (row < 0 || row >= kRows || t < 0 || t >= kPatchAddressCount) return CellState::Default;
    // The order matters because the marks overlap: the selection does not block itself, so one of
    // its own channels can also be a free start and must still show as selected.
    if (m_selected.test(size_t(t))) return CellState::Selected;
    if (m_held.test(size_t(t))) return CellState::HeldByOthers;
    if (m_free.test(size_t(t))) return CellState::Free;
    return CellState::Default;
}

std::string PatchViewModel::cellText(int row) {
    char text[8];
    // The clamp keeps the text at three digits, well within the buffer; row 0 gives "001".
    std::snprintf(text, sizeof text, "%03d", std::clamp(row + 1, 0, 999));
    return text;
}

std::string PatchViewModel::universeTitle() const {
    return localizedText("Universe") + " " + std::to_string(currentUniverse);
}

bool PatchViewModel::tapRow(int row) {
    if (row < 0 || row >= kRows) return false;
    const int64_t t = absoluteChannel(row);
    if (!std::binary_search(availableChannelsArray.begin(), availableChannelsArray.end(), t))
        return false;
    if (showClearPatchButton) showClearPatchButton(true);
    // patchSelectedFixtures only appends to this list, so it is emptied first.
    selectedChannelsInAllUniverses.clear();
    // Each tap stacks from the start of universe 2 again instead of continuing behind the previous
    // tap's fixtures.
    firstOverflowPatch = true;
    const size_t left = patchSelectedFixtures(t);
    setWarning(left ? localizedText("Insufficient continous space for fixtures") : std::string());
    // The placing loop leaves the free starts computed for the last fixture it tried; this
    // restores those for the whole selection.
    refreshChannelAvailability(0);
    return true;
}

void PatchViewModel::setWarning(std::string text) {
    warning = std::move(text);
    if (showWarning) showWarning(warning);
}

size_t PatchViewModel::patchSelectedFixtures(int64_t start) {
    // The order is fixed on a copy before any address is written, since the loop changes the sort
    // keys. Fixtures with equal addresses keep their selection order.
    std::vector<TessaroFixture*> sorted = selectedFixtures;
    std::stable_sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) {
        return absolutePatchAddress(*a) < absolutePatchAddress(*b);
    });
    // Channels this tap may not take: the other patched fixtures' and those it has placed. A
    // fixture stacked past universe 1 is placed without looking, so over a full universe 2
    // it would share channels with another.
    std::vector<const TessaroFixture*> mine(sorted.begin(), sorted.end());
    std::sort(mine.begin(), mine.end(), std::less<>());
    Channels held;
    for (auto* f : currentFixtures)
        if (f->patching() && !std::binary_search(mine.begin(), mine.end(), f, std::less<>()))
            markRun(held, absolutePatchAddress(*f), patchFootprint(*f));
    int64_t t = start;
    size_t i = 0;
    for (; i < sorted.size(); ++i) {
        TessaroFixture* f = sorted[i];
        // No sorting here: i must keep pointing at the same fixture although earlier ones already
        // have new addresses.
        availableChannelsArray = findFreePatchAddressesAmong(sorted, i, false, currentFixtures);
        const int64_t c = patchFootprint(*f);
        const auto next =
            nextPatchAddressAndUniverse(t, c, currentUniverse, availableChannelsArray);
        // The first fixture that does not fit ends the placing; later ones are not tried, even if
        // they are smaller.
        if (!next || anyOfRun(held, next->first, c)) break;
        const auto [a, u] = *next;
        markRun(held, a, c);
        f->setAddress(int16_t(a));
        f->setUniverse(int16_t(u));
        f->setPatching(true);
        for (int64_t k = a; k < a + c; ++k) selectedChannelsInAllUniverses.push_back(k);
        // The next fixture follows directly: from start 0, two fixtures of 8 channels take 0 to 7
        // and 8 to 15.
        t = a + c;
    }
    // No room left. The rest keep their addresses but not their patch: the block never
    // blocks itself, so their old channels may now be another's.
    for (size_t k = i; k < sorted.size(); ++k) sorted[k]->setPatching(false);
    return sorted.size() - i;
}

// Changes the choice and the grid's data only; the fixtures' own patching flags are not touched
// here.
void PatchViewModel::patchTypeSelected(PatchType type) {
    currentPatchType = type;
    if (type != PatchType::DONT_PATCH) {
        if (reloadGrid) reloadGrid();  // the title only
        return;
    }
    unselectedFixtureChannels.clear();
    availableChannelsArray =
        findFreePatchAddressesAmong(selectedFixtures, 0, true, currentFixtures);
    marksChanged();
}

void PatchViewModel::universeSelected(int64_t universe) {
    // Any other universe would make absoluteChannel point outside the 1024 channels.
    if (universe != 1 && universe != 2) return;
    if (showClearPatchButton) showClearPatchButton(true);
    currentUniverse = universe;
    collectSelectedChannels();
    refreshChannelAvailability(0);
}

void PatchViewModel::clearPatch() {
    if (showClearPatchButton) showClearPatchButton(false);
    setWarning({});
    // Only the flag is cleared. The stored address stays, and still decides the order at the next
    // tap.
    for (const auto& s : selected())
        if (s.fixture) s.fixture->setPatching(false);
    selectedChannelsInAllUniverses.clear();
    refreshChannelAvailability(0);
}

void PatchViewModel::placeLibraryFixtures(const TessaroTouchMoveView& view,
                                          const TessaroFixture& fixture,
                                          const LibraryFixtureOf& libraryFixtureOf,
                                          const Tarnwick::Fixture::Ref& single) {
    const int64_t address = absolutePatchAddress(fixture);
    const bool patched = fixture.patching();
    auto place = [patched](const Tarnwick::Fixture::Ref& f, int64_t a) {
        if (!f) return;
        f->setPatched(patched);
        // The library counts channels and universes from 0 while the store's universe starts at 1:
        // address 522 becomes channel 10 of universe 1 here.
        f->setAddress(a % kPatchUniverseSize);
        f->setUniverse(a / kPatchUniverseSize);
    };
    // A matrix's cells each drive a library fixture of their own, one channel block
    // apart in their wiring order, as the canvas made them: all move with the stored address.
    const auto cells = view.effectViews();
    if (cells.size() > 1 && libraryFixtureOf) {
        const auto channels = int64_t(fixture.channel().size());
        // With 4 channels per cell and address 500, the third cell goes to 508. Each cell is split
        // into channel and universe by itself, so a later one may land in the next universe.
        for (size_t k = 0; k < cells.size(); ++k)
            place(libraryFixtureOf(*cells[k]), address + int64_t(k) * channels);
    } else {
        place(single, address);
    }
}

void PatchViewModel::storeNewAddresses() {
    // Stands in for a missing view, since placeLibraryFixtures takes a reference.
    const auto noView = TessaroTouchMoveView::make();
    for (const auto& s : selected()) {
        if (s.fixture) {
            placeLibraryFixtures(s.view ? *s.view : *noView, *s.fixture,
                                 m_neighbours.libraryFixtureOf, s.sdkFixture);
        } else if (s.sdkFixture) {
            // Without a stored fixture there is no address to read, so the library fixture goes to
            // the first channel of the first universe.
            s.sdkFixture->setPatched(true);
            s.sdkFixture->setAddress(0);
            s.sdkFixture->setUniverse(0);
        }
    }
    m_manager.saveContext();
    if (m_neighbours.redraw) m_neighbours.redraw();
}

void PatchViewModel::discardChanges() {
    auto& context = m_manager.context();
    // Taps write directly into the context's fixtures, so undoing them means rolling back the
    // context.
    if (context.hasChanges()) context.rollback();
}

}  // namespace Plendra
