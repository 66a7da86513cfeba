#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "Effects/ColorEffect.h"
#include "Effects/LayerSelectionIndex.h"
#include "Ground/ColorMix.h"
#include "Ground/TessaroTouchMoveView.h"
#include "Playback/EffectArea.h"
#include "Playback/EffectLayerValues.h"
#include "Tarnwick/Fixture.h"

namespace Plendra {

class EffectEngine;
class TessaroFixture;

// Owns the effects that play: one colour effect per layer of the shown
// scene, kept in priority order beside its layer; starts, positions, pauses
// and stops them as the playback clock moves, and composes the colour of a
// view that several effects cover. The running lists change on the effect
// lock, so the frame always reads them whole.
class EffectManager {
public:
    using LayerRef = std::shared_ptr<EffectLayerValues>;
    using ViewRef = TessaroTouchMoveView::Ref;
    using FixtureRef = Tarnwick::Fixture::Ref;

    explicit EffectManager(EffectEngine& engine);

    // Effect manager proper.
    void createEffect(int typeIndex, int priority);
    void stopEffects();
    void removeRunningEffect(size_t index);
    // A layer dragged in the scene's list: the effect and layer at `from` go to `to` in the
    // schedule and, with more than one effect running (the clock holding its place meanwhile),
    // in the running lists; each moved list is numbered again from the end (the first gets
    // the count).
    // `order`: the stored layers of the list after the move, top first. A list whose layers are
    // all in it follows it, as rows of the list need not be rows of the schedule (a layer made
    // since, or one that is not running); without it, rows move.
    void moveRunningEffect(size_t from, size_t to, const std::vector<const void*>& order = {});
    void startScheduledEffects();
    void playPause();
    void advanceRunningEffects();
    void positionEffect(const ColorEffect::Ref& effect, double time);
    void seekScheduledEffects();
    void seekScheduledEffectsForGeneration(double time);
    void pauseEffectsOfLayer(const LayerRef& layer);
    // A layer taken out of play: its effects leave the schedule, the running lists and the
    // engine, so a later layer at the same priority finds only its own effect.
    void dropLayer(const LayerRef& layer);
    // The same for every layer read from a stored layer (identity only).
    void dropStoredLayer(const void* storedLayer);
    // Renumbers the priorities of the schedule and the running effects 1, 2, ... in their order,
    // equal ones staying equal; answers the highest (0 for none).
    int64_t packPriorities();
    // Every effect stopped and the schedule emptied: nothing of an earlier screen plays on.
    void clearSchedule();
    // With no effect left in the engine, the canvas and the universes go dark at once (no
    // frame may follow to do it).
    void darkenIfIdle();
    std::vector<ColorEffect::Ref> runningEffectsOfLayers(const std::vector<LayerRef>& layers);
    // Inside the effect lock: the unpaused running effects on a view, in running order.
    std::vector<ColorEffect*> runningEffectsOnView(const TessaroTouchMoveView* view) const;
    // The effect that writes a view: the highest priority, ties to the later one.
    const ColorEffect* topRunningEffectOnView(const TessaroTouchMoveView* view) const;
    ColorMix blendedViewColor(const TessaroTouchMoveView* view, int priority) const;
    // The same from a view's list in the index (null: no effect covers it), which
    // stays in place until the index is rebuilt, when viewIndexStamp() changes.
    using ViewEffects = ColorEffect::ViewEffects;
    const ViewEffects* effectsOnView(const TessaroTouchMoveView* view) const;
    uint64_t viewIndexStamp() const { return m_viewIndexStamp; }
    static const ColorEffect* topRunningEffect(const ViewEffects* effects);
    // `self`'s colour on the view may be given, found without a look-up.
    static ColorMix blendedColor(const TessaroTouchMoveView* view, const ViewEffects* effects,
                                 int priority, const ColorEffect* self = nullptr,
                                 const ColorMix* selfColour = nullptr);
    // The same in two steps: the plan of a list for a priority, then a view's colour by it
    // into a record the caller keeps (false, the record untouched: no effect counts). A
    // fresh record a view would take and drop its shared channel types each time. `at`:
    // where the view lies in `self`'s views, and likely in the others'.
    static void planBlend(const ViewEffects* effects, int priority, ViewBlendPlan& plan);
    static bool blendInto(const ViewBlendPlan& plan, const TessaroTouchMoveView* view,
                          const ColorEffect* self, const ColorMix* selfColour, size_t at,
                          ColorMix& result);
    // The same with `self`'s colour as its channel values (null: looked up as the others').
    static bool blendInto(const ViewBlendPlan& plan, const TessaroTouchMoveView* view,
                          const ColorEffect* self, const ColorEffect::ViewColour* own, size_t at,
                          ColorMix& result);
    // blendInto() over a run of views sharing a plan: each layer's colours for a few cells are
    // found first, then summed a cell at a time with no look-up between. `sums[k]` gets the
    // channels blendInto() gives cells[k] (the plan has `any`), added in the same order.
    struct BlendCell {
        const TessaroTouchMoveView* view;
        ColourSlots::Read own;
        size_t at;
    };
    static void blendRun(const ViewBlendPlan& plan, const ColorEffect* self, const BlendCell* cells,
                         size_t count, ColorEffect::ViewColour* sums);
    // The most layers blendRun() sums a cell at a time.
    static constexpr size_t kRunParts = 8;
    void countPreviewPass();

