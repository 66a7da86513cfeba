#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace Plendra {

class ProjectManager;
class TessaroFixture;

// Absolute DMX addresses over the app's two universes of 512 channels.
constexpr int64_t kPatchUniverseSize = 512;
constexpr int64_t kPatchAddressCount = 1024;

// Channels a fixture occupies: channel count x rows x columns, never negative.
int64_t patchFootprint(const TessaroFixture& fixture);
// 1-based universe of an absolute address (1 for address 0).
int64_t universeOfAddress(int64_t address);

// Free start addresses (ascending) for the block `fixtures`, where the fixture at
// `fixtureIndex` must not cross a universe end and the whole block must fit before
// 1024 and before every patched fixture of `others` that is not in the block.
std::vector<int64_t> findFreePatchAddressesAmong(const std::vector<TessaroFixture*>& fixtures,
                                                 size_t fixtureIndex, bool sortByAddress,
                                                 const std::vector<TessaroFixture*>& others);
// The same against the fixtures of the manager's current areas.
std::vector<int64_t> findFreePatchAddresses(const std::vector<TessaroFixture*>& fixtures,
                                            size_t fixtureIndex, bool sortByAddress,
                                            const ProjectManager& manager);

// Kept between calls for the whole process, never saved: the patch screen sets the
// first flag on each grid tap, the add-fixture model clears the offset on each add.
extern bool firstOverflowPatch;
extern int64_t overflowPatchOffset;

// Address and universe of the next fixture of `count` channels. A fixture running past
// universe 1 takes a later free start, or else is stacked from the start of universe 2.
// Empty when the result would not lie whole inside 0-1023.
std::optional<std::pair<int64_t, int64_t>> nextPatchAddressAndUniverse(
    int64_t start, int64_t count, int64_t universe, const std::vector<int64_t>& freeStarts);

// Channels of the patched fixtures of `fixtures` in `universe`, leaving out `excluded`.
std::vector<int64_t> occupiedPatchChannels(const std::vector<TessaroFixture*>& excluded,
                                           int64_t universe,
                                           const std::vector<TessaroFixture*>& fixtures);

}  // namespace Plendra
