#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Plendra {

class ColorEffect;

// The runs of cells a colour effect's own pass in a playing, live frame gave out wholly the
// steady way, as flat arrays: while the stamps a run was made under hold (the view index, the
// views' fixtures, the output slots, the universe buffers, the patches, the effect's colour
// slots and those of the layers blended), and the run's cells, their fixtures and views and the
// lists' plans are the same, the next frame gives the same run out from them alone: its sums
// from the colours' places, the bytes of each universe's piece at once, the views' colours and
// the output marks. Any of them moved: the run goes the full way, and is made again after.
//
// It reads and leaves the effect's output state (its cells, caches, held bytes, letters) as the
// full way a cell does, so the effect lets it in. Kept in the effect itself, its parts defined
// apart: the effect's hot fields keep their places.
class SteadyRuns {
public:
    SteadyRuns();
    ~SteadyRuns();
    SteadyRuns(const SteadyRuns&) = delete;
    SteadyRuns& operator=(const SteadyRuns&) = delete;

    // Turns them on (the default) or off; gives the setting before.
    static bool use(bool on);
    // Whether runs may go out from their plans at all.
    static bool inUse();
    // Gives the effect's run of cells (its next in the pass) out from the plan the frame before
    // made, if that plan holds. False: the run is to go the full way, then keep() be called.
    bool output(ColorEffect& effect, uint64_t pass);
    // After the run output() turned down went the full way: its plan made again from what the
    // full way met, unless it was found unfit before and nothing moved.
    void keep(ColorEffect& effect);

private:
    struct Keys;
    struct Run;
    struct Colours;
    static Keys keys(const ColorEffect& effect);
    // Whether the run's plan holds; the lists' plans of this pass then in the colours' room.
    bool holds(ColorEffect& effect, const Run& run, const Keys& keys, uint64_t pass);
    void write(ColorEffect& effect, const Run& run, const Run* next);
    void make(const ColorEffect& effect, Run& run, const Keys& keys);

    // The runs of the frame before, by their place in its pass (bounded: past it, none kept).
    static constexpr size_t kMostRuns = 4096;
    std::vector<Run> m_runs;
    uint64_t m_pass = 0;
    // The place of the next run in the pass.
    size_t m_place = 0;
    std::unique_ptr<Colours> m_colours;
};

}  // namespace Plendra
