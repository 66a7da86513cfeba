#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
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

// One tick of the device's frames, every universe side by side: universe u's channel i
// (0-based) at u * 512 + i. A universe without a frame in the tick reads 0 and is not compared.
// When the tick's values were computed, on the sender's clock, from `earliestMs` to `ms`: a
// tick sends the frame computed after the tick before went out. After a gap the device cannot
// tell beats the sender skipped (computed at the last tick it got) from frames it missed
// (computed one step before this one), so both ends are allowed.
struct LiveTick {
    std::vector<uint8_t> values;
    std::vector<bool> present;
    double earliestMs = 0, ms = 0;
};
// The frames grouped by tick: a tick holds at most one frame per universe, sent back to back.
// Placed by their stamps, not counted: a tick the sender skipped under load, or a frame the
// device missed, moves none of the later ticks.
using LiveTicks = std::vector<LiveTick>;
LiveTicks liveTicks(const std::vector<DmxFrame>& frames);

// A card scene's channel values at `ms` from its start, its steps looping: each step fades
// linearly from the step before to its own values, then holds them.
uint8_t cardValue(const NsaShowDecoder::Scene& scene, size_t channel, double ms);

// Every live tick after the best start offset (at most `maxOffset` ticks) compared with the
// card at that time, within one 40 ms step either side and `tolerance` levels. A live tick
// falls between two of the card's steps: it may lie beyond both where the effect peaks or
// dips between them, as far as the steps' slopes on either side lead.
// Only the live channels `owned` marks (0-based, both universes) are compared: another area's
// fixtures inside the scene's range play their own scene. An empty mask compares them all.
SceneMatch matchScene(const NsaShowDecoder::Scene& scene, const LiveTicks& live,
                      const std::vector<bool>& owned = {}, long maxOffset = 100, int tolerance = 3);

// Per written scene (its zone, the k-th area, and its name), the live channels (0-based, both
// universes) compared tick for tick: its area's patched fixtures' channels, less those of the
// fixtures a fire drives in it: its flames draw at random as they burn, by the live ticks' own
// times. Those fixtures (first channel, count) are compared by their light only: lit on the
// card where they were lit live.
struct SceneChannels {
    std::vector<bool> exact;
    std::vector<std::pair<long, long>> drawn;
};
using ComparedChannels = std::map<std::pair<unsigned, std::string>, SceneChannels>;
ComparedChannels comparedChannels(const RoadWitness& witness);

// Every card scene against the recordings of scenes of its name (keys "N:name", the frames
// since its tap), the recording that agrees best taken: "" when each scene agrees with one
// tick for tick from within five ticks of its tap, else what differs. A "road: info" line
// per scene.
std::string writtenAgainstPlayed(const NsaShowDecoder::Show& show,
                                 const std::map<std::string, std::vector<DmxFrame>>& played,
                                 const RoadWitness& witness);

}  // namespace PlendraRoad
