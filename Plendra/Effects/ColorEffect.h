#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Effects/ChannelLetters.h"
#include "Effects/ColorEffectAltType.h"
#include "Effects/ColourSlots.h"
#include "Effects/DmxUniverseBuffer.h"
#include "Effects/Effect.h"
#include "Effects/FixturePatchCache.h"
#include "Effects/ShownColorMemo.h"
#include "Effects/SteadyRuns.h"
#include "Effects/ViewBlendPlan.h"
#include "Ground/ColorMix.h"
#include "Ground/EffectParameterName.h"
#include "Ground/LargePageAllocator.h"
#include "Ground/TessaroTouchMoveView.h"
#include "Playback/EffectArea.h"

namespace Plendra {

// The base of every effect that colours fixtures: colour steps, views and
// fixtures, timing and fades, parameters, and the one output path through
// which a fixture's colour reaches the show data, the universe buffers and
// its canvas view.
class ColorEffect : public Effect {
public:
    using Ref = std::shared_ptr<ColorEffect>;
    using ViewRef = TessaroTouchMoveView::Ref;
    // The running effects on one view, as the manager's view index lists them.
    using ViewEffects = std::vector<Ref>;

    explicit ColorEffect(EffectEngine& engine);

    // Starts at the engine's time.
    void start() final;
    // Starts as if at this time (ms), in one step a frame cannot see half done.
    virtual void start(double at);
    void setSize(float value) override;
    void setFade(float value) override;
    void updateTime(double t) override;

    virtual const std::vector<EffectParameterName>& parameterNames() const;
    virtual void setColors(std::vector<ColorMix> colors);
    virtual void refreshFixtureLayout() {}
    virtual void setFixtureViews(std::vector<ViewRef> views);
    void removeFixtureView(const ViewRef& view);
    // The views of one delete at once, in one pass: as many single removals would each
    // go over all the views left (and a matrix lay them out again each time).
    virtual void removeFixtureViews(const std::vector<ViewRef>& views);
    void addFixtureView(const ViewRef& view);
    // The same for many, in one pass; a view held already or listed twice is added once.
    virtual void addFixtureViews(const std::vector<ViewRef>& views);
    virtual void addFixture(const Tarnwick::Fixture::Ref& fixture);
    // Removes the first occurrence of the fixture.
    void removeFixture(const Tarnwick::Fixture::Ref& fixture);
    // The same for each in the list, in one pass: a fixture listed k times takes the first k.
    void removeFixtures(const std::vector<Tarnwick::Fixture::Ref>& fixtures);

    void applyColorToFixture(const ColorMix& color, size_t index);
    void outputColor(const ColorMix& color, size_t index, TessaroTouchMoveView* view, bool white);
    void recordShowValues(const ColorMix& color, size_t index);
    void writeDMXValues(const ColorMix& color, size_t index);
    void endFramePass() override { writeHeldValues(); }
    bool passUnseen(double t, const std::vector<const Effect*>& passed) override;
    // Whether the pass at t leaves no state a later pass reads, only the views' colours, so
    // a pass left out changes nothing once the effect shows again.
    virtual bool passKeepsNoState(double /*t*/) const { return false; }

    virtual void setDirection(int value);
    virtual void setChangeDirection(int value);
    virtual void setFadeIn(double value);
    virtual void setFadeOut(double value);
    virtual void setFeather(double value);
    virtual void setScale(float value);
    virtual float loopDurationMillis();
    virtual void setNumberOfFlames(float value);
    virtual void setStartUp(int value);
    virtual void setColorWidth(float value);
    virtual void setGradient(float value);
    virtual void setBounce(double value);
    virtual void setGoOutside(double value);
    virtual void setAmplitude(double value);
    virtual void setPhasing(double value);
    virtual void setRandomPhasing(double value);
    virtual void setOffset(double value);
    virtual void setCurve(double value);
    virtual void setClockwise(float value);
    virtual void setAngle(float value);
    virtual void setOneWayOnly(int value);
    virtual void setHeight(float value);
    virtual void setWidth(float value);
    virtual void setNumber(float value);
    virtual void setTrailSize(float value);
    virtual void setFrequency(float value);
    virtual void setPitch(float value);
    virtual void setCollide(int value);
    virtual void setPattern(int value);
    virtual void setSpeedPercent(double percent);
    virtual void setLoopDuration(float) {}
    // Runs on the effect lock, so a slider moved during playback never meets a frame.
    virtual void setParameter(EffectParameterName name, int value);
    virtual void colorsChanged() {}
    void applyInterpolatedColor(ColorMix color, size_t index);
    int computeNumberOfLoops();
    bool ownsFixture(const Tarnwick::Fixture::Ref& fixture, size_t index);

