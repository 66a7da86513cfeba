/*
 * Turns the colours an effect works out for its cells into DMX bytes, view colours and recorded
 * show values, and routes parameter changes to the effect and its layer. Cell i stands for view i
 * and fixture i together. Colours are first stored in a slot for each view; the effect on top of
 * the view's list then blends and gives out the result, cell by cell or in runs. DMX values of
 * neighbouring fixtures are held back and written to the universe as one block. Most lookups are
 * kept with a stamp, generation or pass number and asked again once that number changes.
 */
#include "Effects/ColorEffect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <unordered_set>
#include <utility>

#include "Effects/CellOutput.h"
#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Effects/WideRuns.h"

namespace Plendra {

namespace {

// A value as the layer's 16-bit attribute: truncated toward zero, wider
// values saturated, not-a-number 0.
int16_t layerInt(double value) {
    // Not-a-number has to go first: it fails both range tests below and would reach the cast,
    // whose result is then undefined. For the rest, 40000 is stored as 32767 and -3.7 as -3.
    if (std::isnan(value)) return 0;
    value = std::trunc(value);
    if (value > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
    if (value < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
    return static_cast<int16_t>(value);
}

// Not-a-number fails both comparisons and comes out unchanged; updateTime counts on that and turns
// it into 1 afterwards.
double clampUnit(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Room for all the effect's views at once when a per-view list first fills: a matrix's lists
// are then as long as its views, not up to twice that. Past the views they grow as usual.
template <class List>
void roomForViews(List& list, size_t views) {
    // Acts only when the next element would make the list grow anyway. With 500 views an empty
    // list gets room for 500 at once, and later calls leave it alone until it is full.
    if (list.size() == list.capacity() && list.size() < views) list.reserve(views);
}

const ChannelLetters& noLetters() {
    static const ChannelLetters none = ChannelLetters::of("");
    return none;
}

// Where each channel code's colour value lies in a view's colour.
using ViewValue = double ColorEffect::ViewColour::*;
// Pairs a ColorMix member with the ViewColour member holding the same value, so a channel code can
// be read from either type. A value with no counterpart gives null.
constexpr ViewValue viewValue(FixturePatchCache::Channels::Value value) {
    using V = ColorEffect::ViewColour;
    if (value == &ColorMix::red) return &V::red;
    if (value == &ColorMix::green) return &V::green;
    if (value == &ColorMix::blue) return &V::blue;
    if (value == &ColorMix::white) return &V::white;
    if (value == &ColorMix::coldWhite) return &V::coldWhite;
    if (value == &ColorMix::warmWhite) return &V::warmWhite;
    if (value == &ColorMix::amber) return &V::amber;
    if (value == &ColorMix::colorTemperature) return &V::colorTemperature;
    if (value == &ColorMix::dimmer) return &V::dimmer;
    return nullptr;
}
template <size_t... Code>
constexpr std::array<ViewValue, sizeof...(Code)> viewValues(std::index_sequence<Code...>) {
    return {viewValue(FixturePatchCache::Channels::valueOf(uint8_t(Code)))...};
}
// Indexed by channel code and built at compile time, so outputBlended reads a colour value without
// a search. Entries can be null, so a code without a value must not be read through it; writeBytes
// reads only codes other than 0.
constexpr auto kViewValues =
    viewValues(std::make_index_sequence<FixturePatchCache::Channels::kCodes>{});

}  // namespace

// Works the letters out from the name on each call; a caller that already holds the letters should
// use the overload below.
ColorMix colorForChannels(const ColorMix& c, const std::string& name) {
    return colorForChannels(c, ChannelLetters::of(name));
}

ColorMix colorForChannels(const ColorMix& c, const ChannelLetters& n) {
    ColorMix out;
    // A fixture with nothing but a dimmer is given its dimmer level in all three colours, so a
    // dimmer of 128 comes out as the grey 128, 128, 128. Position and index are not carried over
    // here.
    if (n.dimmerOnly) {
        out.allFYXChannelTypes = ColorMix::redTypes();
        out.red = out.green = out.blue = c.dimmer;
        out.dimmer = c.dimmer;
        return out;
    }
    out.allFYXChannelTypes = c.allFYXChannelTypes;
    out.position = c.position;
    out.index = c.index;
    out.red = n.red ? c.red : 0;
    out.green = n.green ? c.green : 0;
    out.blue = n.blue ? c.blue : 0;
    out.amber = n.amber ? c.amber : 0;
    out.white = n.white ? c.white : 0;
    out.colorTemperature = n.colorTemperature ? c.colorTemperature : 0;
    out.coldWhite = n.coldWhite ? c.coldWhite : 0;
    out.warmWhite = n.warmWhite ? c.warmWhite : 0;
    // A missing dimmer counts as full, 255, while a missing colour counts as 0.
    out.dimmer = n.dimmer ? c.dimmer : 255;
    return out;
}

ColorEffect::ColorEffect(EffectEngine& engine) : Effect(engine) {}

const std::vector<EffectParameterName>& ColorEffect::parameterNames() const {
    static const std::vector<EffectParameterName> none;
    return none;
}

void ColorEffect::start() { start(m_engine.now()); }

// Both start times are set together: updateTime measures the fades from startingTime and the
// effect's own time from the signal's. Setting one alone would let the two run apart.
void ColorEffect::start(double at) {
    m_engine.effectLock.syncOrInline([&] {
        startingTime = at;
        runningFadeTime = 0;
        timeIntoEffect = 0;
        mIndexColor1 = 0;
        mSignal->mStartEffectTime = at;
    });
}

// Also reached from routeParameter, where setParameter has already gone through the effect lock,
// hence syncOrInline here instead of sync.
void ColorEffect::setSize(float value) {
    storeInLayer(EffectParameterName::Size, value);
    m_engine.effectLock.syncOrInline([&] { mSignal->mSize = value; });
}

void ColorEffect::setFade(float value) {
    // The signal takes a fraction and the layer the percentage: 50 is 0.5 in mFade and 50 in the
    // layer.
    m_engine.effectLock.syncOrInline([&] { mSignal->mFade = value / 100; });
    storeInLayer(EffectParameterName::Fade, value);
}

void ColorEffect::updateTime(double t) {
    timeIntoEffect = t - mSignal->mStartEffectTime;
    // The skip is this frame's: one set while a paused effect's start lay ahead would drop the
    // first cell of the frame it starts in, a dark frame at its layer's start.
    skip = false;
    runningFadeTime = t - startingTime;
    tessaroEffectFadeWeight = 1;
    // An effect without a layer plays at full weight.
    if (!tessaroLayer) return;
    // The duration is in milliseconds and a fade counts ten of them a unit. With a duration of
    // 5000 and a fadeOut of 100, the fade lasts 1000 ms and starts at 4000, so at 4500 the weight
    // is 0.5.
    const double in = tessaroLayer->fadeIn;
    const double out = tessaroLayer->fadeOut;
    const double duration = tessaroLayer->duration;
    // A negative fade-in turns off both fades, leaving the weight at 1, and returns before the
    // skip is looked at.
    if (in < 0) return;
    double inWeight = clampUnit(runningFadeTime / (in * 10));
    double outWeight = clampUnit(1 - (runningFadeTime - (duration - out * 10)) / (out * 10));
    // A fade of 0 at the very moment it would start divides 0 by 0, which passes through clampUnit
    // as not-a-number.
    if (std::isnan(inWeight)) inWeight = 1;
    if (std::isnan(outWeight)) outWeight = 1;
    // A fade of 0 is left out whatever its division gave. Where the two fades overlap they
    // multiply: half in and half out plays at a quarter.
    tessaroEffectFadeWeight = (out != 0 ? outWeight : 1) * (in != 0 ? inWeight : 1);
    if (timeIntoEffect < 0) skip = true;
}

void ColorEffect::storeColors(std::vector<ColorMix> colors) {
    m_engine.effectLock.sync([&] {
        // The colours and what colorsChanged derives from them change under one hold of the lock,
        // so a frame on that lock cannot meet new colours with old derived values.
        mColors = std::move(colors);
        colorsChanged();
    });
}

void ColorEffect::setColors(std::vector<ColorMix> colors) { storeColors(std::move(colors)); }

// A change to the view list must be followed by viewsChanged under the same hold of the lock, or
// the slots kept by index would still point at the views that stood there before.
void ColorEffect::setFixtureViews(std::vector<ViewRef> views) {
    m_engine.effectLock.sync([&] {
        tessaroFixtureViews = std::move(views);
        viewsChanged();
    });
}

void ColorEffect::removeFixtureView(const ViewRef& view) { removeFixtureViews({view}); }

void ColorEffect::removeFixtureViews(const std::vector<ViewRef>& views) {
    // The addresses are gathered before the lock is taken, so the hold is a single walk over the
    // list. Every entry of a given view goes, however often it stands in the list.
    const std::unordered_set<const TessaroTouchMoveView*> gone = [&] {
        std::unordered_set<const TessaroTouchMoveView*> set;
        for (const auto& view : views) set.insert(view.get());
        return set;
    }();
    m_engine.effectLock.sync([&] {
        erase_if(tessaroFixtureViews, [&](const ViewRef& v) { return gone.contains(v.get()); });
        viewsChanged();
    });
}

void ColorEffect::addFixtureView(const ViewRef& view) { addFixtureViews({view}); }

void ColorEffect::addFixtureViews(const std::vector<ViewRef>& views) {
    std::unordered_set<const TessaroTouchMoveView*> fresh;
    for (const auto& view : views) fresh.insert(view.get());
    m_engine.effectLock.sync([&] {
        // After this loop fresh holds only the views not yet in the list. If none are left, the
        // list and everything kept by index stay as they are.
        for (const auto& v : tessaroFixtureViews) fresh.erase(v.get());
        if (fresh.empty()) return;
        // Walks the given list, not the set, to keep its order; erase succeeds once for each view,
        // so a repeated one is added once. Adding B, C, C to A, B gives A, B, C.
        for (const auto& view : views)
            if (fresh.erase(view.get())) tessaroFixtureViews.push_back(view);
        viewsChanged();
    });
}

// Unlike a view, a fixture already in the list is added again. The show data is told only after
// the lock has been let go.
void ColorEffect::addFixture(const Tarnwick::Fixture::Ref& fixture) {
    m_engine.effectLock.sync([&] { mFixtures.push_back(fixture); });
    m_engine.showData.fixtureLoaded();
}

void ColorEffect::removeFixture(const Tarnwick::Fixture::Ref& fixture) {
    removeFixtures({fixture});
}

void ColorEffect::removeFixtures(const std::vector<Tarnwick::Fixture::Ref>& fixtures) {
    // Counts how often each fixture was given, as the list may hold it several times: removing A
    // once from A, A, B leaves one A and the B. The predicate changes these counts through a
    // reference, so they survive the algorithm copying it.
    std::unordered_map<const Tarnwick::Fixture*, size_t> left;
    for (const auto& fixture : fixtures) ++left[fixture.get()];
    m_engine.effectLock.sync([&] {
        erase_if(mFixtures, [&](const Tarnwick::Fixture::Ref& f) {
            auto it = left.find(f.get());
            if (it == left.end() || it->second == 0) return false;
            --it->second;
            return true;
        });
    });
}

bool ColorEffect::ownsFixture(const Tarnwick::Fixture::Ref& fixture, size_t) {
    return m_engine.fixtureAreasLock.sync([&] {
        const auto& areas = m_engine.manager().fixtureAreasOf(fixture);
        if (areas.empty()) return true;
        // Of several areas holding a fixture only the last one owns it, and an effect without an
        // area owns none of them. A fixture in no area is owned by any effect.
        return playWriteArea && playWriteArea == areas.back();
    });
}

// Tells whether the pass can be left out because nothing of it would show. An effect that carries
// state from frame to frame, such as a bouncing chaser, has to play regardless or its state would
// stand still. The manager is asked last, after the plain tests.
bool ColorEffect::passUnseen(double t, const std::vector<const Effect*>& passed) {
    // A pass with its first cell still to skip plays: it takes that skip.
    return !skip && !m_engine.manager().effectPreview && passKeepsNoState(t) &&
           m_engine.manager().unseenInPass(*this, passed);
}

bool ColorEffect::skippedForPlayWrite(size_t index) {
    return m_engine.fixtureViewModel.showPlayAndWriteScreen && index < mFixtures.size() &&
           !ownsFixture(mFixtures[index], index);
}

// Gives out one cell at once, where applyCellColours does a whole run. The colour goes into the
// view's slot even when another effect is on top, so the store has to stay ahead of the test that
// returns.
void ColorEffect::applyColorToFixture(const ColorMix& color, size_t i) {
    if (!takesCell(i)) return;
    TessaroTouchMoveView* view = tessaroFixtureViews[i].get();
    // Has to come before viewEffects, which on a miss looks the view up in the entry this call
    // makes for the index.
    ViewCache& cache = viewCache(i, view);
    ViewColour own;
    own.store(color);
    m_colours.at(cache.colour).put(own);
    const auto* effects = viewEffects(i, m_engine.manager().viewIndexStamp());
    // Null outside a frame pass or when the pass has met more lists than it keeps plans for; the
    // top effect is then asked for directly.
    const ListPlan* plan = listPlan(effects, m_engine.framePass());
    if ((plan ? plan->top : EffectManager::topRunningEffect(effects)) != this) return;
    outputWritten(view, i, effects, plan, own, color);
}

// Picks the colour to give out: the blend with the other effects while playing, or this effect's
// own colour when stopped or when the blend yields nothing. The caller must already know that this
// effect is on top.
void ColorEffect::outputWritten(TessaroTouchMoveView* view, size_t i, const ViewEffects* effects,
                                const ListPlan* plan, const ViewColour& own,
                                const ColorMix& color) {
    if (m_engine.timeViewModel.playMode != PlayMode::STOPPED) {
        if (plan) {
            if (EffectManager::blendInto(plan->blend, view, this, &own, i, m_blended)) {
                outputColor(m_blended, i, view, false);
                return;
            }
        } else {
            const ColorMix blended =
                EffectManager::blendedColor(view, effects, priorityNumber, this, &color);
            // A position of -1 is taken as no blend, and the effect's own colour is used.
            if (blended.position != -1) {
                outputColor(blended, i, view, false);
                return;
            }
        }
    }
    outputColor(color, i, view, false);
}

// Gives out the cells gathered in m_cells in three stages: find those this effect is on top of,
// blend neighbours sharing a plan, then write each in order. Every way out must clear the count
// and raise m_cellRun, because a view met at two indexes is told apart by the run its slot was
// last written in.
void ColorEffect::applyCellColours() {
    const uint64_t indexStamp = m_engine.manager().viewIndexStamp();
    const uint64_t pass = m_engine.framePass();
    if (pass != 0 && writesNothing(pass, indexStamp)) {
        m_cellCount = 0;
        ++m_cellRun;
        return;
    }
    const bool playing = m_engine.timeViewModel.playMode != PlayMode::STOPPED;
    const bool live = !m_engine.showData.generatingNSAData;
    // The run as the frame before gave it out, where it takes the steady way whole.
    const bool steady =
        pass != 0 && playing && live && m_engine.passEffect() == this && SteadyRuns::inUse();
    if (steady && m_steadyRuns.output(*this, pass)) {
        m_cellCount = 0;
        ++m_cellRun;
        return;
    }
    // The list met last and what it gives: neighbouring cells mostly share their list.
    const ViewEffects* list = nullptr;
    const ListPlan* plan = nullptr;
    const ColorEffect* top = nullptr;
    // The list itself may be null, so it cannot show whether a cell has been met yet. Without this
    // flag a first cell with a null list would match the starting value and its top effect would
    // never be asked for.
    bool known = false;
    m_runCells.clear();
    for (const uint32_t i : std::span(m_cells, m_cellCount)) {
        TessaroTouchMoveView* view = tessaroFixtureViews[i].get();
        ViewCache& cache = viewCache(i, view);
        const auto* effects = viewEffects(i, indexStamp);
        if (!known || effects != list) {
            list = effects;
            plan = listPlan(effects, pass);
            top = plan ? plan->top : EffectManager::topRunningEffect(effects);
            known = true;
        }
        if (top != this) continue;
        // The first use makes room for a full run, so the list does not grow step by step in later
        // frames; clear above keeps that room.
        if (m_runCells.capacity() == 0) m_runCells.reserve(kCellRun);
        m_runCells.push_back({i, cache.colour, view, effects, plan});
    }
    // A few cells at a time, those sharing a plan blended together (their colours only read
    // meanwhile) with their screen colours, then each given out in its order: a step's colours
    // stay in the nearest cache beside the views and patches its output reads.
    if (!m_run) m_run = std::make_unique<RunColours>();
    RunColours& run = *m_run;
    EffectManager::BlendCell blendCells[kBlendStep];
    // The stamps are read once for the whole run; outputSteady compares each cell's kept fixture
    // and output slot with them.
    const RunKeys keys{m_engine.manager().sdkFixturesStamp(), m_engine.manager().outputSlotsStamp(),
                       m_engine.passEffect() == this};
    // If kBlendStep were 16, 40 cells would go as 0 to 15, 16 to 31 and 32 to 39. The arrays in
    // run are indexed from the start of the step, hence the k - step and from - step below.
    for (size_t step = 0; step < m_runCells.size(); step += kBlendStep) {
        const size_t end = std::min(m_runCells.size(), step + kBlendStep);
        // Cuts the step into stretches of cells with the same plan. When stopped nothing is
        // blended, and the cells go on to outputWritten, which then gives their own colours.
        for (size_t from = step; playing && from < end;) {
            const ListPlan* shared = m_runCells[from].plan;
            size_t to = from;
            for (; to < end && m_runCells[to].plan == shared; ++to)
                blendCells[to - from] = {m_runCells[to].view, m_colours.read(m_runCells[to].slot),
                                         m_runCells[to].index};
            // Without a plan or anything to blend, the entries of run are left from earlier use.
            // That is why later code tests the plan and blend.any before it reads made, shown or
            // sums.
            if (shared && shared->blend.any) {
                const size_t at = from - step, count = to - from;
                EffectManager::blendRun(shared->blend, this, blendCells, count, run.sums + at);
                // The screen colours are made on the guess that these cells have the letters of
                // the view written last. shownColour and outputSteady compare the letters before
                // using them, so a wrong guess only costs the work.
                m_runLetters = m_lastLetters;
                if (m_lettersKnown)
                    m_shownColor.ofRun(&run.sums[at].red, count, m_runLetters, m_engine.colorMixing,
                                       run.shown + at, run.made + at);
                else
                    std::fill_n(run.made + at, count, false);
            }
            from = to;
        }
        for (size_t k = step; k < end; ++k) {
            // The cells whose output takes the steady way, then one the full way.
            if (playing && live) {
                // Moves k past the cells done. The cell that stopped the steady way takes the full
                // way below, which may open a new held run, and the next turn tries the steady way
                // again.
                k += outputSteady(m_runCells.data() + k, end - k, run, k - step, keys);
                if (k == end) break;
            }
            const RunCell& cell = m_runCells[k];
            if (playing && cell.plan && cell.plan->blend.any) {
                const RgbaColor* shown = run.made[k - step] ? &run.shown[k - step] : nullptr;
                if (live) {
                    outputBlended(run.sums[k - step], shown, cell.index, cell.view);
                    continue;
                }
                // While show data is being generated the blend has to be a ColorMix, as
                // recordShowValues reads its members. m_runShown is lent for this one call and
                // taken back, so no other cell picks it up.
                m_blended.position = m_blended.index = 0;
                copyChannels(run.sums[k - step], m_blended);
                m_runShown = shown;
                outputColor(m_blended, cell.index, cell.view, false);
                m_runShown = nullptr;
                continue;
            }
            // Left for cells with nothing to blend or a stopped player: the colour stored earlier
            // is read back from its slot and goes the same way as a single cell.
            const ViewColour colour = m_colours.colour(cell.slot);
            copyChannels(colour, m_cellMix);
            outputWritten(cell.view, cell.index, cell.effects, cell.plan, colour, m_cellMix);
        }
    }
    // Reached only when the kept run was not used this frame; what has just been given out is kept
    // for the next one to try.
    if (steady) m_steadyRuns.keep(*this);
    m_cellCount = 0;
    ++m_cellRun;
}

bool ColorEffect::useSteadyRuns(bool on) { return SteadyRuns::use(on); }

bool ColorEffect::writesNothing(uint64_t pass, uint64_t indexStamp) {
    // The manager is asked once a pass, and again within it if the view index has changed
    // meanwhile.
    if (pass != m_writesAskedPass || indexStamp != m_writesAskedStamp) {
        m_writesNothing = m_engine.manager().writesNoView(*this);
        m_writesAskedPass = pass;
        m_writesAskedStamp = indexStamp;
    }
    return m_writesNothing;
}

void ColorEffect::outputBlended(const ViewColour& colour, const RgbaColor* runShown, size_t i,
                                TessaroTouchMoveView* view) {
    // Cleared first because writeBytes can return before it notes a patch; viewLetters would then
    // take the patch of the cell before.
    m_writtenPatch = {};
    writeBytes(i, [&colour](uint8_t code) { return colour.*kViewValues[code]; });
    if (!view) return;
    prefetchViewsAhead(i);
    // The ColorMix is built only if shownColour calls for it, when no ready screen colour fits.
    // The DMX bytes were read straight from the blend.
    showOutput(i, view, shownColour(i, view, runShown, [&]() -> const ColorMix& {
                   m_blended.position = m_blended.index = 0;
                   copyChannels(colour, m_blended);
                   return m_blended;
               }));
}

// Writes cells from the front for as long as each one simply continues the held DMX run, and
// returns how many it did. The first cell to miss a condition is left untouched for the full way.
// It needs a run already opened by writeBytes in this effect's own pass, otherwise it does none.
size_t ColorEffect::outputSteady(const RunCell* cells, size_t count, const RunColours& run,
                                 size_t at, const RunKeys& keys) {
    // The held run lies in its buffer's universe, that of the buffer kept while the list's
    // generation stays: a patch continuing it is written there.
    if (!keys.ownPass || !m_held.buffer || m_held.buffer != m_keptBuffer.buffer) return 0;
    const int64_t universe = m_keptBuffer.universe;
    const uint64_t generation = m_keptBuffer.generation;
    const ChannelLetters letters = m_runLetters;
    const size_t fixtures = mFixtures.size();
    const size_t patches = m_fixturePatches.size();
    const size_t outputs = m_outputCaches.size();
    auto& manager = m_engine.manager();
    // Counted locally and put back after the loop, so nothing inside the loop may write out or
    // reset the held run.
    size_t held = m_held.count;
    const FixturePatch* last = nullptr;
    size_t k = 0;
    for (; k < count; ++k) {
        const RunCell& cell = cells[k];
        const size_t i = cell.index;
        // The plan tests come before made, which is only set for blended cells, and the index
        // tests before the three lists are read: these can be shorter than the view list.
        if (!cell.plan || !cell.plan->blend.any || !run.made[at + k] || !cell.view ||
            i >= fixtures || i >= patches || i >= outputs)
            break;
        const FixturePatch& kept = m_fixturePatches[i];
        const Tarnwick::Fixture* fixture = mFixtures[i].get();
        if (!fixture || kept.fixture != fixture || !m_engine.patchHolds(kept.entry, *fixture))
            break;
        const FixturePatchCache::Patch& patch = *kept.entry;
        // The patch must start right where the held values end: with 6 values from address 10 on,
        // only address 16 fits. The generation is read anew for each cell, so replaced buffers end
        // the steady way at once.
        if (!patch.patched || !patch.channels.plainRgb() || patch.universe != universe ||
            patch.address != m_held.first + int64_t(held) || std::size(m_held.values) - held < 3 ||
            generation != m_engine.dmxBuffers.generation())
            break;
        // The view's fixture the one written, its output slot known, the run's letters its own.
        const OutputCache& output = m_outputCaches[i];
        if (output.fixtureStamp != keys.fixturesStamp || output.fixture != fixture ||
            output.outputSlotStamp != keys.outputSlotsStamp || !sameLetters(patch.letters, letters))
            break;
        if (i + kOutputAhead < patches)
            __builtin_prefetch(m_fixturePatches[i + kOutputAhead].entry);
        const ViewColour& colour = run.sums[at + k];
        channelBytes(colour.red, colour.green, colour.blue, m_held.values + held);
        held += 3;
        prefetchViewsAhead(i);
        showOnView(*cell.view, run.shown[at + k]);
        manager.markOutputWritten(output.outputSlot);
        last = &kept;
    }
    m_held.count = held;
    // What the last cell's full output would have left.
    if (last) {
        m_writtenPatch = {last->fixture, last->entry};
        m_lastLetters = last->entry->letters;
        m_lettersKnown = true;
    }
    return k;
}

void ColorEffect::outputColor(const ColorMix& color, size_t i, TessaroTouchMoveView* view,
                              bool white) {
    // While show data is generated the colour is only recorded: neither the DMX buffers nor the
    // views are touched.
    if (m_engine.showData.generatingNSAData) {
        recordShowValues(color, i);
        return;
    }
    m_writtenPatch = {};
    writeDMXValues(color, i);
    if (!view) return;
    // Makes sure the index has its entry for this view, as the fixture and output slot lookups in
    // showOutput and viewLetters index the caches without a check.
    viewCache(i, view);
    prefetchViewsAhead(i);
    showOutput(i, view,
               white
                   ? RgbaColor::white()
                   : shownColour(i, view, m_runShown, [&]() -> const ColorMix& { return color; }));
}

// Takes the colour as a callable so that it is made only when the ready screen colour does not
// fit. The view must have its cache entry by now.
template <class Mix>
RgbaColor ColorEffect::shownColour(size_t i, const TessaroTouchMoveView* view,
                                   const RgbaColor* runShown, Mix mix) {
    const ChannelLetters& letters = viewLetters(i, view);
    // The run's screen colours were made for the letters its cell before had.
    if (runShown && sameLetters(letters, m_runLetters)) return *runShown;
    return m_shownColor.of(mix(), letters, m_engine.colorMixing);
}

void ColorEffect::showOutput(size_t i, TessaroTouchMoveView* view, const RgbaColor& shown) {
    showOnView(*view, shown);
    m_engine.manager().markOutputWritten(outputSlot(i, view));
}

// The canvas has read the views' colours since the last frame, on another core: the colours a
// few views on are asked for, to be written, ahead of their turn.
void ColorEffect::prefetchViewsAhead(size_t i) const {
    if (i + kOutputAhead < tessaroFixtureViews.size())
        if (const TessaroTouchMoveView* next = tessaroFixtureViews[i + kOutputAhead].get()) {
            __builtin_prefetch(&next->effectColor, 1);
            __builtin_prefetch(&next->fixtureFillColor, 1);
        }
}

// The letters come from the view's own fixture, which need not be the fixture at this index in
// mFixtures. A view without a fixture gets the empty letters.
const ChannelLetters& ColorEffect::viewLetters(size_t i, const TessaroTouchMoveView* view) {
    const auto* fixture = viewFixture(i, view);
    // The view's fixture is mostly the one just written: its patch is not asked again.
    const ChannelLetters& letters = !fixture ? noLetters()
                                    : fixture == m_writtenPatch.fixture
                                        ? m_writtenPatch.entry->letters
                                        : patchAt(i, *fixture).letters;
    // Remembered as the guess for the screen colours of the next step of cells.
    m_lastLetters = letters;
    m_lettersKnown = true;
    return letters;
}

const FixturePatchCache::Patch& ColorEffect::patchAt(size_t i, const Tarnwick::Fixture& fixture) {
    // Fixtures are written in their order and their entries lie apart: the entry a few
    // fixtures on is asked for from memory now, so it is there when its turn comes.
    if (i + kOutputAhead < m_fixturePatches.size())
        __builtin_prefetch(m_fixturePatches[i + kOutputAhead].entry);
    // The entry counts only for the fixture it was made for: once the list has shifted, another
    // fixture stands at this index and gets a new entry.
    if (i < m_fixturePatches.size() && m_fixturePatches[i].fixture == &fixture)
        return m_engine.patchOf(fixture, m_fixturePatches[i].entry);
    return newPatchAt(i, fixture);
}

const FixturePatchCache::Patch& ColorEffect::newPatchAt(size_t i,
                                                        const Tarnwick::Fixture& fixture) {
    if (i >= m_fixturePatches.size()) {
        roomForViews(m_fixturePatches, tessaroFixtureViews.size());
        m_fixturePatches.resize(i + 1);
    }
    // Taken after the resize, which may move the list. The patch returned does not lie in this
    // list, so a later resize does not touch it.
    auto& kept = m_fixturePatches[i];
    kept = {&fixture, nullptr};
    return m_engine.patchOf(fixture, kept.entry);
}

ColorEffect::ViewCache& ColorEffect::newViewCache(size_t i, const TessaroTouchMoveView* view) {
    // The three lists grow together, so an index with a view entry also has one for its effects
    // and one for its output.
    if (i >= m_viewCaches.size()) {
        roomForViews(m_viewCaches, tessaroFixtureViews.size());
        roomForViews(m_viewEffectsCaches, tessaroFixtureViews.size());
        roomForViews(m_outputCaches, tessaroFixtureViews.size());
        m_viewCaches.resize(i + 1);
        m_viewEffectsCaches.resize(i + 1);
        m_outputCaches.resize(i + 1);
    }
    auto& known = m_viewCaches[i];
    if (m_colourSlots.empty()) m_colourSlots.reserve(tessaroFixtureViews.size());
    // A slot belongs to a view, not to an index: a view at indexes 2 and 7 has one colour. The new
    // slot's number is the present count, so the colours, runs and owners must each grow by
    // exactly one below.
    auto [slot, fresh] = m_colourSlots.try_emplace(view, uint32_t(m_colours.size()));
    if (fresh) {
        m_colours.roomFor(tessaroFixtureViews.size());
        roomForViews(m_slotRuns, tessaroFixtureViews.size());
        roomForViews(m_slotOwners, tessaroFixtureViews.size());
        m_colours.add();
        m_slotRuns.push_back(0);
        m_slotOwners.push_back(uint32_t(i));
    }
    const uint32_t colour = slot->second;
    uint32_t& owner = m_slotOwners[colour];
    if (owner != kSharedSlot && owner != uint32_t(i)) {
        // The view is met at a second index: every cache of its slot checks the slot's run
        // from now on, and the slot counts as written in this run, as the first may have been.
        if (owner < m_indexSlots.size() && m_indexSlots[owner] == colour)
            m_indexSlots[owner] |= kSharedIndexSlot;
        owner = kSharedSlot;
        m_slotRuns[colour] = m_cellRun;
    }
    known = {view, colour};
    // What was kept here was for the view that stood at this index before, so it is dropped
    // together with that entry.
    m_viewEffectsCaches[i] = {};
    m_outputCaches[i] = {};
    return known;
}

// Called on the effect lock by whatever changes the view list. The slots are only marked as out of
// date; newIndexSlot rebuilds them when one is next asked for.
void ColorEffect::viewsChanged() {
    m_indexSlotsHold = false;
    m_engine.manager().viewsChanged();
}

uint32_t ColorEffect::newIndexSlot(size_t index) {
    // The first question after a change empties the whole list, and each index is then filled as
    // it is asked for.
    if (!m_indexSlotsHold || m_indexSlots.size() != tessaroFixtureViews.size()) {
        m_indexSlots.assign(tessaroFixtureViews.size(), kNoIndexSlot);
        m_indexSlotsHold = true;
    }
    // A slot a view: far fewer than the top bit leaves room for.
    const uint32_t colour = viewCache(index, tessaroFixtureViews[index].get()).colour;
    // Read after viewCache, since that call may just have found the view at a second index and
    // marked its slot as shared. The flag shares the number with the slot: slot 5, when shared, is
    // 5 with the flag bit set.
    const uint32_t known = colour | (m_slotOwners[colour] == kSharedSlot ? kSharedIndexSlot : 0);
    m_indexSlots[index] = known;
    return known;
}

// Finds or makes the plan for a list of effects, so cells sharing the list work out the top effect
// and the blend once a pass. Null sends the caller to the slower way, with the same choice of top
// effect.
const ColorEffect::ListPlan* ColorEffect::newListPlan(const ViewEffects* list) {
    constexpr size_t kMostLists = 8;
    const uint64_t pass = m_engine.framePass();
    // Plans are dropped when the pass number changes, so outside a pass, at 0, nothing would ever
    // end one and none is kept.
    if (pass == 0) return nullptr;
    if (pass != m_listPlansPass) {
        m_listPlans.clear();
        m_listPlansPass = pass;
    }
    for (size_t k = 0; k < m_listPlans.size(); ++k)
        if (m_listPlans[k].list == list) {
            m_lastPlan = k;
            return &m_listPlans[k];
        }
    if (m_listPlans.size() >= kMostLists) return nullptr;
    // A run of cells keeps its cells' plans while later cells add theirs: they stay in place.
    if (m_listPlans.capacity() < kMostLists) m_listPlans.reserve(kMostLists);
    auto& plan = m_listPlans.emplace_back();
    plan.list = list;
    plan.top = EffectManager::topRunningEffect(list);
    EffectManager::planBlend(list, priorityNumber, plan.blend);
    m_lastPlan = m_listPlans.size() - 1;
    return &plan;
}

// Needs the index's view entry, from which it takes the view. The stamp given is the one the
// caller read, and the list is used until the view index has another.
const ColorEffect::ViewEffects* ColorEffect::newViewEffects(size_t index, uint64_t indexStamp) {
    ViewEffectsCache& cache = m_viewEffectsCaches[index];
    cache.effects = m_engine.manager().effectsOnView(m_viewCaches[index].view);
    cache.stamp = indexStamp;
    return cache.effects;
}

// Both after viewCache(index, view), which keeps the index's entry for that view.
const Tarnwick::Fixture* ColorEffect::viewFixture(size_t i, const TessaroTouchMoveView* view) {
    auto& cache = m_outputCaches[i];
    if (cache.fixtureStamp == m_engine.manager().sdkFixturesStamp()) return cache.fixture;
    return newViewFixture(cache, view);
}

const Tarnwick::Fixture* ColorEffect::newViewFixture(OutputCache& cache,
                                                     const TessaroTouchMoveView* view) {
    const auto& manager = m_engine.manager();
    // A null answer is kept like any other, so a view without a fixture is not looked up again
    // until the stamp changes.
    cache.fixture = manager.sdkFixturePointerOfView(view);
    cache.fixtureStamp = manager.sdkFixturesStamp();
    return cache.fixture;
}

size_t ColorEffect::outputSlot(size_t i, const TessaroTouchMoveView* view) {
    auto& cache = m_outputCaches[i];
    if (cache.outputSlotStamp == m_engine.manager().outputSlotsStamp()) return cache.outputSlot;
    return newOutputSlot(cache, view);
}

size_t ColorEffect::newOutputSlot(OutputCache& cache, const TessaroTouchMoveView* view) {
    const auto& manager = m_engine.manager();
    cache.outputSlot = manager.sdkOutputSlot(view);
    cache.outputSlotStamp = manager.outputSlotsStamp();
    return cache.outputSlot;
}

void ColorEffect::writeDMXValues(const ColorMix& color, size_t i) {
    writeBytes(
        i, [&color](uint8_t code) { return color.*FixturePatchCache::Channels::valueOf(code); });
}

// Turns one colour into the channel values of fixture i and either adds them to the held run or
// sends them to the universe at once. read gives the colour value for a channel code, which lets a
// ColorMix and a blended ViewColour share this code.
template <class Read>
void ColorEffect::writeBytes(size_t i, Read read) {
    if (i >= mFixtures.size() || !mFixtures[i]) return;
    const auto& patch = patchAt(i, *mFixtures[i]);
    // Noted even if there turns out to be no buffer, as the view shown next usually has this
    // fixture and needs only its letters.
    m_writtenPatch = {mFixtures[i].get(), &patch};
    DmxUniverseBuffer* buffer = universeBuffer(patch.universe);
    if (!buffer) return;
    const size_t count = patch.channels.size();
    // A channel no colour value reaches keeps its value (-1).
    const auto valueAt = [&](size_t k) -> int16_t {
        // An unpatched entry gives 0 for all its channels, before the code is looked at.
        const uint8_t code = patch.channels.code(k);
        if (!patch.patched) return 0;
        return code ? channelByte(read(code)) : -1;
    };
    // A plain RGB patch's three bytes at once.
    const bool rgb = patch.patched && patch.channels.plainRgb();
    const auto fill = [&](int16_t* to, size_t from, size_t n) {
        // The quick way writes a whole patch, so it fits only a stretch of exactly three values
        // from its start; others go channel by channel.
        if (rgb && from == 0 && n == 3) {
            channelBytes(read(1), read(2), read(3), to);
            return;
        }
        for (size_t k = 0; k < n; ++k) to[k] = valueAt(from + k);
    };
    const bool ownPass = m_engine.passEffect() == this;
    // The held run goes on only if this patch follows without a gap and still fits: after 16
    // values from address 100 the next must start at 116. Otherwise the run is written out, which
    // also empties it, so a buffer still set below means that these values are to be held.
    if (!ownPass || m_held.buffer.get() != buffer ||
        patch.address != m_held.first + int64_t(m_held.count) ||
        count > std::size(m_held.values) - m_held.count) {
        writeHeldValues();
        // Only in its own pass, whose end writes them, and at a channel of the universe.
        if (ownPass && patch.address >= 0 && patch.address < DmxUniverseBuffer::kSize &&
            count <= std::size(m_held.values)) {
            // Takes a share in the buffer universeBuffer has just returned, so it stays alive
            // until the run is written even if the kept one is replaced.
            m_held.buffer = m_keptBuffer.buffer;
            m_held.first = patch.address;
        }
    }
    if (m_held.buffer) {
        fill(m_held.values + m_held.count, 0, count);
        m_held.count += count;
        return;
    }
    // In runs of a few channels, each under one hold of the universe's lock.
    constexpr size_t kRun = 32;
    int16_t run[kRun];
    // 70 channels go as 32, 32 and 6.
    for (size_t from = 0; from < count; from += kRun) {
        const size_t n = std::min(kRun, count - from);
        fill(run, from, n);
        buffer->setValues(patch.address + int64_t(from), run, n);
    }
}

// Does nothing but reset when no run is held, so it can be called at any time. Values still held
// have not reached the universe: an effect's pass must end with this call.
void ColorEffect::writeHeldValues() {
    if (m_held.buffer) m_held.buffer->setValues(m_held.first, m_held.values, m_held.count);
    m_held.buffer.reset();
    m_held.count = 0;
}

// The pointer belongs to m_keptBuffer and holds only until another universe or generation is asked
// for; whoever needs it longer must share the buffer, as the held run does.
DmxUniverseBuffer* ColorEffect::universeBuffer(int64_t universe) {
    const uint64_t generation = m_engine.dmxBuffers.generation();
    if (m_keptBuffer.universe == universe && m_keptBuffer.generation == generation)
        return m_keptBuffer.buffer.get();
    return newUniverseBuffer(universe, generation);
}

DmxUniverseBuffer* ColorEffect::newUniverseBuffer(int64_t universe, uint64_t generation) {
    // The generation before the buffer: a resize in between makes the next write ask again.
    std::shared_ptr<DmxUniverseBuffer> buffer;
    // A negative universe has no buffer. The null is kept too, so further fixtures in that
    // universe get their answer without asking again.
    if (universe >= 0) buffer = m_engine.dmxBuffers.buffer(static_cast<size_t>(universe));
    m_keptBuffer = {universe, generation, std::move(buffer)};
    return m_keptBuffer.buffer.get();
}

void ColorEffect::recordShowValues(const ColorMix& color, size_t i) {
    if (i >= mFixtures.size() || !mFixtures[i]) return;
    const auto& patch = m_engine.patchOf(*mFixtures[i]);
    auto& steps = m_engine.showData.stepValues;
    int64_t base = 0;
    // The step is one flat list with 512 places a universe: universe 2, address 10 begins at 1034.
    // A patch whose numbers overflow this sum is not recorded.
    if (__builtin_mul_overflow(patch.universe, int64_t(512), &base) ||
        __builtin_add_overflow(base, patch.address, &base))
        return;
    for (size_t k = 0; k < patch.channels.size(); ++k) {
        const auto value = patch.channels[k];
        const int64_t position = base + int64_t(k);
        // A channel past its universe's end is not sent live, so it is not written into the
        // next universe's channels either; positions outside the step are skipped.
        const int64_t channel = patch.address + int64_t(k);
        // A channel without a colour value keeps what the step already has. The sign is tested
        // before the cast, which would turn a negative position into a huge one.
        if (!value || channel < 0 || channel >= DmxUniverseBuffer::kSize || position < 0 ||
            static_cast<uint64_t>(position) >= steps.size())
            continue;
        steps[static_cast<size_t>(position)] = channelByte(color.*value);
    }
}

// Takes a copy because it changes the colour: position and index are those of a step, which a
// mixture of steps does not have, and negative values are raised before they are output.
void ColorEffect::applyInterpolatedColor(ColorMix color, size_t i) {
    color.allFYXChannelTypes = ColorMix::redTypes();
    color.position = 0;
    color.index = 0;
    color.clampNegativeValues();
    applyColorToFixture(color, i);
}

void ColorEffect::storeInLayer(EffectParameterName name, double value) {
    // Goes to the engine's current layer, not to tessaroLayer; without one only the effect's own
    // field changes. The layer holds whole numbers, so a field of 2.9 is stored there as 2.
    if (auto layer = m_engine.currentLayer) layer->setParameterValue(name, layerInt(value));
}

float ColorEffect::layerDurationMs() const {
    return tessaroLayer ? tessaroLayer->duration : 5000.0f;
}

// Like the plain setters after it, this takes no lock itself. setParameter calls them on the
// effect lock, and another caller has to see to it that no frame is reading the fields.
void ColorEffect::setDirection(int v) {
    direction = v;
    storeInLayer(EffectParameterName::Direction, v);
}
void ColorEffect::setChangeDirection(int v) {
    changeDirection = v;
    storeInLayer(EffectParameterName::ChangeDirection, v);
}
void ColorEffect::setFadeIn(double v) {
    // The field is a fraction and may be negative, while the layer gets a whole percentage of at
    // least 0: -3.5 is -0.035 in the field and 0 in the layer.
    fadeIn = v / 100;
    storeInLayer(EffectParameterName::FadeIn, std::max(0.0, std::trunc(v)));
}
void ColorEffect::setFadeOut(double v) {
    fadeOut = v / 100;
    storeInLayer(EffectParameterName::FadeOut, std::max(0.0, std::trunc(v)));
}
void ColorEffect::setFeather(double v) {
    feather = v;
    storeInLayer(EffectParameterName::Feather, v);
}
void ColorEffect::setScale(float v) {
    scale = v;
    storeInLayer(EffectParameterName::Scale, v);
}
// The length for effects that do not override it; setSpeedPercent passes the result on to
// setLoopDuration.
float ColorEffect::loopDurationMillis() { return 5000; }
void ColorEffect::setNumberOfFlames(float v) {
    numberOfFlames = v;
    storeInLayer(EffectParameterName::Flames, v);
}
void ColorEffect::setStartUp(int v) {
    startUp = v;
    storeInLayer(EffectParameterName::StartUp, v);
}
void ColorEffect::setColorWidth(float v) {
    colorWidth = v;
    storeInLayer(EffectParameterName::ColorWidth, v);
}
void ColorEffect::setGradient(float v) {
    gradient = v;
    storeInLayer(EffectParameterName::Gradient, v);
}
// Kept as a number, not a flag: the chaser counts exactly 1 as bouncing.
void ColorEffect::setBounce(double v) {
    bounce = v;
    storeInLayer(EffectParameterName::Bounce, v);
}
void ColorEffect::setGoOutside(double v) {
    goOutside = v;
    storeInLayer(EffectParameterName::GoOutside, v);
}
void ColorEffect::setAmplitude(double v) {
    amplitude = v;
    storeInLayer(EffectParameterName::Amplitude, v);
}
void ColorEffect::setPhasing(double v) {
    phasing = v;
    storeInLayer(EffectParameterName::Phasing, v);
}
void ColorEffect::setRandomPhasing(double v) {
    randomPhasing = v;
    storeInLayer(EffectParameterName::RandomPhasing, v);
}
void ColorEffect::setOffset(double v) {
    offset = v;
    storeInLayer(EffectParameterName::Offset, v);
}
void ColorEffect::setCurve(double v) {
    curve = v;
    storeInLayer(EffectParameterName::Curve, v);
}
void ColorEffect::setClockwise(float v) {
    clockwise = v;
    storeInLayer(EffectParameterName::Clockwise, v);
}
void ColorEffect::setAngle(float v) {
    angle = v;
    storeInLayer(EffectParameterName::Angle, v);
}
void ColorEffect::setOneWayOnly(int v) {
    oneWayOnly = v;
    storeInLayer(EffectParameterName::OneWay, v);
}
void ColorEffect::setHeight(float v) {
    height = v;
    storeInLayer(EffectParameterName::Height, v);
}
void ColorEffect::setWidth(float v) {
    width = v;
    storeInLayer(EffectParameterName::Width, v);
}
void ColorEffect::setNumber(float v) {
    number = v;
    storeInLayer(EffectParameterName::Number, v);
}
void ColorEffect::setTrailSize(float v) {
    trailSize = v;
    storeInLayer(EffectParameterName::TrailSize, v);
}
void ColorEffect::setFrequency(float v) {
    frequency = v;
    storeInLayer(EffectParameterName::Frequency, v);
}
void ColorEffect::setPitch(float v) {
    pitch = v;
    storeInLayer(EffectParameterName::Pitch, v);
}
void ColorEffect::setCollide(int v) {
    collide = v;
    storeInLayer(EffectParameterName::Collide, v);
}
void ColorEffect::setPattern(int v) {
    pattern = v;
    storeInLayer(EffectParameterName::Pattern, v);
}

void ColorEffect::setSpeedPercent(double x) {
    // Written as a negated test so that not-a-number also becomes 1. With 250 coming out as 100,
    // speedProportion stays between 0.01 and 1.
    if (!(x >= 1)) x = 1;
    if (x > 100) x = 100;
    storeInLayer(EffectParameterName::Speed, x);
    m_engine.effectLock.syncOrInline([&] {
        // The order matters: the number of loops is worked out from speedProportion, and an
        // override of loopDurationMillis may in turn use that number.
        speedProportion = x / 100;
        numberOfLoops = computeNumberOfLoops();
        setLoopDuration(loopDurationMillis());
    });
}

int ColorEffect::computeNumberOfLoops() {
    auto layer = m_engine.currentLayer;
    const double d = layer ? double(layer->duration) : 5000.0;
    const double p = speedProportion;
    // The most whole loops of the shortest allowed length that fit in the duration; the result is
    // never above it.
    const double most = std::trunc(d / MIN_LOOP_TIME_MILLIS);
    // Not a number or no loop at all: no loop fits.
    if (!(most > 0)) return 0;
    const double capped = std::min(most, double(std::numeric_limits<int>::max()));
    double loops;
    // At full speed the divisor is the shortest loop time, which gives the most loops; towards
    // speed 0 it nears the duration itself, which gives one.
    if (d <= EFFECT_DURATION_THRESHOLD_MILLIS)
        loops = d / ((MIN_LOOP_TIME_MILLIS - d) * std::pow(p, 0.33333) + d);
    else if (p < 0.5)
        loops = (most - 1) * std::pow(2 * p, 4) + 1;
    else
        loops = d / (EFFECT_HALF_DURATION_THRESHOLD_MILLIS - 4800 * std::pow(2 * (p - 0.5), 0.25));
    loops = std::trunc(loops);
    // Catches not-a-number as well as a negative count, neither of which may reach the cast. An
    // infinite count passes and is cut to the cap.
    if (!(loops >= 0)) return 0;
    return static_cast<int>(std::min(loops, capped));
}

// The way in for parameter changes by name. The handler runs before the change and before the lock
// is asked for, so it still finds the old values.
void ColorEffect::setParameter(EffectParameterName name, int v) {
    m_engine.runColorChangeHandler();
    // On the effect lock: the frame reads these fields.
    m_engine.effectLock.syncOrInline([&] { routeParameter(name, v); });
}

void ColorEffect::routeParameter(EffectParameterName name, int v) {
    using N = EffectParameterName;
    // The setters are virtual, so an effect's own override is what runs. There is no default case:
    // a name without a case changes nothing, and a compiler can warn about it.
    switch (name) {
        case N::Size:
            setSize(float(v));
            break;
        case N::Fade:
            setFade(float(v));
            break;
        case N::Direction:
            setDirection(v);
            break;
        case N::ChangeDirection:
            setChangeDirection(v);
            break;
        case N::OneWay:
            setOneWayOnly(v);
            break;
        case N::Collide:
            setCollide(v);
            break;
        case N::StartUp:
            setStartUp(v);
            break;
        case N::Pattern:
            setPattern(v);
            break;
        // Both names take the value as a speed percentage: 40 gives a speedProportion of 0.4. The
        // layer stores it under Speed in either case.
        case N::Duration:
        case N::Speed:
            setSpeedPercent(v);
            break;
        case N::Feather:
            setFeather(v);
            break;
        case N::Bounce:
            setBounce(v);
            break;
        case N::GoOutside:
            setGoOutside(v);
            break;
        case N::Amplitude:
            setAmplitude(v);
            break;
        case N::Offset:
            setOffset(v);
            break;
        case N::Phasing:
            setPhasing(v);
            break;
        case N::Curve:
            setCurve(v);
            break;
        case N::RandomPhasing:
            setRandomPhasing(v);
            break;
        case N::Scale:
            setScale(float(v));
            break;
        case N::Flames:
            setNumberOfFlames(float(v));
            break;
        case N::ColorWidth:
            setColorWidth(float(v));
            break;
        case N::Gradient:
            setGradient(float(v));
            break;
        case N::Clockwise:
            setClockwise(float(v));
            break;
        case N::Angle:
            setAngle(float(v));
            break;
        case N::Width:
            setWidth(float(v));
            break;
        case N::Height:
            setHeight(float(v));
            break;
        case N::Number:
            setNumber(float(v));
            break;
        case N::TrailSize:
            setTrailSize(float(v));
            break;
        case N::Pitch:
            setPitch(float(v));
            break;
        case N::Frequency:
            setFrequency(float(v));
            break;
        case N::FadeIn:
            setFadeIn(v);
            break;
        case N::FadeOut:
            setFadeOut(v);
            break;
        // Accepted, but it changes nothing here.
        case N::Time:
            break;
    }
}

void ColorEffect::loadParameters(const std::vector<EffectParameterName>& names) {
    // The values come from the current layer and the setters write them back to it, so one outside
    // a setter's range is corrected there too: a speed of 0 becomes 1. The colour change handler
    // runs once for each name.
    for (auto name : names) setParameter(name, m_engine.currentLayerParameterValue(name));
}

void ColorEffect::countPreviewPass() { m_engine.manager().countPreviewPass(); }

}  // namespace Plendra
