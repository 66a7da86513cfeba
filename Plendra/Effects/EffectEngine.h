#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Effects/ColorChangeHandler.h"
#include "Effects/DmxBufferList.h"
#include "Effects/Effect.h"
#include "Effects/EffectRandom.h"
#include "Effects/FixturePatchCache.h"
#include "Effects/MatrixPainterFactory.h"
#include "Effects/RotationHelper.h"
#include "Effects/SerialLock.h"
#include "Effects/ShowDataSink.h"
#include "Effects/SpeedTimeEditor.h"
#include "Ground/ListenerSlot.h"
#include "Playback/ClockEffects.h"
#include "Playback/EffectLayerValues.h"
#include "Playback/TimeViewModel.h"
#include "Playback/TimelineViewModel.h"
#include "Stage/FixtureModel.h"
#include "Stage/FixturePainter.h"
#include "Stage/FixtureViewModel.h"
#include "Stage/MatrixImageViewModel.h"
#include "Stage/MatrixPainter.h"
#include "Store/ColorMixingViewModel.h"
#include "Store/FixtureViewMaker.h"
#include "Store/RunningEffects.h"

namespace Plendra {

class EffectManager;
class ProjectManager;

// What all effects share: the registered effects, the frame clock, the
// engine's three locks, and the models the effects read and write. The
// process has one (shared()), made by the assembly over the process's store with the views'
// matrix painters; tests make their own with a store, a clock and a seed. It is the store's
// running effects while it exists.
class EffectEngine : public ClockEffects, private RunningEffects, private FixtureViewMaker {
public:
    using Clock = std::function<double()>;

    // The painter factory outlives the engine. The live clock (ms) is the one the effects
    // read unless a show is being generated; the monotonic one unless given.
    explicit EffectEngine(ProjectManager& projectManager,
                          const MatrixPainterFactory& painters = MatrixPainterFactory::blank(),
                          Clock liveClock = nullptr);
    ~EffectEngine() override;
    EffectEngine(const EffectEngine&) = delete;
    EffectEngine& operator=(const EffectEngine&) = delete;

    // The process's engine, the one the assembly made.
    static EffectEngine& shared();

    // One tick: computes a frame unless playback is paused without a
    // preview, and once more after the last running effect paused. Nothing while the
    // generation clock is followed: the generation computes its frames itself.
    void run();
    // Stamps the frame clock and computes every registered effect.
    void runFrame();
    // Switches every fixture's controllers off and blackens its view.
    void resetFixtureOutputs();
    // Every layer of the store's current scene loads its effect again; the schedule (the
    // store's and the manager's) is then what runs (main thread).
    void loadSceneEffects();

    // On the effect lock.
    void registerEffect(const Effect::Ref& effect);
    void unregisterEffect(const Effect* effect);
    bool isRegistered(const Effect* effect);
    size_t registeredCount();
    std::vector<Effect::Ref> registeredEffects();

    // What the effects read as the time (ms): the generation's while it is followed, else
    // the live clock.
    double now() const {
        return m_followsGenerationClock.load() ? m_generationTime.load() : m_liveClock();
    }
    double liveNow() const { return m_liveClock(); }
    // The show generation's side: while generating, the effects read the time of the step
    // being computed, as the generation sets it (from any thread), and the playback clock
    // starts no timer.
    void setGenerating(bool generating) {
        m_followsGenerationClock = generating;
        timeViewModel.generatingShowData = generating;
    }
    void setGenerationTime(double ms) { m_generationTime = ms; }
    double effectClock() const { return m_effectClock; }
    // Within a frame, the number of the effect pass under way (each effect's pass has its
    // own); 0 outside a frame.
    uint64_t framePass() const { return m_inFrame ? m_pass : 0; }
    // The effect whose pass is under way (null outside a frame's passes).
    const Effect* passEffect() const { return m_inFrame ? m_passEffect : nullptr; }
    bool effectsWereRunning() const { return m_effectsWereRunning; }
    void setEffectsWereRunning(bool value) { m_effectsWereRunning = value; }

    // The current layer's stored value; 1000 for Duration and 20 for Speed
    // without a current layer, 0 otherwise.
    int16_t currentLayerParameterValue(EffectParameterName name) const;

    // The editors above the engine attach themselves while they exist (on the main thread);
    // the one attached last answers.
    [[nodiscard]] ListenerSlot<SpeedTimeEditor>::Registration attach(SpeedTimeEditor& editor) {
        return {m_speedTimeEditors, editor};
    }
    [[nodiscard]] ListenerSlot<ColorChangeHandler>::Registration attach(
        ColorChangeHandler& handler) {
        return {m_colorChangeHandlers, handler};
    }
    // The speed and time page that opening a layer fills (null: none).
    SpeedTimeEditor* speedTimeEditor() const { return m_speedTimeEditors.get(); }
    // Before a colour effect's parameters or colours change (main thread).
    void runColorChangeHandler() const {
        if (auto* handler = m_colorChangeHandlers.get()) handler->colorWillChange();
    }

    // A diagnostic line (standard output unless a sink is set).
    void log(const std::string& line) const;