    // Loads the current layer's stored values of these parameters.
    void loadParameters(const std::vector<EffectParameterName>& names);
    // The preview's pass count, the end of every colour effect's frame.
    void countPreviewPass();
    // Whether a fixture is skipped because the play/write screen shows another area.
    bool skippedForPlayWrite(size_t index);

    static constexpr float MIN_LOOP_TIME_MILLIS = 200;
    static constexpr float EFFECT_DURATION_THRESHOLD_MILLIS = 10000;
    static constexpr float EFFECT_HALF_DURATION_THRESHOLD_MILLIS = 5000;

    EffectArea playWriteArea;
    std::vector<ColorMix> mColors;
    StampedList<ViewRef> tessaroFixtureViews;
    double timeIntoEffect = 0;
    ColorEffectAltType colorEffectAltType = ColorEffectAltType::ALTERNATE;
    double numberOfLoops = 1.0;
    bool skip = false;
    // What a blend reads of the colour this effect gave a view: the nine channel values only,
    // kept in the effect's colour slots red to white apart from the other five.
    using ViewColour = ColourSlots::Colour;
    using SlotRow = ColourSlots::Row;
    using Slot = ColourSlots::Slot;
    // A pass's colours, made straight into the views' colour slots (the cell's index kept in a
    // run), then given to their fixtures in one run by applyCellColours(): what
    // applyColorToFixture() asks per cell (the view's list, its plan, the effect writing it)
    // is asked once per list there, and no colour record is made per cell. The bytes and
    // colours are those of applyColorToFixture() cell by cell.
    //
    // The slot of the cell at an index, to be given all nine channels, its view's, after the
    // cells before it were given to their fixtures when they filled a run (or when a view shown
    // twice meets its slot again): a run stays in the nearest cache between its making and its
    // output. A cell the effect does not take gets a scratch slot.
    Slot cellColourToFill(size_t index) {
        if (m_cellCount == kCellRun) applyCellColours();
        if (!takesCell(index)) return {&m_scratchLow, &m_scratchRest, &m_scratchKind};
        const uint32_t known = indexSlot(index);
        const uint32_t slot = known & ~kSharedIndexSlot;
        // Only a view met at more than one index can meet its slot again within a run.
        if (known & kSharedIndexSlot) {
            if (m_slotRuns[slot] == m_cellRun) applyCellColours();
            m_slotRuns[slot] = m_cellRun;
        }
        m_cells[m_cellCount++] = uint32_t(index);
        return m_colours.at(slot);
    }
    // The slots of the cells from `index` on (down: index, index - 1, ...) where they lie side
    // by side in that order, as a pass that first met its cells so made them: for a layer that
    // fills a row at once. `count` is cut to those taken as cellColourToFill() takes them, each
    // to be given all nine channels (0: the cell at `index` goes by cellColourToFill()).
    SlotRow cellRow(size_t index, size_t& count, bool down = false) {
        if (m_cellCount == kCellRun) applyCellColours();
        const size_t has = std::min(mFixtures.size(), tessaroFixtureViews.size());
        size_t most = std::min(count, kCellRun - m_cellCount);
        count = 0;
        // A skip still ahead, a slot unknown or shared: the cell's own way.
        if (skip || !m_indexSlotsHold || index >= has || index >= m_indexSlots.size()) return {};
        most = std::min({most, down ? index + 1 : has - index, m_indexSlots.size() - index});
        const uint32_t* known = &m_indexSlots[index];
        const uint32_t first = known[0];
        if (first & kSharedIndexSlot) return {};
        size_t n = 1;
        if (down) {
#if defined(__SSE2__)
            // Four slots at a time while all four follow on, read from the lowest.
            const __m128i step = _mm_setr_epi32(3, 2, 1, 0);
            while (n + 4 <= most) {
                const __m128i want = _mm_add_epi32(_mm_set1_epi32(int(first + n)), step);
                const __m128i got =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(known - n - 3));
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(got, want)) != 0xffff) break;
                n += 4;
            }
#endif
            while (n < most && *(known - n) == first + n) ++n;
            for (size_t k = 0; k < n; ++k) m_cells[m_cellCount + k] = uint32_t(index - k);
        } else {
#if defined(__SSE2__)
            // Four slots at a time while all four follow on.
            const __m128i step = _mm_setr_epi32(0, 1, 2, 3);
            while (n + 4 <= most) {
                const __m128i want = _mm_add_epi32(_mm_set1_epi32(int(first + n)), step);
                const __m128i got = _mm_loadu_si128(reinterpret_cast<const __m128i*>(known + n));
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(got, want)) != 0xffff) break;
                n += 4;
            }
