#include "Effects/StoredLayerFixtures.h"

#include <unordered_map>
#include <unordered_set>

#include "Stage/FixtureModel.h"
#include "Store/StoreEntities.h"

namespace Plendra {

std::vector<std::shared_ptr<void>> storedLayerFixtureHandles(
    const std::vector<TessaroFixturePosition*>& positions, const FixtureModel& canvas,
    size_t* missing) {
    // Each stored fixture's first handle on the canvas, found without a search of the canvas
    // for each position: a large layer took a pass over every view for each of its cells.
    std::unordered_map<const void*, const std::shared_ptr<void>*> shown;
    shown.reserve(canvas.fixturesDictionary.size());
    for (const auto& entry : canvas.fixturesDictionary)
        shown.try_emplace(entry.storedFixture.get(), &entry.storedFixture);
    std::vector<std::shared_ptr<void>> handles;
    std::unordered_set<const void*> seen;
    for (const auto* position : positions) {
        const void* fixture = position ? position->fixture() : nullptr;
        if (!fixture) {
            if (missing) ++*missing;
            continue;
        }
        if (!seen.insert(fixture).second) continue;
        if (auto it = shown.find(fixture); it != shown.end()) handles.push_back(*it->second);
    }
    return handles;
}

}  // namespace Plendra
