#include "Effects/StoredLayerFixtures.h"

#include <algorithm>

#include "Stage/FixtureModel.h"
#include "Store/StoreEntities.h"

namespace Plendra {

std::vector<std::shared_ptr<void>> storedLayerFixtureHandles(
    const std::vector<TessaroFixturePosition*>& positions, const FixtureModel& canvas,
    size_t* missing) {
    std::vector<std::shared_ptr<void>> handles;
    std::vector<const void*> seen;
    for (const auto* position : positions) {
        const void* fixture = position ? position->fixture() : nullptr;
        if (!fixture) {
            if (missing) ++*missing;
            continue;
        }
        if (std::find(seen.begin(), seen.end(), fixture) != seen.end()) continue;
        seen.push_back(fixture);
        for (const auto& entry : canvas.fixturesDictionary)
            if (entry.storedFixture.get() == fixture) {
                handles.push_back(entry.storedFixture);
                break;
            }
    }
    return handles;
}

}  // namespace Plendra
