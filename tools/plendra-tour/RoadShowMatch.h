#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "RoadWitness.h"

namespace PlendraRoad {

// How one scene written on the card agrees with what the device received while it played.
struct SceneMatch {
    size_t frames = 0, matching = 0;
    // Live frames before the card's first step; the card's channel c is live channel c - base.
    long offset = 0;
    int base = 0;
    std::string firstMismatch;
    // Where the next few ticks that disagree do, in the same words.
    std::string laterMismatches;
    double share() const { return frames ? double(matching) / double(frames) : 0; }
};

// The device's frames of every universe side by side, one entry per 40 ms tick: universe u's
// channel i (0-based) at u * 512 + i. Universes without a frame in a tick read 0.
using LiveTicks = std::vector<std::vector<uint8_t>>;
LiveTicks liveTicks(const std::vector<DmxFrame>& frames);

// A card scene's channel values at `ms` from its start, its steps looping: each step fades
// linearly from the step before to its own values, then holds them.
uint8_t cardValue(const NsaShowDecoder::Scene& scene, size_t channel, double ms);

// Every live tick after the best start offset (at most `maxOffset` ticks) compared with the
// card at that time, within one 40 ms step either side and `tolerance` levels.
// Only the live channels `owned` marks (0-based, both universes) are compared: another area's
// fixtures inside the scene's range play their own scene. An empty mask compares them all.
SceneMatch matchScene(const NsaShowDecoder::Scene& scene, const LiveTicks& live,
                      const std::vector<bool>& owned = {}, long maxOffset = 100, int tolerance = 3);

}  // namespace PlendraRoad
