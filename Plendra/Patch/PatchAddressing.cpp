/*
 * Works out where fixtures may sit on a 1024-channel line that two universes share. A bitset
 * starts with every address free, loses the ranges that cannot serve as a start, and is read out
 * in ascending order, an order both the binary search in PatchViewModel and
 * nextPatchAddressAndUniverse rely on. That function then picks one address from the list, and
 * stacks fixtures at the second universe when the list has nothing later. The stacking position
 * lives in two globals, so its result depends on earlier calls until the first flag is set again.
 */
#include "Patch/PatchAddressing.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <functional>
#include <vector>

#include "Store/FixtureCells.h"
#include "Store/FixturePatchAddress.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroFixture.h"

namespace Plendra {

// While this is true the stored offset is ignored and a stack begins at offset 0; the first
// stacked fixture turns it false.
bool firstOverflowPatch = true;
int64_t overflowPatchOffset = 0;

namespace {

using Candidates = std::bitset<size_t(kPatchAddressCount)>;

// Clears [from, to] inside the address space; anything outside is simply absent. Cleared
// a word at a time: a block of many channels clears as many slots for every other fixture.
void removeRange(Candidates& candidates, int64_t from, int64_t to) {
    from = std::max<int64_t>(from, 0);
    to = std::min<int64_t>(to, kPatchAddressCount - 1);
    if (from > to) return;
    Candidates range;
    range.set();
    // For 3 to 5 the right shift by 1021 leaves three low ones, and the left shift by 3 moves them
    // to bits 3 to 5.
    range >>= size_t(kPatchAddressCount - 1 - (to - from));
    range <<= size_t(from);
    candidates &= ~range;
}

// The members of a list, searched by halves: every other fixture is looked up in the
// selection, and patching a selection looks again for each of its fixtures.
class Members {
public:
    explicit Members(const std::vector<TessaroFixture*>& list)
        : m_sorted(list.begin(), list.end()) {
        // std::less gives a total order even for pointers into unrelated objects, which plain <
        // does not promise; the search must use the same order.
        std::sort(m_sorted.begin(), m_sorted.end(), std::less<>());
    }
    bool contains(const TessaroFixture* f) const {
        return std::binary_search(m_sorted.begin(), m_sorted.end(), f, std::less<>());
    }

private:
    std::vector<const TessaroFixture*> m_sorted;
};

}  // namespace

int64_t patchFootprint(const TessaroFixture& fixture) {
    // Counted in place: the list of channels is not copied for every fixture looked at.
    return int64_t(fixture.toMany(TessaroFixture::r_channel).size()) * playedCells(fixture);
}

int64_t universeOfAddress(int64_t address) {
    if (address <= 0) return 1;
    // The + 1 turns the 0-based address into a channel count: 511 gives 512/512 = 1, while 512
    // gives 513/512, rounded up to 2.
    return int64_t(std::ceil(double(address + 1) / double(kPatchUniverseSize)));
}

std::vector<int64_t> findFreePatchAddressesAmong(const std::vector<TessaroFixture*>& fixtures,
                                                 size_t fixtureIndex, bool sortByAddress,
                                                 const std::vector<TessaroFixture*>& others) {
    Candidates free;
    free.set();
    std::vector<TessaroFixture*> block = fixtures;
    if (sortByAddress)
        std::stable_sort(block.begin(), block.end(), [](auto* a, auto* b) {
            return absolutePatchAddress(*a) < absolutePatchAddress(*b);
        });
    int64_t n = 0;
    // The index counts in the block's order after any sorting, and one past the end means the last
    // fixture. An empty block leaves both sizes 0, so only channels held by others are removed.
    if (!block.empty()) n = patchFootprint(*block[std::min(fixtureIndex, block.size() - 1)]);
    int64_t total = 0;
    for (auto* f : block) total += patchFootprint(*f);
    if (n >= 2) {
        // With n = 10 the starts 503 to 511 go, as 502 is the last whose ten channels end at 511.
        // A fixture wider than 512 loses every start through these two calls.
        removeRange(free, kPatchUniverseSize + 1 - n, kPatchUniverseSize - 1);
        removeRange(free, kPatchAddressCount + 1 - n, kPatchAddressCount - 1);
    }
    if (total >= 2) removeRange(free, kPatchAddressCount + 1 - total, kPatchAddressCount - 1);
    const Members inBlock(fixtures);
    for (auto* f : others) {
        // Block members are skipped so that the block can move onto channels it holds itself.
        if (!f->patching() || inBlock.contains(f)) continue;
        int64_t a = absolutePatchAddress(*f);
        int64_t c = patchFootprint(*f);
        removeRange(free, a, a + c - 1);
        // Starts just below the other fixture would run into it: with a total of 6 and a fixture
        // at 20, 15 to 19 go and 14 stays.
        if (total >= 2) removeRange(free, a - (total - 1), a - 1);
    }
    std::vector<int64_t> starts;
    starts.reserve(free.count());
    for (int64_t a = 0; a < kPatchAddressCount; ++a)
        if (free.test(size_t(a))) starts.push_back(a);
    return starts;
}

std::vector<int64_t> findFreePatchAddresses(const std::vector<TessaroFixture*>& fixtures,
                                            size_t fixtureIndex, bool sortByAddress,
                                            const ProjectManager& manager) {
    return findFreePatchAddressesAmong(fixtures, fixtureIndex, sortByAddress,
                                       manager.allFixturesOfCurrentAreas());
}

std::optional<std::pair<int64_t, int64_t>> nextPatchAddressAndUniverse(
    int64_t start, int64_t count, int64_t universe, const std::vector<int64_t>& freeStarts) {
    count = std::max<int64_t>(count, 0);
    int64_t address = start;
    // Only a fixture that overruns universe 1 is moved: start 508 with 10 channels ends at 518,
    // past 512. In universe 2 the start is kept and just the final range check applies.
    if (universe <= 1 && start + count > universe * kPatchUniverseSize) {
        // The first match is the nearest one only because freeStarts is ascending.
        auto later = std::find_if(freeStarts.begin(), freeStarts.end(),
                                  [start](int64_t a) { return a >= start; });
        if (later != freeStarts.end()) {
            address = *later;
        } else {
            // Stacked from the first channel of the next universe. A stack that would run
            // past the last channel is refused rather than patched to universe 3.
            int64_t base = std::max<int64_t>(universe, 0) * kPatchUniverseSize;
            int64_t offset = firstOverflowPatch ? 0 : overflowPatchOffset;
            if (base + offset + count > kPatchAddressCount) return std::nullopt;
            address = base + offset;
            // Recorded only after the fit check, so a refused fixture leaves the stack as it was.
            // After a first fixture of 10 channels at 512, the next one goes to 522.
            overflowPatchOffset = offset + count;
            firstOverflowPatch = false;
        }
    }
    if (address < 0 || address >= kPatchAddressCount || address + count > kPatchAddressCount)
        return std::nullopt;
    return std::pair{address, universeOfAddress(address)};
}

std::vector<int64_t> occupiedPatchChannels(const std::vector<TessaroFixture*>& excluded,
                                           int64_t universe,
                                           const std::vector<TessaroFixture*>& fixtures) {
    Candidates used;
    const Members left(excluded);
    for (auto* f : fixtures) {
        // The stored universe decides, not the address, so a fixture of this universe adds its
        // whole run even where that crosses into the next one.
        if (f->universe() != universe || !f->patching() || left.contains(f)) continue;
        int64_t a = absolutePatchAddress(*f);
        int64_t c = patchFootprint(*f);
        for (int64_t k = std::max<int64_t>(a, 0); k < a + c && k < kPatchAddressCount; ++k)
            used.set(size_t(k));
    }
    std::vector<int64_t> channels;
    for (int64_t a = 0; a < kPatchAddressCount; ++a)
        if (used.test(size_t(a))) channels.push_back(a);
    return channels;
}

}  // namespace Plendra
