#pragma once

#include <array>
#include <cstdint>

namespace Plendra {

// A fixed permutation of 0 … 511, the same on every run: the order in which
// the sparkle effect's slots flash, and the limit of its slots.
const std::array<int, 512>& sparkleOrderTable();

}  // namespace Plendra
