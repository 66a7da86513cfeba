#include "Effects/SteadyRuns.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "Effects/CellOutput.h"
#include "Effects/ColorEffect.h"
#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Effects/WideRuns.h"

namespace Plendra {

namespace {

using ViewColour = ColorEffect::ViewColour;

std::atomic<bool> wanted{true};

// A layer's colour a view lacks: it adds nothing to a blend's sums.
const ColourSlots::Low kNoLow{};
const uint8_t kNoKind = ColourSlots::kZero;
const ColourSlots::Base kNoViewColours{&kNoLow, &kNoKind, nullptr};

// Asks for the lines of `count` colours' red to white (a line holds two) at slots of one
// layer's colours. Unrolled: a cell mostly asks for as many as the layers blended, and a
// loop's own steps a colour cost more than its requests.
inline const uint32_t* askForColours(const ColourSlots::Low* base, const uint32_t* at,
                                     size_t count) {
#pragma GCC unroll 4
    for (size_t j = 0; j < count; ++j) __builtin_prefetch(&base->red + at[j]);
    return at + count;
}

}  // namespace

struct SteadyRuns::Keys {
    uint64_t viewIndex = 0, sdkFixtures = 0, outputSlots = 0, dmxGeneration = 0,
             patchGeneration = 0;
    const ColourSlots::Low* colours = nullptr;
    size_t colourCount = 0;
    bool operator==(const Keys&) const = default;
};

struct SteadyRuns::Run {
    // A layer a list's plan blends, where its colours lay.
    struct Part {
        const ColorEffect* effect;
        const ColourSlots::Low* colours;
        size_t colourCount;
        // Where the list's slots of this layer lie: its colours, or a zero colour where it
        // colours none of the list's cells.
        ColourSlots::Base base;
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
    bool usable = false;
    Keys keys;
    std::vector<uint32_t> cells;
    // The stamps of the effect's fixtures and views the run was made from: while both hold,
    // so do the fixtures and views at the cells' indexes.
    uint64_t fixturesStamp = 0, viewsStamp = 0;
    std::vector<TessaroTouchMoveView*> views;
    std::vector<uint32_t> outputSlots;
    std::vector<List> lists;
    std::vector<Part> parts;
    // Each list's colours by layer, then by cell: where each colour's red lies, counted in
    // doubles from the layer's first red (four a slot).
    std::vector<uint32_t> from;
    std::vector<Piece> pieces;
    ChannelLetters letters;
    // Whether the letters' screen colours read only red, green and blue.
    bool rgbLetters = false;
    // The last cell's fixture and patch entry, as its full output leaves them.
    const Tarnwick::Fixture* lastFixture = nullptr;
    const FixturePatchCache::Patch* lastEntry = nullptr;
};

// A run's sums and screen colours, and the plans its lists hold to this pass.
struct SteadyRuns::Colours {
    ViewColour sums[ColorEffect::kCellRun];
    RgbaColor shown[ColorEffect::kCellRun];
    bool made[ColorEffect::kCellRun];
    int16_t bytes[3 * ColorEffect::kCellRun];
    const ColorEffect::ListPlan* plans[ColorEffect::kCellRun];
};

SteadyRuns::SteadyRuns() = default;

SteadyRuns::~SteadyRuns() = default;

bool SteadyRuns::use(bool on) { return wanted.exchange(on); }

bool SteadyRuns::inUse() { return wanted.load() && WideRuns::inUse(); }

bool SteadyRuns::output(ColorEffect& effect, uint64_t pass) {
    if (pass != m_pass) {
        m_pass = pass;
        m_place = 0;
    }
    const size_t place = m_place++;
    if (place >= kMostRuns) return false;
    if (place >= m_runs.size()) m_runs.resize(place + 1);
    const Run& run = m_runs[place];
    const Keys now = keys(effect);
    if (!holds(effect, run, now, pass)) return false;
    // The next run's reads asked for while this one goes out, if it is likely to take the
    // steady way too.
    const Run* next = place + 1 < m_runs.size() ? &m_runs[place + 1] : nullptr;
    write(effect, run, next && next->usable && next->keys == now ? next : nullptr);
    return true;
}

void SteadyRuns::keep(ColorEffect& effect) {
    // The run output() met last, if it was kept.
    const size_t place = m_place - 1;
    if (place >= kMostRuns || place >= m_runs.size()) return;
    Run& run = m_runs[place];
    // A run found not to take the steady way is not looked through again while it stays.
    const Keys now = keys(effect);
    const uint32_t* cells = effect.m_cells;
    const size_t count = effect.m_cellCount;
    if (run.usable || !(run.keys == now) || run.cells.size() != count ||
        !std::equal(cells, cells + count, run.cells.begin()))
        make(effect, run, now);
}

SteadyRuns::Keys SteadyRuns::keys(const ColorEffect& effect) {
    EffectEngine& engine = effect.m_engine;
    auto& manager = engine.manager();
    return {manager.viewIndexStamp(),       manager.sdkFixturesStamp(), manager.outputSlotsStamp(),
            engine.dmxBuffers.generation(), engine.patchGeneration(),   effect.m_colours.lows(),
            effect.m_colours.size()};
}

bool SteadyRuns::holds(ColorEffect& effect, const Run& run, const Keys& keys, uint64_t pass) {
    const uint32_t* cells = effect.m_cells;
    const size_t count = effect.m_cellCount;
    if (!run.usable || !(run.keys == keys) || run.cells.size() != count ||
        !std::equal(cells, cells + count, run.cells.begin()))
        return false;
    if (!effect.m_lettersKnown || !sameLetters(effect.m_lastLetters, run.letters)) return false;
    // The fixtures and views at the cells' indexes: the lists unchanged since the run was made.
    if (effect.mFixtures.stamp() != run.fixturesStamp ||
        effect.tessaroFixtureViews.stamp() != run.viewsStamp)
        return false;
    // Each list's plan of this pass: this effect on top, blending the same layers, whose
    // colours lie where they lay, by finite weights.
    if (!m_colours) m_colours = std::make_unique<Colours>();
    const ColorEffect::ListPlan** plans = m_colours->plans;
    for (size_t l = 0; l < run.lists.size(); ++l) {
        const Run::List& list = run.lists[l];
        const ColorEffect::ListPlan* plan = effect.listPlan(list.list, pass);
        if (!plan || plan->top != &effect || !plan->blend.any ||
            plan->blend.parts.size() != list.parts)
            return false;
        for (size_t p = 0; p < list.parts; ++p) {
            const auto& [layer, weight] = plan->blend.parts[p];
            const Run::Part& part = run.parts[list.partsAt + p];
            if (layer != part.effect || !std::isfinite(weight) ||
                layer->m_colours.lows() != part.colours ||
                layer->m_colours.size() != part.colourCount)
                return false;
        }
        plans[l] = plan;
    }
    return true;
}

void SteadyRuns::write(ColorEffect& effect, const Run& steady, const Run* next) {
    Colours& run = *m_colours;
    const ColorEffect::ListPlan* const* plans = run.plans;
    const size_t count = steady.cells.size();
    EffectEngine& engine = effect.m_engine;
    // A plain RGB run's sums, screen colours and bytes made in one pass, in registers.
    const bool inOnePass =
        steady.rgbLetters && effect.m_shownColor.rgbShortForm(steady.letters, engine.colorMixing);
    // The sums of all nine channels, of red to white alone where nothing else reads the rest
    // (a cell whose screen colour takes the long way is summed whole below).
    enum class Sum { Whole, Rgb, WithBytes };
    const auto sum = [&](size_t l, size_t from, size_t cells, Sum how) {
        const Run::List& list = steady.lists[l];
        double weights[EffectManager::kRunParts];
        for (size_t p = 0; p < list.parts; ++p) weights[p] = plans[l]->blend.parts[p].second;
        ColourSlots::Base bases[EffectManager::kRunParts];
        for (size_t p = 0; p < list.parts; ++p) bases[p] = steady.parts[list.partsAt + p].base;
        const WideRuns::Places colours{
            bases, steady.from.data() + list.fromAt + (from - list.first), list.count};
        if (how == Sum::Whole)
            WideRuns::sumCells(colours, weights, list.parts, cells, run.sums + from);
        else if (how == Sum::Rgb)
            WideRuns::sumRgbCells(colours, weights, list.parts, cells, run.sums + from);
        else
            WideRuns::rgbRun(colours, weights, list.parts, cells, run.shown + from, run.made + from,
                             run.bytes + 3 * from);
    };
    const Sum how = inOnePass ? Sum::WithBytes : steady.rgbLetters ? Sum::Rgb : Sum::Whole;
    for (size_t l = 0; l < steady.lists.size(); ++l)
        sum(l, steady.lists[l].first, steady.lists[l].count, how);
    effect.m_runLetters = steady.letters;
    if (!inOnePass)
        effect.m_shownColor.ofRun(&run.sums[0].red, count, steady.letters, engine.colorMixing,
                                  run.shown, run.made);
    auto& manager = engine.manager();
    auto& held = effect.m_held;
    auto& kept = effect.m_keptBuffer;
    const uint64_t generation = steady.keys.dmxGeneration;
    // What the next run reads, asked for a share a cell (a pointer running over its slots, a
    // layer's at a time, no bounds worked out a cell).
    const uint32_t* ahead = next ? next->from.data() : nullptr;
    const size_t aheadStep = next ? (next->from.size() + count - 1) / count : 0;
    size_t aheadList = 0, aheadPart = 0;
    const uint32_t* aheadEnd = ahead;
    const ColourSlots::Low* aheadBase = nullptr;
    // The next layer's slots of the next run, if any are left.
    const auto nextLayer = [&] {
        while (aheadList < next->lists.size()) {
            const Run::List& list = next->lists[aheadList];
            if (aheadPart < list.parts) {
                aheadBase = next->parts[list.partsAt + aheadPart].base.low;
                aheadEnd = next->from.data() + list.fromAt + (aheadPart + 1) * list.count;
                ++aheadPart;
                return true;
            }
            ++aheadList;
            aheadPart = 0;
        }
        return false;
    };
    const auto askAhead = [&] {
        // Mostly the share lies within one layer's slots.
        if (__builtin_expect(size_t(aheadEnd - ahead) >= aheadStep, 1)) {
            ahead = askForColours(aheadBase, ahead, aheadStep);
            return;
        }
        for (size_t wanted = aheadStep; wanted > 0;) {
            if (ahead == aheadEnd && !nextLayer()) return;
            const size_t left = size_t(aheadEnd - ahead);
            const size_t now = left < wanted ? left : wanted;
            ahead = askForColours(aheadBase, ahead, now);
            wanted -= now;
        }
    };
    TessaroTouchMoveView* const* const nextViews = next ? next->views.data() : nullptr;
    const size_t nextViewCount = next ? next->views.size() : 0;
    TessaroTouchMoveView* const* const views = steady.views.data();
    const RgbaColor* const shown = run.shown;
    const bool* const made = run.made;
    for (const Run::Piece& piece : steady.pieces) {
        // A piece not continuing the held run starts one, as writeBytes() would.
        if (held.buffer != piece.buffer || piece.address != held.first + int64_t(held.count)) {
            effect.writeHeldValues();
            if (kept.universe != piece.universe || kept.generation != generation)
                kept = {piece.universe, generation, piece.buffer};
            held.buffer = kept.buffer;
            held.first = piece.address;
        }
        int16_t* values = held.values + held.count;
        const size_t end = piece.first + piece.count;
        if (inOnePass)
            std::copy(run.bytes + 3 * piece.first, run.bytes + 3 * end, values);
        else
            for (size_t k = piece.first; k < end; ++k, values += 3)
                channelBytes(run.sums[k].red, run.sums[k].green, run.sums[k].blue, values);
        held.count += 3 * size_t(piece.count);
        for (size_t k = piece.first; k < end; ++k) {
            if (k + kOutputAhead < count) {
                __builtin_prefetch(&views[k + kOutputAhead]->effectColor, 1);
                __builtin_prefetch(&views[k + kOutputAhead]->fixtureFillColor, 1);
            }
            // The layers' colours the next run blends were written earlier in the frame and
            // have mostly left the nearer caches; its views were last read by the canvas.
            if (next) {
                askAhead();
                if (k < nextViewCount) {
                    __builtin_prefetch(&nextViews[k]->effectColor, 1);
                    __builtin_prefetch(&nextViews[k]->fixtureFillColor, 1);
                }
            }
            if (made[k]) {
                showOnView(*views[k], shown[k]);
            } else {
                if (steady.rgbLetters) {
                    size_t l = 0;
                    while (k >= steady.lists[l].first + steady.lists[l].count) ++l;
                    sum(l, k, 1, Sum::Whole);
                }
                effect.m_blended.position = effect.m_blended.index = 0;
                copyChannels(run.sums[k], effect.m_blended);
                showOnView(*views[k], effect.m_shownColor.of(effect.m_blended, steady.letters,
                                                             engine.colorMixing));
            }
        }
    }
    manager.markOutputsWritten(steady.outputSlots.data(), count);
    // What the last cell's full output would have left.
    effect.m_writtenPatch = {steady.lastFixture, steady.lastEntry};
    effect.m_lastLetters = steady.letters;
    effect.m_lettersKnown = true;
}

void SteadyRuns::make(const ColorEffect& effect, Run& run, const Keys& keys) {
    const auto& runCells = effect.m_runCells;
    const size_t count = effect.m_cellCount;
    run.usable = false;
    run.keys = keys;
    run.cells.assign(effect.m_cells, effect.m_cells + count);
    run.views.clear();
    run.outputSlots.clear();
    run.lists.clear();
    run.parts.clear();
    run.from.clear();
    run.pieces.clear();
    run.fixturesStamp = effect.mFixtures.stamp();
    run.viewsStamp = effect.tessaroFixtureViews.stamp();
    // Every cell written by this effect, by a blend, as a plain RGB patch in a universe's
    // channels whose entry holds under the frame's generation, its view's fixture its own.
    if (count == 0 || runCells.size() != count || keys.patchGeneration == 0) return;
    for (size_t k = 0; k < runCells.size(); ++k) {
        const auto& cell = runCells[k];
        const size_t i = cell.index;
        if (!cell.view || i >= effect.mFixtures.size() || !effect.mFixtures[i] ||
            i >= effect.m_fixturePatches.size() || i >= effect.m_outputCaches.size())
            return;
        const Tarnwick::Fixture* fixture = effect.mFixtures[i].get();
        const auto& kept = effect.m_fixturePatches[i];
        if (kept.fixture != fixture || !kept.entry ||
            !FixturePatchCache::heldBy(*kept.entry, *fixture) ||
            kept.entry->generation != keys.patchGeneration)
            return;
        const FixturePatchCache::Patch& patch = *kept.entry;
        if (!patch.patched || !patch.channels.plainRgb() || patch.universe < 0 ||
            patch.address < 0 || patch.address > DmxUniverseBuffer::kSize - 3)
            return;
        if (k == 0) {
            run.letters = patch.letters;
            run.rgbLetters = ShownColorMemo::readsRgbAlone(patch.letters);
        } else if (!sameLetters(patch.letters, run.letters))
            return;
        const auto& output = effect.m_outputCaches[i];
        if (output.fixtureStamp != keys.sdkFixtures || output.fixture != fixture ||
            output.outputSlotStamp != keys.outputSlots)
            return;
        if (run.pieces.empty() || run.pieces.back().universe != patch.universe ||
            patch.address != run.pieces.back().address + 3 * int64_t(run.pieces.back().count)) {
            auto buffer = effect.m_engine.dmxBuffers.buffer(size_t(patch.universe));
            if (!buffer) return;
            run.pieces.push_back(
                {uint32_t(k), 0, patch.universe, patch.address, std::move(buffer)});
        }
        ++run.pieces.back().count;
        if (run.lists.empty() || run.lists.back().list != cell.effects) {
            const ColorEffect::ListPlan* plan = cell.plan;
            if (!plan || plan->top != &effect || !plan->blend.any ||
                plan->blend.parts.size() > EffectManager::kRunParts)
                return;
            run.lists.push_back({cell.effects, uint32_t(k), 0, uint32_t(plan->blend.parts.size()),
                                 uint32_t(run.parts.size()), 0});
            for (const auto& [layer, weight] : plan->blend.parts)
                run.parts.push_back({layer, layer->m_colours.lows(), layer->m_colours.size(), {}});
        }
        ++run.lists.back().count;
        run.views.push_back(cell.view);
        if (output.outputSlot > UINT32_MAX) return;
        run.outputSlots.push_back(uint32_t(output.outputSlot));
        run.lastFixture = fixture;
        run.lastEntry = kept.entry;
    }
    // Each list's colours by layer, then by cell, as the blend reads them.
    for (Run::List& list : run.lists) {
        list.fromAt = run.from.size();
        for (size_t p = 0; p < list.parts; ++p) {
            Run::Part& part = run.parts[list.partsAt + p];
            const ColorEffect* layer = part.effect;
            part.base = layer->m_colours.base();
            size_t lacking = 0;
            for (size_t k = list.first; k < list.first + list.count; ++k) {
                const auto& cell = runCells[k];
                const uint32_t slot =
                    layer == &effect ? cell.slot : layer->currentViewSlot(cell.view, cell.index);
                if (slot == ColorEffect::kNoColourSlot) {
                    ++lacking;
                    run.from.push_back(0);
                    continue;
                }
                if (slot > UINT32_MAX / 4) return;
                run.from.push_back(4 * slot);
            }
            // A layer colouring none of the list's cells adds zeros to them until its colours
            // move (a cell it colours takes a slot more); one colouring some of them may colour
            // the rest in its next pass: the run is made again next time.
            if (lacking == list.count) {
                part.base = kNoViewColours;
                std::fill(run.from.end() - list.count, run.from.end(), 0);
            } else if (lacking) {
                run.cells.clear();
                return;
            }
        }
    }
    run.usable = true;
}

}  // namespace Plendra