#endif
            while (n < most && known[n] == first + n) ++n;
            for (size_t k = 0; k < n; ++k) m_cells[m_cellCount + k] = uint32_t(index + k);
        }
        m_cellCount += n;
        count = n;
        return m_colours.row(first);
    }
    // rows(k, n, row) given each row of n slots from the k-th cell at once, where the slots of
    // cell first + k (down: first - k) on lie side by side, fill(k, slot) the others, in order.
    template <class Rows, class Fill>
    void fillRows(size_t first, size_t count, bool down, Rows&& rows, Fill&& fill) {
        for (size_t k = 0; k < count;) {
            const size_t index = down ? first - k : first + k;
            size_t n = count - k;
            const SlotRow row = cellRow(index, n, down);
            if (n == 0) {
                fill(k, cellColourToFill(index));
                ++k;
                continue;
            }
            rows(k, n, row);
            k += n;
        }
    }
    static constexpr size_t kCellRun = 256;
    // Turns on (the default) or off the steady runs' flat plans (see SteadyRuns); gives the
    // setting before. A test turns them off to hold each way to the other.
    static bool useSteadyRuns(bool on);
    // The cells made so far as applyColorToFixture() gives a colour, in their order, then the
    // run emptied.
    void applyCellColours();
    // Where the colour this effect last gave a view is read (false: none). `at` is where the view
    // may lie in this effect's views: effects over the same views list them alike, so a blend finds
    // the others' colours there without a look-up.
    ColourSlots::Read currentViewColor(const TessaroTouchMoveView* view,
                                       size_t at = size_t(-1)) const {
        const uint32_t slot = currentViewSlot(view, at);
        return slot == kNoColourSlot ? ColourSlots::Read{} : m_colours.read(slot);
    }
    // The view's slot in this effect's colours, or kNoColourSlot.
    uint32_t currentViewSlot(const TessaroTouchMoveView* view, size_t at = size_t(-1)) const {
        if (at < m_viewCaches.size() && m_viewCaches[at].view == view)
            return m_viewCaches[at].colour;
        auto it = m_colourSlots.find(view);
        return it == m_colourSlots.end() ? kNoColourSlot : it->second;
    }
    static constexpr uint32_t kNoColourSlot = uint32_t(-1);
    // Gives the view's slot a colour, as a pass would (false: the effect has no slot for it).
    bool setViewColour(const TessaroTouchMoveView* view, const ViewColour& colour) {
        const uint32_t slot = currentViewSlot(view);
        if (slot == kNoColourSlot) return false;
        m_colours.at(slot).put(colour);
        return true;
    }
    // Asks memory ahead for the colour the view at `at` in this effect's views had, as a
    // blend over the views in their order reads it a few views on.
    void prefetchViewColour(size_t at) const {
        if (at < m_viewCaches.size())
            __builtin_prefetch(m_colours.lows() + m_viewCaches[at].colour);
    }
    double startingTime = 0;
    int mIndexColor1 = 0;
    int priorityNumber = 1;
    double runningFadeTime = 0;

    double fadeIn = 0;
    double fadeOut = 0;
    float scale = 0;
    double phasing = 0;
    int direction = 0;
    int changeDirection = 0;
    double feather = 0;
    double curve = 0;
    double randomPhasing = 0;
    double amplitude = 100;
    double offset = 0;
    float numberOfFlames = 0;
    int startUp = 0;
    float colorWidth = 0;
    float gradient = 0;
    float clockwise = 0;
    double bounce = 0;
    double goOutside = 0;
    float angle = 0;
    int oneWayOnly = 0;
    float width = 0;
    float height = 0;
    float number = 0;
    float trailSize = 0;
    float pitch = 0;
    float frequency = 0;
    int collide = 0;
    int pattern = 0;
    double speedProportion = 0;

