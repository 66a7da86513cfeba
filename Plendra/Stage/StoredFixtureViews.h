#pragma once

#include <vector>

#include "Stage/FixtureModel.h"
#include "Stage/FixtureViewModel.h"

namespace Plendra {

// Canvas views paired with their stored fixtures, in the given order; views the
// model does not hold are left out. `Pair` is any {view, fixture} aggregate.
template <class Pair>
std::vector<Pair> storedFixtureViews(const FixtureModel& model,
                                     const std::vector<TessaroTouchMoveView::Ref>& views) {
    std::vector<Pair> out;
    // Many views: their entries found in one index of the canvas, not a search of it each.
    const auto lookups = model.indexedLookups();
    for (const auto& v : views)
        if (const auto* e = model.entryOf(v.get()))
            out.push_back({v, FixtureViewModel::storedFixtureOf(e->storedFixture)});
    return out;
}

}  // namespace Plendra