    // Snapshots of the running lists.
    std::vector<ColorEffect::Ref> runningEffects();
    std::vector<LayerRef> runningLayers();

    // Layer editing.
    void editLayerEffect(int typeIndex, int priority);
    std::vector<ViewRef> currentLayerFixtureViews();
    // The canvas views of stored fixtures, in their order, selected and the others not.
    std::vector<ViewRef> fixtureViewsForFixtures(
        const std::vector<std::shared_ptr<void>>& fixtures);
    void selectFixtureViews(const std::vector<ViewRef>& views);
    // Only in edit mode: the views not given show as unselected, reporting nothing.
    void unselectOtherFixtureViews(const std::vector<ViewRef>& views);
    // The current effect takes the effect views of `views`, in their order.
    void assignFixtureViewsToCurrentEffect(const std::vector<ViewRef>& views);
    void addFixtureToCurrentLayer(TessaroTouchMoveView& view);
    void removeFixtureFromCurrentLayer(TessaroTouchMoveView& view);
    // Many views' reports in or out of the edited layer (a layer opening, select all, a box,
    // the editor closing) share one index of each list; the effect takes their changes together
    // as the call ends.
    void inOneLayerSelection(const std::function<void()>& reports);
    // How many times a whole list was gone over to place views in or out of the edited layer:
    // the canvas's, the current effect's, the layer's own or the store's.
    uint64_t layerListPasses() const { return m_layerListPasses; }
    void removeViewFromCurrentEffect(const ViewRef& view);
    static void switchOffFixture(const FixtureRef& fixture);
    int64_t currentEffectParameterValue(EffectParameterName name) const;
    int parameterStyle(EffectParameterName name) const;
    void applyColorMixesToCurrentEffect();
    void setEffectColor(const ColorMix& color, size_t index);
    // Puts the current effect and layer into the schedule at its priority.
    void scheduleCurrentEffect();
    // The rows of the speed and time page: "Time" for a basic layer, "Time" and "Speed"
    // for every other type.
    void configureSpeedTimeEditor(int typeIndex);