    EffectManager& manager() { return *m_manager; }
    // A matrix effect's painter, from the factory the engine was made with.
    std::unique_ptr<MatrixPainter> makeMatrixPainter(int64_t width, int64_t height) const {
        return m_painters.make(width, height);
    }
    const MatrixPainterFactory& painters() const { return m_painters; }
    // A fixture's patch as read in this frame, or read now outside a frame (on the effect lock).
    const FixturePatchCache::Patch& patchOf(const Tarnwick::Fixture& fixture) {
        if (!m_inFrame) m_patches.nextFrame();
        return m_patches.patchOf(fixture);
    }
    void roomForPatches(size_t fixtures) { m_patches.reserve(fixtures); }
    // The same through an entry the caller keeps (null at first: it is looked up once).
    const FixturePatchCache::Patch& patchOf(const Tarnwick::Fixture& fixture,
                                            FixturePatchCache::Patch*& entry) {
        const bool held = entry && FixturePatchCache::heldBy(*entry, fixture);
        if (m_inFrame && held) return m_patches.refreshed(*entry, fixture);
        if (!m_inFrame) m_patches.nextFrame();
        // An entry given up with its fixture gone may be another's now.
        if (!held) entry = &m_patches.entryOf(fixture);
        return m_patches.refreshed(*entry, fixture);
    }
    // Within a frame, whether patchOf() through this kept entry would give it unread.
    bool patchHolds(const FixturePatchCache::Patch* entry, const Tarnwick::Fixture& fixture) const {
        return m_inFrame && entry && FixturePatchCache::heldBy(*entry, fixture) &&
               m_patches.holds(*entry);
    }
    // Within a frame, the patches' generation: entries checked under it hold while it stays
    // (0 outside a frame).
    uint64_t patchGeneration() const { return m_inFrame ? m_patches.generation() : 0; }

private:
    // First: the models below may read the time as they are made.
    const Clock m_liveClock;
    std::atomic<bool> m_followsGenerationClock{false};
    std::atomic<double> m_generationTime{0};

public:
    // The current layer's effect made again from what the store holds, its copy of the layer
    // read anew: after a rollback the copy still carries the edits dropped.
    void reloadCurrentLayerEffect(int16_t type, int16_t position) {
        editLayerEffect(type, position);
    }

public:
    SerialLock effectLock{"com.hemburyworks.effect-lock", 1};
    SerialLock controllersLock{"com.hemburyworks.controllers-lock", 2};
    SerialLock fixtureAreasLock{"com.hemburyworks.lockFixtureAreas", 3};

    EffectRandom random;
    TimeViewModel timeViewModel;
    TimelineViewModel timelineViewModel;
    FixtureModel fixtureModel;
    FixturePainter fixturePainter;
    // The canvas's; the canvas screen links its zoom and the shell the engine's side.
    FixtureViewModel fixtureViewModel;
    ColorMixingViewModel colorMixing;
    DmxBufferList dmxBuffers;
    ShowDataSink showData;
    std::shared_ptr<EffectLayerValues> currentLayer;
    // The store whose current layer is edited (its fixture positions, its unsaved changes).
    ProjectManager& projectManager;
    MatrixImageViewModel matrixImageViewModel;
    std::function<void(const std::string&)> logSink;
    // Written just before each use by the matrix effects turning their fixtures' cells.
    RotationHelper rotationHelper;

private:
    void updateAll(double t);

    // The clock's and the timeline's side, on the effect manager.
    void setScenePosition(double position) override;
    bool playAndWriteScreenShown() const override;
    void seekScheduledEffects() override;
    void setEffectsRefreshPending() override { m_effectsWereRunning = true; }
    void advanceRunningEffects() override;
    void startScheduledEffects() override;
    void restartEffectsStartingAtZero() override;
    void restartEffectsOfLayers(const Layers& layers, double loopMs) override;
    void positionRunningEffects(double position) override;
    void retimeRunningLayer(const void* storedLayer, int64_t startTime, int64_t endTime,
                            float duration) override;
    void setCurrentEffectParameter(EffectParameterName name, int value) override;
    void refadeRunningLayers(const void* storedLayer, int64_t fadeIn, int64_t fadeOut) override;

    // The store's side: the current layer's effect edited, the running effects moved.
    void editLayerEffect(int16_t type, int16_t position) override;
    void moveRunningEffects(size_t from, size_t to) override;
    std::shared_ptr<ScheduledEffect> currentEffect() override;
    // The store's new fixtures get their views on the canvas's view model.
    bool createFixtureViews(TessaroFixture* fixture, int64_t lastIndex, int64_t index,
                            bool flag) override;
    void showFixtureProperties() override;

    const MatrixPainterFactory& m_painters;
    std::vector<Effect::Ref> m_activeEffects;
    double m_effectClock = 0;
    std::atomic<bool> m_effectsWereRunning{false};
    std::unique_ptr<EffectManager> m_manager;
    FixturePatchCache m_patches;
    bool m_inFrame = false;
    uint64_t m_pass = 0;
    const Effect* m_passEffect = nullptr;
    // The effects whose pass came before in the frame under way (kept: no allocation a tick).
    std::vector<const Effect*> m_passed;
    ListenerSlot<SpeedTimeEditor> m_speedTimeEditors;
    ListenerSlot<ColorChangeHandler> m_colorChangeHandlers;
    // Last: the store stops calling before anything else goes.
    ListenerSlot<RunningEffects>::Registration m_storeLink;
    ListenerSlot<FixtureViewMaker>::Registration m_fixtureViewsLink;
};

}  // namespace Plendra
