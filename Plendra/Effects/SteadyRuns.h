#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Effects/ColorEffect.h"

namespace Plendra {

// The runs of cells a colour effect's own pass in a playing, live frame gave out wholly the
// steady way, as flat arrays: while the stamps a run was made under hold (the view index, the
// views' fixtures, the output slots, the universe buffers, the patches, the effect's colour
// slots and those of the layers blended), and the run's cells, their fixtures and views and the
// lists' plans are the same, the next frame gives the same run out from them alone: its sums
// from the colours' places, the bytes of each universe's piece at once, the views' colours and
// the output marks. Any of them moved: the run goes the full way, and is made again after.
//
// It reads and leaves the effect's output state (its cells, caches, held bytes, letters) as the
// full way a cell does, so the effect lets it in.
class SteadyRuns {
public:
    explicit SteadyRuns(ColorEffect& effect) : m_effect(effect) {}
    SteadyRuns(const SteadyRuns&) = delete;
    SteadyRuns& operator=(const SteadyRuns&) = delete;

    // Turns them on (the default) or off; gives the setting before.
    static bool use(bool on);
    // Whether runs may go out from their plans at all.
    static bool inUse();
    // Gives the effect's run of cells (its next in the pass) out from the plan the frame before
    // made, if that plan holds. False: the run is to go the full way, then keep() be called.
    bool output(uint64_t pass);
    // After the run output() turned down went the full way: its plan made again from what the
    // full way met, unless it was found unfit before and nothing moved.
    void keep();

private:
    using ViewColour = ColorEffect::ViewColour;
    using ListPlan = ColorEffect::ListPlan;
    struct Keys {
        uint64_t viewIndex = 0, sdkFixtures = 0, outputSlots = 0, dmxGeneration = 0,
                 patchGeneration = 0;
        const ViewColour* colours = nullptr;
        size_t colourCount = 0;
        bool operator==(const Keys&) const = default;
    };
    // A layer a list's plan blends, where its colours lay.
    struct Part {
        const ColorEffect* effect;
        const ViewColour* colours;
        size_t colourCount;
    };
    // Cells side by side sharing a list of effects; their colours' places by layer.
    struct List {
        const ColorEffect::ViewEffects* list;
        uint32_t first, count, parts, partsAt;
        size_t fromAt;
    };
    // Cells side by side whose bytes continue each other in one universe.
    struct Piece {
        uint32_t first, count;
        int64_t universe, address;
        std::shared_ptr<DmxUniverseBuffer> buffer;
    };
    struct Run {
        bool usable = false;
        Keys keys;
        std::vector<uint32_t> cells;
        uint32_t mostIndex = 0;
        std::vector<const Tarnwick::Fixture*> fixtures;
        std::vector<TessaroTouchMoveView*> views;
        std::vector<size_t> outputSlots;
        std::vector<List> lists;
        std::vector<Part> parts;
        std::vector<const ViewColour*> from;
        std::vector<Piece> pieces;
        ChannelLetters letters;
        // Whether the letters' screen colours read only red, green and blue.
        bool rgbLetters = false;
        const FixturePatchCache::Patch* lastEntry = nullptr;
    };
    struct Colours {
        ViewColour sums[ColorEffect::kCellRun];
        RgbaColor shown[ColorEffect::kCellRun];
        bool made[ColorEffect::kCellRun];
    };
    Keys keys() const;
    bool holds(const Run& run, const Keys& keys, uint64_t pass, const ListPlan** plans);
    void write(const Run& run, const ListPlan* const* plans, const Run* next);
    void make(Run& run, const Keys& keys);

    ColorEffect& m_effect;
    // The runs of the frame before, by their place in its pass (bounded: past it, none kept).
    static constexpr size_t kMostRuns = 4096;
    std::vector<Run> m_runs;
    uint64_t m_pass = 0;
    size_t m_place = 0;
    // The run output() last met (null: past the bound).
    Run* m_run = nullptr;
    std::unique_ptr<Colours> m_runColours;
};

}  // namespace Plendra