protected:
    // Writes a value into the current layer's attribute, if there is one.
    void storeInLayer(EffectParameterName name, double value);
    // The effect's layer's duration in ms, 5000 without a layer.
    float layerDurationMs() const;
    // One colour loop: the layer's duration over the number of loops.
    float layerLoopMs() const { return layerDurationMs() / static_cast<float>(numberOfLoops); }
    // Stores the colours on the effect lock, then runs the hook.
    void storeColors(std::vector<ColorMix> colors);
    void routeParameter(EffectParameterName name, int value);

private:
    // What the output path looks up for the view at an index, remembered: its colour's
    // slot (slots are only ever added, so they keep their place); apart, as only the effect
    // that writes a view reads them, its list in the manager's view index while the index
    // keeps its stamp, its library fixture while the manager's fixture map keeps its stamp and
    // its output slot. A frame thus looks each view up once, not per effect and cell, and
    // reads little memory per cell: every layer's pass reads its cells' slots, from memory
    // in a frame after the clock's sleep.
    struct ViewCache {
        const TessaroTouchMoveView* view = nullptr;
        uint32_t colour = 0;
    };
    struct ViewEffectsCache {
        const ViewEffects* effects = nullptr;
        uint64_t stamp = 0;
    };
    static_assert(sizeof(ViewCache) == 16, "four caches a cache line");
    struct OutputCache {
        const Tarnwick::Fixture* fixture = nullptr;
        uint64_t fixtureStamp = 0;
        size_t outputSlot = size_t(-1);
        uint64_t outputSlotStamp = 0;
    };
    LargePageVector<OutputCache> m_outputCaches;
    ViewCache& viewCache(size_t index, const TessaroTouchMoveView* view) {
        if (index < m_viewCaches.size() && m_viewCaches[index].view == view)
            return m_viewCaches[index];
        return newViewCache(index, view);
    }
    ViewCache& newViewCache(size_t index, const TessaroTouchMoveView* view);
    // The output path's steps a cell, `inline` and defined in the source, the only one that
    // calls them: a call each would cost more than most of them do.
    //
    // The patch of a fixture output at an index, its entry kept beside the index (the
    // fixture at the index and the fixture of its view are normally one).
    inline const FixturePatchCache::Patch& patchAt(size_t index, const Tarnwick::Fixture& fixture);
    const FixturePatchCache::Patch& newPatchAt(size_t index, const Tarnwick::Fixture& fixture);
    struct FixturePatch {
        const Tarnwick::Fixture* fixture = nullptr;
        FixturePatchCache::Patch* entry = nullptr;
    };
    LargePageVector<FixturePatch> m_fixturePatches;
    // The fixture and patch the output just wrote (none: not written).
    struct WrittenPatch {
        const Tarnwick::Fixture* fixture = nullptr;
        const FixturePatchCache::Patch* entry = nullptr;
    };
    WrittenPatch m_writtenPatch;
    // After viewCache(index, view).
    const ViewEffects* viewEffects(size_t index, uint64_t indexStamp) {
        const ViewEffectsCache& cache = m_viewEffectsCaches[index];
        if (cache.stamp == indexStamp) return cache.effects;
        return newViewEffects(index, indexStamp);
    }
    const ViewEffects* newViewEffects(size_t index, uint64_t indexStamp);
    inline const Tarnwick::Fixture* viewFixture(size_t index, const TessaroTouchMoveView* view);
    inline size_t outputSlot(size_t index, const TessaroTouchMoveView* view);
    const Tarnwick::Fixture* newViewFixture(OutputCache& cache, const TessaroTouchMoveView* view);
    size_t newOutputSlot(OutputCache& cache, const TessaroTouchMoveView* view);
    LargePageVector<ViewCache> m_viewCaches;
    LargePageVector<ViewEffectsCache> m_viewEffectsCaches;
    // Each index's colour slot, the top bit set where the slot is also another index's
    // (kSharedSlot), while the views stay as they were when it was made: a layer's pass then reads
    // 4 bytes a cell, not the view's reference and its cache. Any change of the views makes them
    // all again.
    uint32_t indexSlot(size_t index) {
        if (m_indexSlotsHold && index < m_indexSlots.size())
            if (const uint32_t known = m_indexSlots[index]; known != kNoIndexSlot) return known;
        return newIndexSlot(index);
    }
    uint32_t newIndexSlot(size_t index);
    void viewsChanged();
    static constexpr uint32_t kSharedIndexSlot = uint32_t(1) << 31;
    static constexpr uint32_t kNoIndexSlot = uint32_t(-1);
    LargePageVector<uint32_t> m_indexSlots;
    bool m_indexSlotsHold = false;
    // Per list of effects on views, within one pass of a frame: the effect that writes those
    // views and the plan of this effect's blend there. The effects' pause, priorities and
    // weights hold still through a pass, so each list is worked out once a pass.
    struct ListPlan {
        const ViewEffects* list = nullptr;
        const ColorEffect* top = nullptr;
        ViewBlendPlan blend;
    };
    // Null outside a frame's pass, or when too many lists are met to search them.
    const ListPlan* listPlan(const ViewEffects* list, uint64_t pass) {
        if (pass != 0 && pass == m_listPlansPass && m_lastPlan < m_listPlans.size() &&
            m_listPlans[m_lastPlan].list == list)
            return &m_listPlans[m_lastPlan];
        return newListPlan(list);
    }
    const ListPlan* newListPlan(const ViewEffects* list);
    // What the effect writing a view outputs there: its colour (given both as its channels and
    // as a record) blended with the layers below by the list's plan, or its colour alone.
    // Whether a colour given for the cell at an index reaches it: an index the effect has,
    // and not the cell a start still ahead skips (that skip taken). In line: asked a cell.
    bool takesCell(size_t index) {
        if (index >= mFixtures.size() || index >= tessaroFixtureViews.size()) return false;
        if (skip) {
            skip = false;
            return false;
        }
        return true;
    }
    void outputWritten(TessaroTouchMoveView* view, size_t index, const ViewEffects* effects,
                       const ListPlan* plan, const ViewColour& own, const ColorMix& color);
    std::vector<ListPlan> m_listPlans;
    uint64_t m_listPlansPass = 0;
    size_t m_lastPlan = 0;
    ShownColorMemo m_shownColor;
    // The indexes of the cells made since the last run was given out (in room for a run, kept
    // with the effect: no vector's checks a cell), and for each colour slot the run that last
    // wrote it (kept for shared slots only) and the one index its view was met at (or
    // kSharedSlot).
    uint32_t m_cells[kCellRun];
    size_t m_cellCount = 0;
    std::vector<uint64_t> m_slotRuns;
    static constexpr uint32_t kSharedSlot = uint32_t(-1);
    std::vector<uint32_t> m_slotOwners;
    uint64_t m_cellRun = 1;
    // Whether the effect writes none of its views in a frame's pass (asked once a pass): its
    // runs then give nothing out and are not looked through cell by cell.
    bool writesNothing(uint64_t pass, uint64_t indexStamp);
    uint64_t m_writesAskedPass = 0;
    uint64_t m_writesAskedStamp = 0;
    bool m_writesNothing = false;
    // The run's cells this effect writes, and their blended colours.
    struct RunCell {
        uint32_t index;
        uint32_t slot;
        TessaroTouchMoveView* view;
        const ViewEffects* effects;
        const ListPlan* plan;
    };
    std::vector<RunCell> m_runCells;
    static constexpr size_t kBlendStep = 16;
    struct RunColours {
        ViewColour sums[kBlendStep];
        RgbaColor shown[kBlendStep];
        bool made[kBlendStep];
    };
    std::unique_ptr<RunColours> m_run;
    // What a run's outputs read of the engine that holds through the run.
    struct RunKeys {
        uint64_t fixturesStamp;
        uint64_t outputSlotsStamp;
        bool ownPass;
    };
    // The runs of this effect's own pass kept as flat plans.
    friend class SteadyRuns;
    SteadyRuns m_steadyRuns;
    // outputBlended() of the first of `count` cells of a live run (their colours and screen
    // colours at `at` in the run's), and of those after, while each cell's kept patch, view
    // fixture and output slot hold, its screen colour was made for its letters and it is a plain
    // RGB patch continuing the held run of the kept universe's buffer. Gives the cells output.
    size_t outputSteady(const RunCell* cells, size_t count, const RunColours& run, size_t at,
                        const RunKeys& keys);
    // The screen colour the run made for the cell given out (null: none), the letters it was
    // made for, and those of the last cell given out, for which a run makes them.
    const RgbaColor* m_runShown = nullptr;
    ChannelLetters m_runLetters;
    ChannelLetters m_lastLetters;
    bool m_lettersKnown = false;
    ColourSlots::Low m_scratchLow;
    ColourSlots::Rest m_scratchRest;
    uint8_t m_scratchKind = 0;
    // A row's colour as a record, for the output path (kept: no record a cell).
    ColorMix m_cellMix;
    // A view's blended colour, the record kept from one view to the next.
    ColorMix m_blended;
    // outputColor() of a run's blended colour in a live frame: its channels read where the
    // run made them, and a colour record filled only for a screen colour the run did not make.
    void outputBlended(const ViewColour& colour, const RgbaColor* runShown, size_t index,
                       TessaroTouchMoveView* view);
    inline void prefetchViewsAhead(size_t index) const;
    // The view's screen colour: the run's, where it was made for the same letters, else that
    // of the record `mix` gives (asked only then).
    template <class Mix>
    RgbaColor shownColour(size_t index, const TessaroTouchMoveView* view, const RgbaColor* runShown,
                          Mix mix);
    // The screen colour onto the view, and its output counted as written.
    inline void showOutput(size_t index, TessaroTouchMoveView* view, const RgbaColor& shown);
    // The channel letters of the view's fixture, after the output wrote the index's bytes,
    // kept as the last cell's.
    inline const ChannelLetters& viewLetters(size_t index, const TessaroTouchMoveView* view);
    // The bytes of the fixture at an index into its universe, each channel's colour value
    // read by its code.
    template <class Read>
    void writeBytes(size_t index, Read read);
    // The buffer of the universe last written, null when the list has none for it.
    inline DmxUniverseBuffer* universeBuffer(int64_t universe);
    DmxUniverseBuffer* newUniverseBuffer(int64_t universe, uint64_t generation);
    struct KeptBuffer {
        int64_t universe = -1;
        uint64_t generation = 0;
        std::shared_ptr<DmxUniverseBuffer> buffer;
    };
    KeptBuffer m_keptBuffer;
    // Within a frame's pass, the values of fixtures patched one after another in a universe
    // are written together, under one hold of its lock instead of one per fixture: the
    // lock's atomic steps would otherwise hold up every store around them.
    struct HeldValues {
        std::shared_ptr<DmxUniverseBuffer> buffer;
        int64_t first = 0;
        size_t count = 0;
        int16_t values[DmxUniverseBuffer::kSize];
    };
    HeldValues m_held;
    void writeHeldValues();
    // Each view's colour, in slots side by side in the order the views were first met.
    std::unordered_map<const TessaroTouchMoveView*, uint32_t> m_colourSlots;
    ColourSlots m_colours;
};