    // The canvas views' library fixtures.
    void setSdkFixture(const ViewRef& view, const FixtureRef& fixture);
    void removeSdkFixture(const TessaroTouchMoveView* view);
    // The views of one delete together: each effect holding some of them loses them in one
    // pass, where one removal a view went over every effect's views for each.
    void removeSdkFixtures(const std::vector<const TessaroTouchMoveView*>& views);
    FixtureRef sdkFixtureOfView(const TessaroTouchMoveView* view) const;
    // The same without taking a share of it, for look-ups of every view (on the effect lock).
    const Tarnwick::Fixture* sdkFixturePointerOfView(const TessaroTouchMoveView* view) const;
    // Changes whenever a view's library fixture is set or removed (on the effect lock), so
    // a lookup remembered under the same stamp still holds.
    uint64_t sdkFixturesStamp() const { return m_sdkStamp; }
    // Inside the effect lock: every view black and every library fixture's controllers
    // off. Only the engine's switch-offs touch the controllers, so a fixture switched
    // off stays off until it is registered again and is not switched again each frame.
    void resetSdkOutputs();
    // The same split around a frame's outputs, so each view is touched once a frame: the
    // first switches off what is not yet off, the second blackens every view no output
    // reached in between (inside the effect lock).
    void beginSdkOutputs();
    void endSdkOutputs();
    // A view's place among those the frame blackens (npos: none); it holds while
    // outputSlotsStamp() stays.
    size_t sdkOutputSlot(const TessaroTouchMoveView* view) const;
    uint64_t outputSlotsStamp() const { return m_outputSlotsStamp; }
    void markOutputWritten(size_t slot) {
        if (slot < m_outputWritten.size()) m_outputWritten[slot] = m_outputFrame;
    }
    // The same for `count` slots (not named `slots`: Qt's keyword), the marks' place and frame
    // read once.
    void markOutputsWritten(const uint32_t* places, size_t count) {
        uint8_t* written = m_outputWritten.data();
        const size_t size = m_outputWritten.size();
        const uint8_t frame = m_outputFrame;
        for (size_t k = 0; k < count; ++k)
            if (places[k] < size) written[places[k]] = frame;
    }

    // Play/write areas.
    void addPlayWriteArea(const EffectArea& area);
    void removePlayWriteArea(const EffectArea& area);
    // A fixture made in an area: the first area's list too takes it here.
    void listFixtureInArea(const EffectArea& area, const FixtureRef& fixture);
    void addFixturesToPlayWriteArea(const EffectArea& area, const std::vector<FixtureRef>& f);
    void removeFixturesFromPlayWriteArea(const EffectArea& area, const std::vector<FixtureRef>& f);
    // How many times an area's list was gone over to take fixtures out, each a pass over it all.
    uint64_t areaListPasses() const { return m_areaListPasses; }
    // The first of the store's current areas (or the one set here), whose list moves leave be.
    bool listsEveryFixture(const EffectArea& area) const;
    // Inside the fixture-areas lock.
    const std::vector<EffectArea>& fixtureAreasOf(const FixtureRef& fixture) const;
    std::vector<EffectArea> fixtureAreasCopy(const FixtureRef& fixture);

    // The view index: rebuilt on the effect lock after effects or views changed.
    void viewsChanged() { m_viewIndexDirty = true; }
    void refreshViewIndex();
    // Whether no view would show or blend the effect's colours this pass: on every list of
    // effects it is on, another one writes and that one's blend leaves it out. And whether none
    // that could blend them in a later frame runs before it (in `passed`), so its colours are
    // always the frame's own when blended.
    bool unseenInPass(const ColorEffect& effect, const std::vector<const Effect*>& passed);
    // Whether the effect writes none of the views: each list it is on has another on top.
    bool writesNoView(const ColorEffect& effect) const;

