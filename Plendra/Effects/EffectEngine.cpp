/*
 * Computes the effects' frames: run() decides at each tick whether one is due, runFrame() fixes
 * its time and holds the effect lock while updateAll() passes over the registered effects, and the
 * redraw follows once the lock is free. Registering and unregistering take the same lock, so
 * another thread cannot change the list in the middle of a frame. The remaining methods carry
 * calls from the clock, the timeline and the store to the effect manager, whose running effects
 * and running layers belong together by index.
 */
#include "Effects/EffectEngine.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "Effects/EffectManager.h"
#include "Effects/ScheduledColorEffect.h"
#include "Effects/StoredLayerValues.h"
#include "Ground/EffectClock.h"
#include "Ground/ProcessWide.h"
#include "Store/ProjectManager.h"

namespace Plendra {

// The playback clock and the timeline steer this engine's effects.
EffectEngine::EffectEngine(ProjectManager& projectManager, const MatrixPainterFactory& painters,
                           Clock liveClock)
    : m_liveClock(liveClock ? std::move(liveClock) : Clock(&EffectClock::nowMs)),
      timeViewModel(*this, projectManager),
      timelineViewModel(*this, projectManager, timeViewModel),
      // While effects run the tick draws the canvas; other requests wait for it.
      fixturePainter([this] { return effectsWereRunning(); }),
      fixtureViewModel(projectManager, fixtureModel, fixturePainter),
      colorMixing(projectManager),
      projectManager(projectManager),
      m_painters(painters),
      m_manager(std::make_unique<EffectManager>(*this)),
      m_storeLink(projectManager.attach(static_cast<RunningEffects&>(*this))),
      m_fixtureViewsLink(projectManager.attach(static_cast<FixtureViewMaker&>(*this))) {}

// Defined here because the header only forward-declares EffectManager, and destroying the
// unique_ptr to it needs the complete type.
EffectEngine::~EffectEngine() = default;

EffectEngine& EffectEngine::shared() { return ProcessWide<EffectEngine>::get("EffectEngine"); }

void EffectEngine::run() {
    if (m_followsGenerationClock) return;
    if (timeViewModel.playMode == PlayMode::PAUSED && !m_manager->effectPreview) return;
    // Read on the lock: the main thread registers and unregisters meanwhile.
    const bool anyRunning = effectLock.sync([&] {
        return std::any_of(m_activeEffects.begin(), m_activeEffects.end(),
                           [](const Effect::Ref& e) { return !e->paused(); });
    });
    if (anyRunning) {
        // Raised before the frame, and in the other branch lowered only after it, so the painter's
        // check reads true throughout runFrame() either way.
        m_effectsWereRunning = true;
        runFrame();
    } else if (m_effectsWereRunning) {
        // Reached when nothing runs now but the flag is still up, from an earlier tick or from
        // setEffectsRefreshPending(). This one frame shows the paused state, then the ticks go
        // idle.
        runFrame();
        m_effectsWereRunning = false;
    }
}

void EffectEngine::runFrame() {
    // Read once, so that each effect of the frame is handed the same time even if the passes take
    // long.
    const double t = now();
    effectLock.sync([&] {
        m_effectClock = t;
        m_inFrame = true;
        updateAll(t);
        m_inFrame = false;
    });
    fixturePainter.redraw(true);
}

void EffectEngine::updateAll(double t) {
    m_manager->refreshViewIndex();
    // Patches read in the last frame no longer count as current; the first effect to ask for one
    // in this frame reads it again and later ones reuse it.
    m_patches.nextFrame();
    size_t pausedCount = 0;
    // Paused effects get the time too, and this happens before the early return below, so their
    // time is updated even in a frame that computes nothing.
    for (const auto& effect : m_activeEffects) {
        effect->updateTime(t);
        if (effect->paused()) ++pausedCount;
    }
    // A paused preview stays as it is; with no effect at all the frame goes out dark.
    if (timeViewModel.playMode != PlayMode::PLAYING && timelineViewModel.timelineToggleValue == 0 &&
        pausedCount == m_activeEffects.size() && !m_activeEffects.empty() &&
        !fixtureViewModel.showPlayAndWriteScreen)
        return;
    // Begun only after the early return, so each beginning is matched by endSdkOutputs() after the
    // loop.
    m_manager->beginSdkOutputs();
    m_passed.clear();
    for (const auto& effect : m_activeEffects) {
        Signal& signal = *effect->mSignal;
        const double elapsed = t - signal.mStartEffectTime;
        // With a duration of 1000, a start at 5000 and t = 6030, elapsed is 1030 and the new start
        // is 6000, not 6030. After a stall of several periods the start moves on by one period a
        // frame, calling the listener each time, until it has caught up.
        if (elapsed >= signal.duration() || signal.mStartEffectTime == 0) {
            // The next period starts one duration after the last: a late frame keeps the phase.
            signal.mStartEffectTime = t + (signal.duration() - elapsed);
            if (signal.mListener) signal.mListener->signalPeriodEnded(signal, t);
        }
        // Counted up before the pass, so framePass() gives each effect a number of its own and can
        // use 0 for "outside a frame".
        ++m_pass;
        m_passEffect = effect.get();
        // A layer under a full-weight one over all its views is neither shown nor blended.
        if (!effect->passUnseen(t, m_passed)) effect->updateFixtures(t);
        // Called for a pass that was left out as well. The effect joins m_passed only afterwards,
        // so passUnseen() is given just the effects before it, left-out ones included.
        effect->endFramePass();
        m_passEffect = nullptr;
        m_passed.push_back(effect.get());
    }
    m_manager->endSdkOutputs();
}

void EffectEngine::resetFixtureOutputs() { m_manager->resetSdkOutputs(); }

void EffectEngine::loadSceneEffects() {
    const auto layers = projectManager.currentLayers;
    for (TessaroLayer* layer : layers)
        if (layer) projectManager.loadLayerEffect(*layer);
    projectManager.scheduleLayers = layers;
    projectManager.scheduleEffects.clear();
    // The running lists are read only after the loop has loaded the layers, so the schedule takes
    // the new effects and not those they replace.
    m_manager->scheduleEffects = m_manager->runningEffects();
    m_manager->scheduleLayers = m_manager->runningLayers();
    for (const auto& effect : m_manager->scheduleEffects)
        projectManager.scheduleEffects.push_back(
            std::make_shared<ScheduledColorEffect>(*this, effect));
}

// Registering an effect again does not list it twice, but it does restart its signal period. A
// null reference is ignored, so the loops over the list need no null check.
void EffectEngine::registerEffect(const Effect::Ref& effect) {
    if (!effect) return;
    const double t = now();
    effectLock.sync([&] {
        effect->mSignal->mStartEffectTime = t;
        if (std::find(m_activeEffects.begin(), m_activeEffects.end(), effect) ==
            m_activeEffects.end())
            m_activeEffects.push_back(effect);
    });
}

void EffectEngine::unregisterEffect(const Effect* effect) {
    effectLock.sync([&] {
        auto it = std::find_if(m_activeEffects.begin(), m_activeEffects.end(),
                               [effect](const Effect::Ref& e) { return e.get() == effect; });
        // Erasing may drop the last reference and destroy the effect, so a caller holding only the
        // bare pointer must not use it afterwards. An effect that isn't registered changes
        // nothing.
        if (it != m_activeEffects.end()) m_activeEffects.erase(it);
    });
}

bool EffectEngine::isRegistered(const Effect* effect) {
    return effectLock.sync([&] {
        return std::any_of(m_activeEffects.begin(), m_activeEffects.end(),
                           [effect](const Effect::Ref& e) { return e.get() == effect; });
    });
}

size_t EffectEngine::registeredCount() {
    return effectLock.sync([&] { return m_activeEffects.size(); });
}

std::vector<Effect::Ref> EffectEngine::registeredEffects() {
    // The copy holds references of its own: its effects stay alive even if they are unregistered
    // while the caller goes through them.
    return effectLock.sync([&] { return m_activeEffects; });
}

int16_t EffectEngine::currentLayerParameterValue(EffectParameterName name) const {
    if (currentLayer) return currentLayer->parameterValue(name);
    if (name == EffectParameterName::Duration) return 1000;
    if (name == EffectParameterName::Speed) return 20;
    return 0;
}

void EffectEngine::log(const std::string& line) const {
    if (logSink)
        logSink(line);
    else
        std::printf("%s\n", line.c_str());
}

void EffectEngine::setScenePosition(double position) { m_manager->scenePosition = position; }

bool EffectEngine::playAndWriteScreenShown() const {
    return fixtureViewModel.showPlayAndWriteScreen;
}

void EffectEngine::seekScheduledEffects() { m_manager->seekScheduledEffects(); }

void EffectEngine::advanceRunningEffects() { m_manager->advanceRunningEffects(); }

void EffectEngine::startScheduledEffects() { m_manager->startScheduledEffects(); }

void EffectEngine::restartEffectsStartingAtZero() {
    const auto effects = m_manager->runningEffects();
    const auto layers = m_manager->runningLayers();
    // Bounded by the shorter list, and an empty slot in either is passed over, so an effect is
    // never paired with another's layer.
    for (size_t i = 0; i < effects.size() && i < layers.size(); ++i)
        if (effects[i] && layers[i] && layers[i]->startTime == 0) effects[i]->start();
}

void EffectEngine::restartEffectsOfLayers(const Layers& layers, double loopMs) {
    const auto effects = m_manager->runningEffects();
    const auto running = m_manager->runningLayers();
    for (size_t i = 0; i < effects.size() && i < running.size(); ++i)
        if (effects[i] && std::find(layers.begin(), layers.end(), running[i]) != layers.end()) {
            ColorEffect& effect = *effects[i];
            const double looped =
                effectLock.syncOrInline([&] { return effect.startingTime; }) + loopMs;
            // A start far from now is none this effect made, and one still ahead would leave it
            // dark until then: it starts now.
            const double at = now();
            // With a start at 1000 and a loop of 4000, looped is 5000. At 5010 the effect starts
            // at 5000 and keeps its phase in spite of the late call; at 9500 it is 4500 behind, a
            // whole loop or more, and starts at 9500.
            effect.start(loopMs > 0 && looped <= at && at - looped < loopMs ? looped : at);
        }
}

void EffectEngine::positionRunningEffects(double position) {
    for (const auto& effect : m_manager->runningEffects())
        m_manager->positionEffect(effect, position);
}

void EffectEngine::retimeRunningLayer(const void* storedLayer, int64_t startTime, int64_t endTime,
                                      float duration) {
    const auto effects = m_manager->runningEffects();
    const auto layers = m_manager->runningLayers();
    // By the layer itself: layers of one priority run in an order of their own, not the rows'.
    m_manager->currentEffect = nullptr;
    // A null storedLayer or one that isn't running leaves currentEffect null. A layer found beyond
    // the end of the effects still gets its new times.
    for (size_t i = 0; storedLayer && i < layers.size(); ++i) {
        if (!layers[i] || layers[i]->storedLayer != storedLayer) continue;
        if (i < effects.size()) m_manager->currentEffect = effects[i];
        layers[i]->startTime = startTime;
        layers[i]->endTime = endTime;
        layers[i]->duration = duration;
        break;
    }
    // The open editor's time page shows the layer's new length, and its next edit starts there.
    if (auto* editor = speedTimeEditor()) editor->layerRetimed(storedLayer);
}

void EffectEngine::refadeRunningLayers(const void* storedLayer, int64_t fadeIn, int64_t fadeOut) {
    // Without this check null would match layers that have no stored layer and change their fades.
    if (!storedLayer) return;
    // The schedule's too, which the next start runs.
    auto layers = m_manager->runningLayers();
    // A layer in both lists is merely given the same fades twice.
    layers.insert(layers.end(), m_manager->scheduleLayers.begin(), m_manager->scheduleLayers.end());
    // The frame reads the fades: they change between frames.
    effectLock.sync([&] {
        for (const auto& layer : layers)
            if (layer && layer->storedLayer == storedLayer) {
                layer->fadeIn = fadeIn;
                layer->fadeOut = fadeOut;
            }
    });
}

void EffectEngine::setCurrentEffectParameter(EffectParameterName name, int value) {
    if (const auto effect = m_manager->currentEffect) effect->setParameter(name, value);
}

// The effect edits the layer's values, which carry the layer's own area.
void EffectEngine::editLayerEffect(int16_t type, int16_t position) {
    // Becomes null when the store has no current layer; currentLayerParameterValue() then answers
    // with its defaults.
    currentLayer =
        projectManager.currentLayer
            ? std::make_shared<EffectLayerValues>(layerValuesOf(*projectManager.currentLayer))
            : nullptr;
    m_manager->editLayerEffect(type, position);
}

void EffectEngine::moveRunningEffects(size_t from, size_t to) {
    // The rows are the layer list's, before the move.
    std::vector<TessaroLayer*> layers = projectManager.currentLayers;
    // Stays empty when a row is out of range, and the manager is called all the same. Moving row 0
    // to row 2 in A, B, C gives B, C, A: the target index counts after the removal.
    std::vector<const void*> order;
    if (from < layers.size() && to < layers.size()) {
        TessaroLayer* moved = layers[from];
        layers.erase(layers.begin() + long(from));
        layers.insert(layers.begin() + long(to), moved);
        order.assign(layers.begin(), layers.end());
    }
    m_manager->moveRunningEffect(from, to, order);
}

bool EffectEngine::createFixtureViews(TessaroFixture* fixture, int64_t lastIndex, int64_t index,
                                      bool flag) {
    return fixture &&
           fixtureViewModel.createFixtureViews(*fixture, int(lastIndex), int(index), flag);
}

void EffectEngine::showFixtureProperties() { fixtureViewModel.showFixtureProperties(); }

std::shared_ptr<ScheduledEffect> EffectEngine::currentEffect() {
    const auto effect = m_manager->currentEffect;
    // Each call makes a new wrapper, so comparing two results by address does not tell whether the
    // effect is the same.
    return effect ? std::make_shared<ScheduledColorEffect>(*this, effect) : nullptr;
}

}  // namespace Plendra