// Channel values as bytes: clamped to 0..255, not-a-number 0 (in line: a byte a channel). In
// the processor's max and min, which take not-a-number as 0: a branch would go either way from
// cell to cell.
inline uint8_t channelByte(double value) {
#if defined(__SSE2__)
    const __m128d low = _mm_max_sd(_mm_set_sd(value), _mm_setzero_pd());
    return static_cast<uint8_t>(_mm_cvttsd_si32(_mm_min_sd(low, _mm_set_sd(255))));
#else
    if (!(value > 0)) return 0;
    if (value >= 255) return 255;
    return static_cast<uint8_t>(value);
#endif
}
// channelByte() of a red, green and blue at once, into a plain RGB patch's three values: the
// same max and min, in the same operand order, lane by lane.
inline void channelBytes(double red, double green, double blue, int16_t* out) {
#if defined(__SSE2__)
    const __m128d zero = _mm_setzero_pd(), top = _mm_set1_pd(255);
    const __m128i rg = _mm_cvttpd_epi32(_mm_min_pd(_mm_max_pd(_mm_set_pd(green, red), zero), top));
    const __m128i b = _mm_cvttpd_epi32(_mm_min_pd(_mm_max_pd(_mm_set_sd(blue), zero), top));
    out[0] = int16_t(_mm_cvtsi128_si32(rg));
    out[1] = int16_t(_mm_extract_epi16(rg, 2));
    out[2] = int16_t(_mm_cvtsi128_si32(b));
#else
    out[0] = channelByte(red);
    out[1] = channelByte(green);
    out[2] = channelByte(blue);
#endif
}
// Only the channels a fixture's name spells keep their value.
ColorMix colorForChannels(const ColorMix& color, const std::string& name);
ColorMix colorForChannels(const ColorMix& color, const ChannelLetters& letters);

}  // namespace Plendra
