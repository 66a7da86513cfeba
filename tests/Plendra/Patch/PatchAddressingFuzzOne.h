/*
 * Decodes a byte string into fixtures and runs the free-start search, the stacking of a block and
 * the occupied-channel listing over them. Each address produced is checked, and a bad one aborts
 * the process.
 */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Patch/PatchAddressing.h"
#include "Plendra/Patch/PatchFixtures.h"

namespace PlendraFuzz {

// Random fixtures (any address, universe, size and channel count an imported project
// may hold) through the patch addressing; every start it offers lies in 0-1023.
inline void patchAddressingOne(const uint8_t* data, size_t size) {
    size_t at = 0;
    auto next = [&]() -> int16_t {
        // With fewer than two bytes left this yields 0 and consumes nothing, so short input still
        // gives defined values.
        if (at + 2 > size) return 0;
        int16_t v = int16_t(uint16_t(data[at]) | uint16_t(data[at + 1]) << 8);
        at += 2;
        return v;
    };
    PatchTest::Fixtures fx;
    std::vector<Plendra::TessaroFixture*> block, others;
    // Five 16-bit values make one fixture, hence ten bytes; the cap of 64 bounds the work.
    while (at + 10 <= size && block.size() + others.size() < 64) {
        int16_t address = next(), universe = next(), rows = next(), columns = next();
        int16_t flags = next();
        // Bits 0-4 give 0 to 31 channels, bit 5 patched, bit 6 block membership.
        auto* f = fx.make(flags & 0x1f, address, (flags & 0x20) != 0, rows, columns);
        f->setUniverse(universe);
        ((flags & 0x40) ? block : others).push_back(f);
    }
    auto check = [](int64_t a) {
        if (a < 0 || a >= Plendra::kPatchAddressCount) abort();
    };
    // The 1 avoids a modulo by zero for an empty block.
    size_t index = size_t(uint16_t(next())) % (block.empty() ? 1 : block.size());
    auto free = Plendra::findFreePatchAddressesAmong(block, index, (size & 1) != 0, others);
    for (auto a : free) check(a);
    int64_t start = free.empty() ? next() : free.front();
    for (auto* f : block) {
        auto placed = Plendra::nextPatchAddressAndUniverse(start, Plendra::patchFootprint(*f),
                                                           Plendra::universeOfAddress(start), free);
        if (!placed) break;
        check(placed->first);
        // The end is exclusive, so a fixture may end exactly at the address count.
        if (placed->first + Plendra::patchFootprint(*f) > Plendra::kPatchAddressCount) abort();
        start = placed->first + Plendra::patchFootprint(*f);
    }
    for (int64_t u : {1, 2, 3})
        for (auto a : Plendra::occupiedPatchChannels(block, u, others)) check(a);
}

}  // namespace PlendraFuzz
