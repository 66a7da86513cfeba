#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "Effects/DmxBufferList.h"
#include "Effects/DmxUniverseBuffer.h"

namespace PlendraBench {

// The floor an effects frame is held against: the frame's bytes (three a cell, a universe of
// `cellsPerUniverse` cells each) written with one lock a universe, each universe's run of
// channels written under one hold of its lock. The universes' buffers are kept while the list
// keeps its generation, as the effects keep theirs. Fewer locks than that would leave the link
// reading a universe half written, so no frame that writes the same bytes can be cheaper.
struct OneLockFloor {
    explicit OneLockFloor(int cellsPerUniverse) : cellsPerUniverse(cellsPerUniverse) {}
    int cellsPerUniverse;
    std::vector<int16_t> run;
    std::vector<std::shared_ptr<Plendra::DmxUniverseBuffer>> kept;
    uint64_t keptGeneration = 0;
    void write(Plendra::DmxBufferList& buffers, int cells, uint8_t level) {
        run.resize(size_t(cellsPerUniverse) * 3);
        const size_t universes = size_t((cells + cellsPerUniverse - 1) / cellsPerUniverse);
        if (keptGeneration != buffers.generation() || kept.size() != universes) {
            keptGeneration = buffers.generation();
            kept.clear();
            for (size_t u = 0; u < universes; ++u) kept.push_back(buffers.buffer(u));
        }
        for (int first = 0; first < cells; first += cellsPerUniverse) {
            const int count = std::min(cellsPerUniverse, cells - first);
            for (int k = 0; k < count; ++k)
                for (int j = 0; j < 3; ++j) run[size_t(k * 3 + j)] = uint8_t(level + first + k);
            if (const auto& buffer = kept[size_t(first / cellsPerUniverse)])
                buffer->setValues(0, run.data(), size_t(count) * 3);
        }
    }
};

}  // namespace PlendraBench
