#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Effects/DmxBufferList.h"
#include "Effects/DmxUniverseBuffer.h"

namespace PlendraBench {

// The floor an effects frame is held against: the frame's bytes (three a cell, a universe of
// `cellsPerUniverse` cells each) written with one lock a universe, the universe's buffer asked
// for once and its run of channels written under one hold of its lock. Fewer locks than that
// would leave the link reading a universe half written, so no frame that writes the same bytes
// can be cheaper.
struct OneLockFloor {
    explicit OneLockFloor(int cellsPerUniverse) : cellsPerUniverse(cellsPerUniverse) {}
    int cellsPerUniverse;
    std::vector<int16_t> run;
    void write(Plendra::DmxBufferList& buffers, int cells, uint8_t level) {
        run.resize(size_t(cellsPerUniverse) * 3);
        for (int first = 0; first < cells; first += cellsPerUniverse) {
            const int count = std::min(cellsPerUniverse, cells - first);
            for (int k = 0; k < count; ++k)
                for (int j = 0; j < 3; ++j) run[size_t(k * 3 + j)] = uint8_t(level + first + k);
            auto buffer = buffers.buffer(size_t(first / cellsPerUniverse));
            if (buffer) buffer->setValues(0, run.data(), size_t(count) * 3);
        }
    }
};

}  // namespace PlendraBench
