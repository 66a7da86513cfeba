/*
 * Holds the two shared channel sets that unkept slots read.
 */
#include "Effects/ColourSlots.h"

#include <bit>

namespace Plendra {

static_assert(std::bit_cast<uint64_t>(255.0) == ColourSlots::kFullDimmerBits);

// restOf() indexes this by kind: kZero first, kFullDimmer second.
const ColourSlots::Rest ColourSlots::kFixed[2] = {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 255}};

}  // namespace Plendra
