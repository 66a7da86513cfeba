#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "Patch/FixturePropertyViewModel.h"

namespace PatchTest {

// A canvas that only answers its selection: no redraw, effects, light-up or idiom.
inline Plendra::FixturePropertyViewModel::Neighbours selectionOnly(
    std::function<std::vector<Plendra::FixturePropertyViewModel::Selected>()> selected) {
    return {
        .selectedFixtures = std::move(selected),
        .allFixtures = nullptr,
        .redraw = nullptr,
        .moveEffectFixtures = nullptr,
        .lightUp = nullptr,
        .libraryFixtureOf = nullptr,
        .refreshAreaCells = nullptr,
        .isTablet = nullptr,
    };
}

}  // namespace PatchTest
