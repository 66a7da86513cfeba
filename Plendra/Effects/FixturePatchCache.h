#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "Canvas/ColorMix.h"
#include "Tarnwick/Fixture.h"

namespace Plendra {

// What the output path reads of a library fixture, read once per frame and
// shared by every effect that writes it: its patch, its name and, per channel,
// the colour value that channel takes (none for channels never written).
class FixturePatchCache {
public:
    struct Patch {
        int64_t universe = 0;
        int64_t address = 0;
        bool patched = false;
        std::string name;
        std::vector<double ColorMix::*> channels;
        uint64_t frame = 0;
    };

    // Starts a frame: entries read before are read again on first use.
    void nextFrame() { ++m_frame; }
    const Patch& patchOf(const Tarnwick::Fixture& fixture);

private:
    std::unordered_map<const Tarnwick::Fixture*, Patch> m_patches;
    uint64_t m_frame = 1;
};

}  // namespace Plendra