    ColorEffect::Ref currentEffect;
    std::atomic<int64_t> previewCount{0};
    std::atomic<int64_t> previewEffectTotal{0};
    std::atomic<bool> effectPreview{false};
    double scenePosition = 0;
    std::map<EffectArea, std::vector<FixtureRef>> areaPlayWriteFixtures;
    // The first of the current areas, which lists every fixture.
    EffectArea firstCurrentArea;
    // The scene's schedule: the effect and layer of every layer, by priority.
    std::vector<ColorEffect::Ref> scheduleEffects;
    std::vector<LayerRef> scheduleLayers;
    // Loads a layer's effect (makes it current, creates and schedules its effect).
    std::function<void(const LayerRef&)> loadLayerEffect;

private:
    // blendRun() a layer at a time over the cells: for many layers, or a weight not finite.
    static void blendRunByLayer(const ViewBlendPlan& plan, const ColorEffect* self,
                                const BlendCell* cells, size_t count,
                                ColorEffect::ViewColour* sums);
    void sortRunning();
    // Views placed in or out of the edited layer look the lists up through the open
    // selection's index (one selection of many views: a layer opening), else through one of
    // their own, its held-back cells handed to the effect as the call ends.
    bool openLayerSelection();
    void closeLayerSelection();
    void switchOffFixtures(const std::vector<FixtureRef>& fixtures);
    void inLayerSelection(const std::function<void(LayerSelectionIndex&)>& place);
    void removeCellsFromCurrentEffect(const std::vector<ViewRef>& cells,
                                      LayerSelectionIndex& index);
    // The store's side of layer editing; each does nothing without a store.
    TessaroFixture* storedFixtureOf(const TessaroTouchMoveView& view,
                                    LayerSelectionIndex& index) const;
    bool storedLayerFixtures(std::vector<std::shared_ptr<void>>& handles);
    void rollBackUnsavedEdits();
    void linkStoredFixture(const TessaroTouchMoveView& view, bool add, LayerSelectionIndex& index);
    // A tapped view's stored fixture gets positions after the layer's last, unsaved.
    void addFixturePositionForView(const TessaroTouchMoveView& view, LayerSelectionIndex& index);
    // The stored position of the view at this place in the current effect's views.
    void removeStoredPositionAt(size_t place, LayerSelectionIndex& index);
    ColorEffect::Ref layerEffect(const LayerRef& layer) const;
    void seekLayer(const LayerRef& layer, double t);
    void stopLayerForGeneration(const LayerRef& layer, const ColorEffect::Ref& effect, double t);

    EffectEngine& m_engine;
    std::vector<ColorEffect::Ref> m_runningEffects;
    std::vector<LayerRef> m_runningLayers;
    struct SdkEntry {
        ViewRef view;
        FixtureRef fixture;
        bool switchedOff = false;
        size_t outputSlot = npos;
    };
    static constexpr size_t npos = size_t(-1);
    std::unordered_map<const TessaroTouchMoveView*, SdkEntry> m_sdkFixtures;
    uint64_t m_sdkStamp = 1;
    uint64_t m_areaListPasses = 0;
    uint64_t m_layerListPasses = 0;
    std::optional<LayerSelectionIndex> m_selection;
    // Every entry made since the last switch-off pass has not been switched off.
    bool m_switchOffsPending = false;
    // The views of the entries, in one place, with the frame that last wrote each; the
    // entries hold the views while the slots' stamp matches. A frame is a byte, 1 to 255 (a
    // byte a view, not eight: a frame over 40,120 views writes and reads the marks once
    // each), and the marks start again from none when it comes round.
    std::vector<TessaroTouchMoveView*> m_outputViews;
    std::vector<const Tarnwick::Fixture*> m_outputFixtures;
    std::vector<uint8_t> m_outputWritten;
    void nextOutputFrame();
    // Live output (not while show data is generated): a frame's universes carry only what
    // its effects wrote. Channels no library fixture is patched on go out as 0 (the mask
    // per universe: 0 for those, -1 for the rest, made again when fixtures or patches
    // change), and the colour channels of a fixture no effect wrote as well.
    void zeroUnownedChannels();
    void zeroFixtureChannels(const Tarnwick::Fixture& fixture);
    bool liveOutput() const;
    std::vector<std::vector<int16_t>> m_unownedMask;
    // Per universe, the channels from its first unowned one to its last (none: empty), the
    // only part of its mask a frame writes.
    struct UnownedSpan {
        size_t first = 0, count = 0;
    };
    std::vector<UnownedSpan> m_unownedSpans;
    uint64_t m_maskSdkStamp = 0;
    uint64_t m_maskPatchGeneration = 0;
    uint64_t m_outputSlotsSdkStamp = 0;
    uint64_t m_outputSlotsStamp = 0;
    uint8_t m_outputFrame = 0;
    std::map<FixtureRef, std::vector<EffectArea>> m_fixtureAreas;
    std::unordered_map<const TessaroTouchMoveView*, const ViewEffects*> m_viewIndex;
    // The distinct lists the index points into (a deque keeps their places).
    std::deque<ViewEffects> m_viewLists;
    ViewBlendPlan m_unseenPlan;
    // The index of up to 64 running effects.
    void refreshViewIndexByMasks();
    std::atomic<bool> m_viewIndexDirty{true};
    uint64_t m_viewIndexStamp = 1;
};

}  // namespace Plendra
