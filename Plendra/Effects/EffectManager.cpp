/*
 * Keeps colour effects paired with the layers they play, in two sets of parallel lists: the
 * schedule, which a start copies, and the running effects, which are blended. Editing a layer
 * makes its effect, gives it the layer's fixture views and files it in the schedule. An index of
 * effects per view is built from the running order, and the blend methods weigh a view's colour
 * from it. A second registry pairs views with library fixtures and darkens those no output reached
 * between beginSdkOutputs and endSdkOutputs. Changes to the running lists are made under
 * effectLock and set m_viewIndexDirty so the index follows.
 */
#include "Effects/EffectManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <memory_resource>
#include <unordered_map>
#include <unordered_set>

#include "Effects/BasicEffect.h"
#include "Effects/EffectEngine.h"
#include "Effects/EffectFactory.h"
#include "Effects/KnightRiderMatrixEffect.h"
#include "Effects/RainbowEffect.h"
#include "Effects/SweepMatrixEffect.h"
#include "Effects/WideRuns.h"
#include "Store/ProjectManager.h"

namespace Plendra {

namespace {

// fixtureAreasOf returns a reference, so a fixture in no played area needs an empty list that
// outlives the call.
const std::vector<EffectArea> kNoAreas;

}  // namespace

// A plain ColorEffect stands in currentEffect from the start, because several methods dereference
// it without a null check.
EffectManager::EffectManager(EffectEngine& engine)
    : currentEffect(std::make_shared<ColorEffect>(engine)), m_engine(engine) {
    // seekLayer calls this hook for a scheduled layer whose time has come but which has no running
    // effect. The layer becomes current first, since createEffect and the methods after it read
    // the layer from the engine rather than from an argument. The lambda holds this, so it must
    // not be called after the manager is gone.
    loadLayerEffect = [this](const LayerRef& layer) {
        m_engine.currentLayer = layer;
        editLayerEffect(layer->type, layer->position);
    };
}

// Sorts indexes instead of the effects, so one permutation can be applied to both lists.
// Priorities 1, 3, 3 give the order 1, 2, 0, and the effects come out as 3, 3, 1 with the two
// equal ones as they stood. It takes no lock itself: createEffect calls it inside effectLock.
void EffectManager::sortRunning() {
    // Both lists by priority, highest first, equal keys in their order: the pairs stay aligned.
    std::vector<size_t> order(m_runningEffects.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
        return m_runningEffects[a]->priorityNumber > m_runningEffects[b]->priorityNumber;
    });
    std::vector<ColorEffect::Ref> effects;
    std::vector<LayerRef> layers;
    for (size_t i : order) {
        effects.push_back(m_runningEffects[i]);
        // The layer list may be shorter than the effect list. A missing layer becomes null, so
        // both lists have the same length afterwards.
        layers.push_back(i < m_runningLayers.size() ? m_runningLayers[i] : nullptr);
    }
    m_runningEffects = std::move(effects);
    m_runningLayers = std::move(layers);
    m_viewIndexDirty = true;
}

// Builds the effect for the engine's current layer and puts it among the running ones. Without a
// current layer it returns early and currentEffect stays what it was, which editLayerEffect has to
// allow for.
void EffectManager::createEffect(int typeIndex, int priority) {
    auto layer = m_engine.currentLayer;
    if (!layer) {
        m_engine.log("createEffect: no current layer, no effect made");
        return;
    }
    auto effect = makeEffect(m_engine, typeIndex);
    currentEffect = effect;
    effect->playWriteArea = layer->area;
    effect->setColors(layer->colorMixes);
    effect->priorityNumber = priority;
    // The layer before registering: a registered effect is read by the frame.
    effect->tessaroLayer = layer;
    effect->registerEffect();
    effect->setParameter(EffectParameterName::Speed, layer->speedPercent);
    // Effect and layer go in under one hold of the lock, so no other holder sees one list changed
    // without the other. Inserted at the front and sorted stably, the new effect lands ahead of
    // those with equal priority: a new 2 among 3, 2, 1 gives 3, new 2, old 2, 1.
    m_engine.effectLock.sync([&] {
        m_runningEffects.insert(m_runningEffects.begin(), effect);
        m_runningLayers.insert(m_runningLayers.begin(), layer);
        sortRunning();
    });
}

// Works from a copy of the running list and looks each effect up again under the lock, because the
// list may change between two holds. The clock is set to STOPPED after the effects have gone.
void EffectManager::stopEffects() {
    const auto effects = runningEffects();
    for (const auto& effect : effects) {
        m_engine.effectLock.sync([&] {
            auto it = std::find(m_runningEffects.begin(), m_runningEffects.end(), effect);
            // This leaves the lambda, not the loop: an effect that has already left the list is
            // still unregistered below.
            if (it == m_runningEffects.end()) return;
            const auto index = static_cast<size_t>(it - m_runningEffects.begin());
            m_runningEffects.erase(it);
            if (index < m_runningLayers.size())
                m_runningLayers.erase(m_runningLayers.begin() + static_cast<ptrdiff_t>(index));
            m_viewIndexDirty = true;
        });
        effect->unregisterEffect();
    }
    darkenIfIdle();
    m_engine.timeViewModel.playMode = PlayMode::STOPPED;
    m_engine.timeViewModel.applyPlayMode();
}

// Takes a scheduled effect out by its index, together with its layer, and takes a running one out
// as well. An index outside either schedule list is logged and changes nothing.
void EffectManager::removeRunningEffect(size_t k) {
    if (k >= scheduleEffects.size() || k >= scheduleLayers.size()) {
        m_engine.log("removeRunningEffect: no scheduled effect at that index");
        return;
    }
    // This reference keeps the effect alive after both lists have let go of it, so it can be
    // unregistered once the lock is released.
    auto held = scheduleEffects[k];
    scheduleEffects.erase(scheduleEffects.begin() + static_cast<ptrdiff_t>(k));
    scheduleLayers.erase(scheduleLayers.begin() + static_cast<ptrdiff_t>(k));
    bool wasEmpty = false;
    m_engine.effectLock.sync([&] {
        wasEmpty = m_runningEffects.empty();
        size_t at = m_runningEffects.size() > 1 ? k : 0;
        if (at < m_runningEffects.size()) {
            m_runningEffects.erase(m_runningEffects.begin() + static_cast<ptrdiff_t>(at));
            if (at < m_runningLayers.size())
                m_runningLayers.erase(m_runningLayers.begin() + static_cast<ptrdiff_t>(at));
        }
        m_viewIndexDirty = true;
    });
    if (wasEmpty) {
        m_engine.timeViewModel.playMode = PlayMode::STOPPED;
        m_engine.timeViewModel.applyPlayMode();
    }
    if (held) held->unregisterEffect();
    darkenIfIdle();
}

namespace {

// The pair at `from` goes to `to`; then the first of n gets priority and position n, the last 1.
// False (nothing moved) for lists of fewer than two pairs or indexes outside them.
bool movePair(std::vector<ColorEffect::Ref>& effects, std::vector<EffectManager::LayerRef>& layers,
              size_t from, size_t to) {
    // Both lists must have the same length, and the checks come before the first change, so a
    // refusal leaves them as they were.
    const size_t n = effects.size();
    if (n < 2 || layers.size() != n || from >= n || to >= n) return false;
    auto effect = effects[from];
    effects.erase(effects.begin() + static_cast<ptrdiff_t>(from));
    // The target index counts in the list after the removal. Moving 0 to 2 in A, B, C first leaves
    // B, C and then gives B, C, A, with priorities 3, 2, 1. As the target is below n, the
    // insertion point is at most the end.
    effects.insert(effects.begin() + static_cast<ptrdiff_t>(to), effect);
    auto layer = layers[from];
    layers.erase(layers.begin() + static_cast<ptrdiff_t>(from));
    layers.insert(layers.begin() + static_cast<ptrdiff_t>(to), layer);
    for (size_t i = 0; i < n; ++i) {
        if (effects[i]) effects[i]->priorityNumber = int(n - i);
        // The position has to equal the effect's priority number: layerEffect, pauseEffectsOfLayer
        // and runningEffectsOfLayers find a layer's effect by comparing the two.
        if (layers[i]) layers[i]->position = static_cast<int16_t>(n - i);
    }
    return true;
}

// The pairs take the order their stored layers have in `order`, numbered as movePair does. False
// (nothing moved) for fewer than two pairs or when a layer is not in `order`.
bool followOrder(std::vector<ColorEffect::Ref>& effects,
                 std::vector<EffectManager::LayerRef>& layers,
                 const std::vector<const void*>& order) {
    const size_t n = effects.size();
    if (n < 2 || layers.size() != n || order.empty()) return false;
    // A pair's rank is the index of its stored layer in the wanted order. With the order x, y, z
    // and pairs holding z and x, the ranks are 2 and 0, so x comes first with priority 2 and z
    // follows with 1. Stored layers in the order that have no pair here are simply passed over.
    std::vector<size_t> rank(n);
    for (size_t i = 0; i < n; ++i) {
        if (!layers[i]) return false;
        auto at = std::find(order.begin(), order.end(), layers[i]->storedLayer);
        // A layer without a stored layer is refused even if the order itself holds a null. Ranks
        // are collected before anything moves, so returning here leaves both lists untouched and
        // the caller can fall back to movePair.
        if (!layers[i]->storedLayer || at == order.end()) return false;
        rank[i] = size_t(at - order.begin());
    }
    std::vector<size_t> sorted(n);
    for (size_t i = 0; i < n; ++i) sorted[i] = i;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](size_t a, size_t b) { return rank[a] < rank[b]; });
    std::vector<ColorEffect::Ref> e;
    std::vector<EffectManager::LayerRef> l;
    for (size_t i : sorted) {
        e.push_back(effects[i]);
        l.push_back(layers[i]);
    }
    effects = std::move(e);
    layers = std::move(l);
    for (size_t i = 0; i < n; ++i) {
        if (effects[i]) effects[i]->priorityNumber = int(n - i);
        if (layers[i]) layers[i]->position = static_cast<int16_t>(n - i);
    }
    return true;
}

}  // namespace

// Reorders the schedule and the running effects separately, each by the stored layers' order when
// that order covers its pairs, otherwise by the two indexes. The lists can differ in length, so
// one may follow the order while the other falls back.
void EffectManager::moveRunningEffect(size_t from, size_t to,
                                      const std::vector<const void*>& order) {
    // The schedule follows, so the next start plays the new order.
    if (!followOrder(scheduleEffects, scheduleLayers, order))
        movePair(scheduleEffects, scheduleLayers, from, to);
    // With fewer than two running effects there is nothing to reorder, and the clock is left
    // alone; the schedule has already changed by then.
    if (runningEffects().size() < 2) return;
    auto& clock = m_engine.timeViewModel;
    clock.invalidateTimer();
    // pausedTime takes the elapsed time before and after the move. playPause sets timeElapsed back
    // from pausedTime on resuming, so playback goes on from this point.
    clock.pausedTime = clock.timeElapsed;
    m_engine.effectLock.sync([&] {
        if (followOrder(m_runningEffects, m_runningLayers, order) ||
            movePair(m_runningEffects, m_runningLayers, from, to))
            m_viewIndexDirty = true;
    });
    clock.pausedTime = clock.timeElapsed;
}

// Replaces the running lists with the schedule and starts the effects whose layer begins at time
// 0; the others are registered but stay paused. With start times 0, 0 and 500, previewEffectTotal
// becomes 2 and the third effect waits. Outside the design screen nothing happens.
void EffectManager::startScheduledEffects() {
    if (!m_engine.fixtureViewModel.showDesignScreen) return;
    auto& clock = m_engine.timeViewModel;
    clock.playPauseImageName = "play";
    clock.updatePlayPauseImage();
    // Both lists and the dirty flag change in one hold, so the view index cannot be rebuilt from
    // effects paired with another schedule's layers.
    m_engine.effectLock.sync([&] {
        m_runningEffects = scheduleEffects;
        m_runningLayers = scheduleLayers;
        m_viewIndexDirty = true;
    });
    const auto effects = runningEffects();
    const auto layers = runningLayers();
    auto startsAtZero = [&](size_t i) {
        return i < layers.size() && layers[i] && layers[i]->startTime == 0;
    };
    int64_t total = 0;
    for (size_t i = 0; i < effects.size(); ++i)
        if (startsAtZero(i)) ++total;
    previewEffectTotal = total;
    previewCount = 0;

    // The start-of-scene preview.
    if (total == 0) m_engine.effectLock.sync([&] { m_engine.resetFixtureOutputs(); });
    // While this is set, countPreviewPass counts passes and pauses the running effects when the
    // count reaches previewEffectTotal.
    effectPreview = true;
    size_t driven = 0;
    for (size_t i = 0; i < effects.size(); ++i) {
        effects[i]->registerEffect();
        // Each effect is paused right after registering and released only if its layer starts at
        // 0, so a later layer does not play early.
        effects[i]->setPaused(true);
        if (startsAtZero(i)) {
            driven += m_engine.effectLock.sync([&] { return effects[i]->mFixtures.size(); });
            effects[i]->start();
            effects[i]->setPaused(false);
        }
    }
    // No fixture is held by the started effects, or none was started, so the preview ends at once.
    // This also covers a total of 0, which countPreviewPass could not reach because it increments
    // before comparing.
    if (driven == 0) effectPreview = false;
    m_engine.fixturePainter.redraw(false);
}

// Switches between playing and paused, or starts from stopped; while the clock is MOVING the call
// does nothing. The effects' start times are on the engine's clock in milliseconds, so they have
// to be shifted for the time spent paused.
void EffectManager::playPause() {
    auto& clock = m_engine.timeViewModel;
    const double now = m_engine.now();
    switch (clock.playMode.load()) {
        case PlayMode::PLAYING:
            clock.playMode = PlayMode::PAUSED;
            clock.applyPlayMode();
            clock.pausedTime = clock.timeElapsed;
            // Kept as the negative time into the effect, so resuming restores it.
            m_engine.effectLock.sync([&] {
                for (const auto& effect : m_runningEffects) effect->startingTime -= now;
            });
            break;
        case PlayMode::PAUSED:
            for (const auto& effect : runningEffects()) {
                // Undoes the subtraction made on pausing. An effect started at 1000 and paused at
                // 4000 holds -3000; resumed at 10000 it gets 7000, again 3000 into its run.
                // positionEffect then recomputes the value from the scene time, unless it returns
                // early, in which case this one stands.
                m_engine.effectLock.sync(
                    [&] { effect->startingTime = now + effect->startingTime; });
                positionEffect(effect, clock.timeElapsed);
            }
            // The timer callback may be unset. timeElapsed is put back from pausedTime after the
            // timer starts and before the mode becomes PLAYING.
            if (clock.startUpdateTimer) clock.startUpdateTimer(true);
            clock.timeElapsed = clock.pausedTime;
            clock.playMode = PlayMode::PLAYING;
            clock.applyPlayMode();
            break;
        case PlayMode::STOPPED:
            // timeElapsed may be 0 here, and positionEffect then falls back to scenePosition, so
            // playback can begin from where the scene was placed.
            for (const auto& effect : runningEffects()) positionEffect(effect, clock.timeElapsed);
            clock.playMode = PlayMode::PLAYING;
            clock.applyPlayMode();
            break;
        case PlayMode::MOVING:
            break;
    }
}

// Sets an effect's signal and start times as if it had been playing since its layer began. Scene
// times count 10 ms each, engine times 1 ms. For a layer from 200 to 700, a loop of 1500 ms and t
// = 520, the span is 5000 ms, the offset 3200 ms and the place within the loop 200 ms. A t of 0 or
// less means scenePosition is used instead.
void EffectManager::positionEffect(const ColorEffect::Ref& effect, double t) {
    if (!effect) return;
    const double base = t > 0 ? t : scenePosition;
    LayerRef layer;
    // The layer is found through the effect's index in the running list, so an effect that is
    // merely scheduled cannot be positioned and is logged below.
    m_engine.effectLock.sync([&] {
        auto it = std::find(m_runningEffects.begin(), m_runningEffects.end(), effect);
        const auto index = static_cast<size_t>(it - m_runningEffects.begin());
        if (it != m_runningEffects.end() && index < m_runningLayers.size())
            layer = m_runningLayers[index];
    });
    if (!layer) {
        m_engine.log("positionEffect: the effect is not running");
        return;
    }
    // Stored times may lie anywhere in 64 bits: their difference is taken as doubles.
    const double spanMs = (double(layer->endTime) - double(layer->startTime)) * 10;
    const double loopMs = effect->mSignal->duration();
    // Written as a negation so that a NaN span is refused along with empty and reversed ones.
    if (!(spanMs > 0) || std::isnan(loopMs)) return;
    const double offsetMs = (base - double(layer->startTime)) * 10;
    if (m_engine.effectsWereRunning()) effect->setPaused(false);
    // Comes after the release above, so outside the layer's time the pause wins. The end is
    // exclusive: an offset equal to the span pauses.
    if (offsetMs < 0 || offsetMs >= spanMs) effect->setPaused(true);
    const double now = m_engine.now();
    // The loop's start, the effect's start and the colour index belong together, so they change in
    // one hold and are not read half updated.
    m_engine.effectLock.sync([&] {
        effect->mSignal->mStartEffectTime = now - std::fmod(offsetMs, loopMs);
        effect->startingTime = now - offsetMs;
        if (dynamic_cast<RainbowEffect*>(effect.get())) {
            const auto n = static_cast<double>(effect->mColors.size());
            // A rainbow moves on one colour for each completed loop. With an offset of 3200 ms, a
            // loop of 1500 ms and three colours, two loops are done and the index is 2; with two
            // colours it wraps to 0.
            const double index = n > 0 ? std::fmod(std::floor(offsetMs / loopMs), n) : 0;
            // A loop of 0 makes the quotient infinite or NaN, and an offset before the layer's
            // start makes it negative. These cases take the first colour, because converting such
            // a value to an int index would be undefined or out of range.
            effect->mIndexColor1 = std::isfinite(index) && index >= 0 ? int(index) : 0;
        }
    });
}

// Moves the running effects along with scenePosition while the clock is not playing. It applies on
// the design and play-and-write screens; a negative or NaN position is refused by the first test.
void EffectManager::advanceRunningEffects() {
    if (!(scenePosition >= 0)) return;
    auto& screens = m_engine.fixtureViewModel;
    if (!screens.showDesignScreen && !screens.showPlayAndWriteScreen) return;
    if (m_engine.timeViewModel.playMode == PlayMode::PLAYING) return;
    // Passing 0 makes positionEffect take its base from scenePosition.
    for (const auto& effect : runningEffects()) positionEffect(effect, 0);
}

// Matches by number, not by the paired layer: the effect's priority must equal the layer's
// position. If several match, the last in running order is returned, and null if none does. It
// reads the running list without locking, so callers hold effectLock.
ColorEffect::Ref EffectManager::layerEffect(const LayerRef& layer) const {
    ColorEffect::Ref found;
    for (const auto& effect : m_runningEffects)
        if (effect->priorityNumber == layer->position) found = effect;
    return found;
}

void EffectManager::seekScheduledEffects() {
    const double t = m_engine.timeViewModel.timeElapsed;
    // The loop needs its own copy: seekLayer may load a layer's effect, which ends in
    // scheduleCurrentEffect and can insert into scheduleLayers while this loop walks it.
    const auto layers = scheduleLayers;
    for (const auto& layer : layers)
        if (layer) seekLayer(layer, t);
}

// Starts or pauses one layer's effect for scene time t. A layer plays from its start time
// inclusive to its end time exclusive. The effect and whether the layer is running are read in one
// hold, so they describe the same moment.
void EffectManager::seekLayer(const LayerRef& layer, double t) {
    const double s = double(layer->startTime);
    const double e = double(layer->endTime);
    ColorEffect::Ref effect;
    bool running = false;
    m_engine.effectLock.sync([&] {
        effect = layerEffect(layer);
        running = std::find(m_runningLayers.begin(), m_runningLayers.end(), layer) !=
                  m_runningLayers.end();
    });
    const bool matched = effect != nullptr;
    // With no running match, a fresh plain effect takes its place for the paused test below, and
    // whether the layer gets loaded depends on that object's paused state.
    if (!effect) effect = std::make_shared<ColorEffect>(m_engine);
    if (s <= t && t < e && effect->paused()) {
        if (!matched) {
            if (loadLayerEffect) loadLayerEffect(layer);
            // Loading has made, placed and scheduled another effect, so the local one has no
            // further use.
            return;
        }
        positionEffect(effect, 0);
        effect->start();
        effect->setPaused(false);
    }
    // At t equal to the end neither this branch nor the start above acts. stopLayerForGeneration
    // differs: it pauses from the end onwards.
    if ((t > e || t < s) && running && !effect->paused()) pauseEffectsOfLayer(layer);
}

// The counterpart of seekScheduledEffects for generated output, with t given by the caller. It
// neither repositions an effect before starting it nor loads one for a layer that has none
// running.
void EffectManager::seekScheduledEffectsForGeneration(double t) {
    const auto layers = scheduleLayers;
    for (const auto& layer : layers) {
        if (!layer) continue;
        const double s = double(layer->startTime);
        const double e = double(layer->endTime);
        ColorEffect::Ref effect;
        m_engine.effectLock.sync([&] { effect = layerEffect(layer); });
        if (!effect) effect = std::make_shared<ColorEffect>(m_engine);
        // Started on the generation clock as a tapped scene's layer starts on the live one.
        if (s <= t && t < e && effect->paused()) {
            effect->start();
            effect->setPaused(false);
        }
        stopLayerForGeneration(layer, effect, t);
    }
}

// Pauses a layer's effect once t has left its time span and then zeroes the output step, so values
// written earlier by the effect do not remain in it. An effect already paused returns first, which
// keeps later calls from clearing the step again on its account.
void EffectManager::stopLayerForGeneration(const LayerRef& layer, const ColorEffect::Ref& effect,
                                           double t) {
    const double s = double(layer->startTime);
    const double e = double(layer->endTime);
    if (!(t >= e || t < s) || effect->paused()) return;
    bool running = m_engine.effectLock.sync([&] {
        return std::find(m_runningLayers.begin(), m_runningLayers.end(), layer) !=
               m_runningLayers.end();
    });
    if (!running) return;
    pauseEffectsOfLayer(layer);
    auto& sink = m_engine.showData;
    // The channel total comes from outside this method. Clamping turns a negative count into an
    // empty step and limits the allocation to 2,097,152 values.
    const auto channels = std::clamp<int64_t>(sink.currentTotalShowChannels, 0, 512 * 4096);
    m_engine.effectLock.sync([&] { sink.stepValues.assign(static_cast<size_t>(channels), 0); });
}

// Finds the effects by priority number like layerEffect, but pauses each match instead of picking
// the last.
void EffectManager::pauseEffectsOfLayer(const LayerRef& layer) {
    if (!layer) return;
    m_engine.effectLock.sync([&] {
        for (const auto& effect : m_runningEffects)
            if (effect->priorityNumber == layer->position) effect->setPaused(true);
    });
}

// Takes a layer out of the schedule and the running lists, pausing its effects first. The removed
// effects are gathered and unregistered after the lock is released, and the outputs go dark if
// nothing is registered any more.
void EffectManager::dropLayer(const LayerRef& layer) {
    if (!layer) return;
    pauseEffectsOfLayer(layer);
    std::vector<ColorEffect::Ref> dropped;
    // Both loops run backwards, so an erase at k shifts only entries already visited. The
    // decrement sits inside the test because k is unsigned and could not go below 0.
    for (size_t k = scheduleLayers.size(); k-- > 0;) {
        if (scheduleLayers[k] != layer) continue;
        scheduleLayers.erase(scheduleLayers.begin() + static_cast<ptrdiff_t>(k));
        if (k < scheduleEffects.size()) {
            dropped.push_back(scheduleEffects[k]);
            scheduleEffects.erase(scheduleEffects.begin() + static_cast<ptrdiff_t>(k));
        }
    }
    m_engine.effectLock.sync([&] {
        for (size_t k = m_runningEffects.size(); k-- > 0;) {
            // An effect can belong to the layer through the paired list or through its own
            // tessaroLayer; either is enough to drop it.
            const bool ours = (k < m_runningLayers.size() && m_runningLayers[k] == layer) ||
                              m_runningEffects[k]->tessaroLayer == layer;
            if (!ours) continue;
            dropped.push_back(m_runningEffects[k]);
            m_runningEffects.erase(m_runningEffects.begin() + static_cast<ptrdiff_t>(k));
            if (k < m_runningLayers.size())
                m_runningLayers.erase(m_runningLayers.begin() + static_cast<ptrdiff_t>(k));
        }
        m_viewIndexDirty = true;
    });
    for (const auto& effect : dropped)
        if (effect) effect->unregisterEffect();
    darkenIfIdle();
}

void EffectManager::dropStoredLayer(const void* storedLayer) {
    if (!storedLayer) return;
    // Gathers the layers from both sets into a separate list, because dropLayer erases from the
    // members. A layer found in both comes up twice, and the second dropLayer finds no entries
    // left to remove.
    std::vector<LayerRef> layers = scheduleLayers;
    const auto running = runningLayers();
    layers.insert(layers.end(), running.begin(), running.end());
    for (const auto& layer : layers)
        if (layer && layer->storedLayer == storedLayer) dropLayer(layer);
}

// A single registered effect is enough to keep the outputs as they are. With none left, no effect
// would overwrite the last colours, so views and channels are darkened here.
void EffectManager::darkenIfIdle() {
    if (m_engine.registeredCount() != 0) return;
    m_engine.effectLock.sync([&] { resetSdkOutputs(); });
}

void EffectManager::clearSchedule() {
    stopEffects();
    // stopEffects has unregistered the running effects, but a scheduled effect need not be
    // running, so the schedule is gone through as well before it is emptied.
    for (const auto& effect : scheduleEffects)
        if (effect) effect->unregisterEffect();
    scheduleEffects.clear();
    scheduleLayers.clear();
}

std::vector<ColorEffect::Ref> EffectManager::runningEffectsOfLayers(
    const std::vector<LayerRef>& layers) {
    // Results come in running order, and an effect is repeated if more than one of the given
    // layers has its number.
    std::vector<ColorEffect::Ref> found;
    for (const auto& effect : runningEffects())
        for (const auto& layer : layers)
            if (layer && effect->priorityNumber == layer->position) found.push_back(effect);
    return found;
}

// Returns a copy made under the lock, so callers can loop and call into effects without holding
// it. The shared references keep those effects alive even if they leave the list meanwhile.
std::vector<ColorEffect::Ref> EffectManager::runningEffects() {
    return m_engine.effectLock.sync([&] { return m_runningEffects; });
}

std::vector<EffectManager::LayerRef> EffectManager::runningLayers() {
    return m_engine.effectLock.sync([&] { return m_runningLayers; });
}

// Rebuilds the map from each view to its effects, but only after a change to the running lists.
// The flag is cleared before the rebuild, so a change that arrives during it asks for another one.
// The stamp lets holders of pointers into the index notice that they are out of date.
void EffectManager::refreshViewIndex() {
    if (!m_viewIndexDirty.exchange(false)) return;
    ++m_viewIndexStamp;
    m_viewIndex.clear();
    m_viewLists.clear();
    // The mask variant gives each running effect one bit of a 64-bit number, so it can serve at
    // most 64 of them.
    if (m_runningEffects.size() <= 64) {
        refreshViewIndexByMasks();
        return;
    }
    // A scene's first frame builds the index for every view: room is made once, a view's list
    // has room for every running effect, and the key of a list already shared is not kept.
    std::unordered_map<const TessaroTouchMoveView*, ViewEffects> lists;
    if (!m_runningEffects.empty())
        lists.reserve(m_runningEffects.front()->tessaroFixtureViews.size());
    for (const auto& effect : m_runningEffects)
        for (const auto& view : effect->tessaroFixtureViews) {
            auto& list = lists[view.get()];
            if (list.empty()) list.reserve(m_runningEffects.size());
            // An effect adds its views in one go, so a view it holds twice meets its own entry at
            // the end of the list; comparing with the last entry is enough to avoid that repeat.
            if (list.empty() || list.back() != effect) list.push_back(effect);
        }
    // Views under the same effects share one list, so a frame reads a few lists, not one
    // scattered list per view.
    m_viewIndex.reserve(lists.size());
    // The key is the sequence of effect pointers, so two views share a list only if they have the
    // same effects in the same order.
    std::map<std::vector<const ColorEffect*>, const ViewEffects*> shared;
    std::vector<const ColorEffect*> key;
    for (auto& [view, list] : lists) {
        key.resize(list.size());
        for (size_t k = 0; k < list.size(); ++k) key[k] = list[k].get();
        auto it = shared.find(key);
        // The first view with a given key moves its list into m_viewLists, and later ones point to
        // that list. The map keeps plain pointers, so m_viewLists has to leave its elements in
        // place as it grows.
        if (it == shared.end())
            it = shared.emplace(key, &m_viewLists.emplace_back(std::move(list))).first;
        m_viewIndex.emplace(view, it->second);
    }
}

// Builds the same index as the longer path in refreshViewIndex. With running effects A, B, C, a
// view under A and C gets bits 0 and 2, mask 5, and the list A, C. Bit 0 is the first in running
// order, so reading the bits upwards keeps the highest priority first.
void EffectManager::refreshViewIndexByMasks() {
    // A view's effects as one bit each, in running order: views under the same effects share
    // a mask, and each distinct mask makes its list once. The masks' entries come from one
    // growing block, given back whole.
    std::pmr::monotonic_buffer_resource memory;
    // Declared after the memory block it draws on, so it is destroyed before that block is
    // released.
    std::pmr::unordered_map<const TessaroTouchMoveView*, uint64_t> masks(&memory);
    if (!m_runningEffects.empty())
        masks.reserve(m_runningEffects.front()->tessaroFixtureViews.size());
    for (size_t k = 0; k < m_runningEffects.size(); ++k)
        for (const auto& view : m_runningEffects[k]->tessaroFixtureViews)
            masks[view.get()] |= uint64_t(1) << k;
    m_viewIndex.reserve(masks.size());
    std::unordered_map<uint64_t, const ViewEffects*> shared;
    for (const auto& [view, mask] : masks) {
        // try_emplace looks up and inserts in one step: the null is filled in below when the mask
        // is new, and an existing mask keeps its list.
        auto [it, fresh] = shared.try_emplace(mask, nullptr);
        if (fresh) {
            ViewEffects list;
            for (size_t k = 0; k < m_runningEffects.size(); ++k)
                // An effect running twice in a row is listed once, as a view's own list has it.
                if ((mask >> k & 1) && (list.empty() || list.back() != m_runningEffects[k]))
                    list.push_back(m_runningEffects[k]);
            it->second = &m_viewLists.emplace_back(std::move(list));
        }
        m_viewIndex.emplace(view, it->second);
    }
}

// Tells whether an effect's colours cannot show in the current pass. It must be on at least one
// list, and on each of those lists the blend below the top effect has to leave it out. With a
// priority 3 effect at weight 1.0 over one at priority 1, the lower is unseen; at weight 0.5 it
// takes part in the blend and the answer is false.
bool EffectManager::unseenInPass(const ColorEffect& effect,
                                 const std::vector<const Effect*>& passed) {
    // An effect on no list yet (registered, not yet among the running ones) plays: its views
    // are not known to be covered.
    bool listed = false;
    for (const ViewEffects& list : m_viewLists) {
        if (std::none_of(list.begin(), list.end(),
                         [&](const ColorEffect::Ref& e) { return e.get() == &effect; }))
            continue;
        listed = true;
        // Another effect of equal or higher priority on the same views has already been passed, so
        // the effect is not reported as unseen.
        for (const auto& other : list)
            if (other.get() != &effect && other->priorityNumber >= effect.priorityNumber &&
                std::find(passed.begin(), passed.end(), other.get()) != passed.end())
                return false;
        const ColorEffect* top = topRunningEffect(&list);
        // Nothing running writes these views: its colours may be what shows.
        if (!top || top == &effect) return false;
        // The plan is a member that gets cleared and refilled, which saves building a new one for
        // each list.
        planBlend(&list, top->priorityNumber, m_unseenPlan);
        for (const auto& part : m_unseenPlan.parts)
            if (part.first == &effect) return false;
    }
    return listed;
}

// True when the effect is on top of none of the shared lists. Checking the lists is enough, since
// each view points to one of them.
bool EffectManager::writesNoView(const ColorEffect& effect) const {
    for (const ViewEffects& list : m_viewLists)
        if (topRunningEffect(&list) == &effect) return false;
    return true;
}

// Gives the unpaused effects on a view, in running order. The pointers own nothing: they rely on
// the references held elsewhere, among them the index's own lists until the next rebuild.
std::vector<ColorEffect*> EffectManager::runningEffectsOnView(
    const TessaroTouchMoveView* view) const {
    std::vector<ColorEffect*> found;
    auto it = m_viewIndex.find(view);
    if (it == m_viewIndex.end()) return found;
    for (const auto& effect : *it->second)
        if (!effect->paused()) found.push_back(effect.get());
    return found;
}

// Null means that no running effect holds the view. The list belongs to the index and is valid
// until refreshViewIndex clears it.
const EffectManager::ViewEffects* EffectManager::effectsOnView(
    const TessaroTouchMoveView* view) const {
    auto it = m_viewIndex.find(view);
    return it == m_viewIndex.end() ? nullptr : it->second;
}

const ColorEffect* EffectManager::topRunningEffectOnView(const TessaroTouchMoveView* view) const {
    return topRunningEffect(effectsOnView(view));
}

const ColorEffect* EffectManager::topRunningEffect(const ViewEffects* effects) {
    if (!effects) return nullptr;
    const ColorEffect* top = nullptr;
    for (const auto& effect : *effects) {
        if (effect->paused()) continue;
        // With equal priorities the later effect wins, because the comparison accepts equality:
        // priorities 3, 3, 1 give the second one. Paused effects are passed over, so the result is
        // null if the whole list is paused.
        if (!top || effect->priorityNumber >= top->priorityNumber) top = effect.get();
    }
    return top;
}

ColorMix EffectManager::blendedViewColor(const TessaroTouchMoveView* view, int priority) const {
    return blendedColor(view, effectsOnView(view), priority);
}

ColorMix EffectManager::blendedColor(const TessaroTouchMoveView* view, const ViewEffects* effects,
                                     int priority, const ColorEffect* self,
                                     const ColorMix* selfColour) {
    ViewBlendPlan plan;
    planBlend(effects, priority, plan);
    ColorMix result;
    // The size_t(-1) tells blendInto that no slot is known for the view. If nothing plays there,
    // position and index become -1, which sets this result apart from a blend that came out black.
    if (!blendInto(plan, view, self, selfColour, size_t(-1), result)) {
        result.position = -1;
        result.index = -1;
    }
    return result;
}

// Works out which effects make up a colour and with what weight, without reading a colour, so one
// plan can serve the views that share a list. From the top down, each effect takes its fade weight
// of what is left. Weights 0.5 at priority 3 and 1.0 at priority 2 give 0.5 and 0.5, and priority
// 1 is cut off.
void EffectManager::planBlend(const ViewEffects* effects, int priority, ViewBlendPlan& plan) {
    plan.any = false;
    plan.parts.clear();
    // The index lists effects in running order, which is highest priority first.
    const ColorEffect* cutoffEffect = nullptr;
    if (effects) {
        for (const auto& effect : *effects) {
            if (effect->paused() || effect->priorityNumber > priority) continue;
            plan.any = true;
            // The first effect at full weight hides what lies below it, so the search ends there
            // and its priority becomes the lower limit.
            if (effect->tessaroEffectFadeWeight == 1.0) {
                cutoffEffect = effect.get();
                break;
            }
        }
    }
    // Also covers a null list: the flag can only be set inside the loop over effects, so the loop
    // below has a list to read.
    if (!plan.any) return;
    // Without a full-weight effect the limit is 0, which leaves out negative priorities. The
    // weights may then add up to less than 1, and the blend comes out darker by that share.
    const int cutoff = cutoffEffect ? cutoffEffect->priorityNumber : 0;
    double remaining = 1.0;
    for (const auto& effect : *effects) {
        if (effect->paused() || effect->priorityNumber > priority ||
            effect->priorityNumber < cutoff)
            continue;
        const double w = effect->tessaroEffectFadeWeight * remaining;
        plan.parts.emplace_back(effect.get(), w);
        remaining -= w;
    }
}

bool EffectManager::blendInto(const ViewBlendPlan& plan, const TessaroTouchMoveView* view,
                              const ColorEffect* self, const ColorMix* selfColour, size_t at,
                              ColorMix& result) {
    // The caller's colour was mostly just made, field by field: it is read so too (as the
    // colours kept for views are), not two fields a read.
    ColorEffect::ViewColour own;
    if (selfColour) own.store(*selfColour);
    return blendInto(plan, view, self, selfColour ? &own : nullptr, at, result);
}

namespace {

void addWeighted(ColorEffect::ViewColour& sum, const ColorEffect::ViewColour& c, double w) {
    sum.red += c.red * w;
    sum.green += c.green * w;
    sum.blue += c.blue * w;
    sum.white += c.white * w;
    sum.coldWhite += c.coldWhite * w;
    sum.warmWhite += c.warmWhite * w;
    sum.amber += c.amber * w;
    sum.colorTemperature += c.colorTemperature * w;
    sum.dimmer += c.dimmer * w;
}

// The same of a colour where its slots lie, in the same order.
void addWeighted(ColorEffect::ViewColour& sum, const ColourSlots::Read& c, double w) {
    const double* low = c.low;
    const double* rest = c.rest;
    sum.red += low[0] * w;
    sum.green += low[1] * w;
    sum.blue += low[2] * w;
    sum.white += low[3] * w;
    sum.coldWhite += rest[0] * w;
    sum.warmWhite += rest[1] * w;
    sum.amber += rest[2] * w;
    sum.colorTemperature += rest[3] * w;
    sum.dimmer += rest[4] * w;
}

}  // namespace

// Adds up a planned blend for one view and writes it into the result. Two parts of weight 0.5 with
// red 200 and 100 give 150. If the plan has no effect it returns false and leaves the result
// untouched, so the caller decides what that means.
bool EffectManager::blendInto(const ViewBlendPlan& plan, const TessaroTouchMoveView* view,
                              const ColorEffect* self, const ColorEffect::ViewColour* own,
                              size_t at, ColorMix& result) {
    if (!plan.any) return false;
    // Summed in locals, not in the caller's record: its fields might alias the colours read.
    ColorEffect::ViewColour sum;
    const auto add = [&sum](const auto& c, double w) { addWeighted(sum, c, w); };
    // The views are met in their order: the others' colours a few views on are asked for now.
    constexpr size_t kAhead = 8;
    for (const auto& [effect, w] : plan.parts) {
        // The effect that is computing its colour supplies it directly, since the one kept for
        // this view may still be the earlier value. Without an own colour it is read like the
        // others.
        if (own && effect == self) {
            add(*own, w);
            continue;
        }
        if (at != size_t(-1)) effect->prefetchViewColour(at + kAhead);
        // An effect with no colour for this view adds nothing, and the other weights are not
        // raised to make up for it.
        if (const auto c = effect->currentViewColor(view, at)) add(c, w);
    }
    result.position = result.index = 0;
    copyChannels(sum, result);
    return true;
}

namespace {

// Past these a run is blended a layer at a time over its cells.
constexpr size_t kRunParts = EffectManager::kRunParts, kRunCells = 16;
// A layer's colour a view lacks adds nothing: the sums start at +0, so never become -0, and
// adding 0 × a finite weight keeps their bits.
const ColourSlots::Low kNoLow{};
const ColourSlots::Read kNoColour{&kNoLow.red, &ColourSlots::kFixed[ColourSlots::kZero].coldWhite};

// The sums of a few cells a cell at a time over the layers, each cell's sums kept in registers
// throughout: the colours' places are found beforehand, so this loop neither looks up nor
// branches on a layer.
void sumCells(const ColourSlots::Read (&from)[kRunParts][kRunCells], const double* weights,
              size_t parts, size_t count, ColorEffect::ViewColour* sums) {
    for (size_t k = 0; k < count; ++k) {
        ColorEffect::ViewColour sum;
        for (size_t p = 0; p < parts; ++p) addWeighted(sum, from[p][k], weights[p]);
        sums[k] = sum;
    }
}

}  // namespace

// Blends many cells that share one plan, sixteen at a time: 40 cells go as 16, 16 and 8. The
// places of the colours are collected first and summed afterwards. The sums are overwritten, so
// the caller need not clear them.
void EffectManager::blendRun(const ViewBlendPlan& plan, const ColorEffect* self,
                             const BlendCell* cells, size_t count, ColorEffect::ViewColour* sums) {
    const size_t parts = plan.parts.size();
    bool finite = parts <= kRunParts;
    // Missing colours are replaced by zeros here, and 0 times an infinite or NaN weight is NaN.
    // The layer-by-layer path skips missing colours instead, so plans with such weights go there,
    // as do those with more parts than the fixed arrays below can hold.
    for (size_t p = 0; finite && p < parts; ++p) finite = std::isfinite(plan.parts[p].second);
    if (!finite) {
        blendRunByLayer(plan, self, cells, count, sums);
        return;
    }
    double weights[kRunParts];
    for (size_t p = 0; p < parts; ++p) weights[p] = plan.parts[p].second;
    ColourSlots::Read from[kRunParts][kRunCells];
    // Asked once for the whole run, so its groups are summed by the same routine.
    const bool wide = WideRuns::inUse();
    for (size_t first = 0; first < count; first += kRunCells) {
        const size_t n = std::min(kRunCells, count - first);
        const BlendCell* run = cells + first;
        for (size_t p = 0; p < parts; ++p) {
            const ColorEffect* effect = plan.parts[p].first;
            if (effect == self) {
                for (size_t k = 0; k < n; ++k) from[p][k] = run[k].own;
                continue;
            }
            // Nothing is asked for ahead: a layer's colours lie in its views' order, which the
            // processor follows on its own.
            for (size_t k = 0; k < n; ++k) {
                const auto c = effect->currentViewColor(run[k].view, run[k].at);
                from[p][k] = c ? c : kNoColour;
            }
        }
        if (wide)
            WideRuns::sumCells(&from[0][0], kRunCells, weights, parts, n, sums + first);
        else
            sumCells(from, weights, parts, n, sums + first);
    }
}

// The slower path for what blendRun's fixed arrays and zero colours cannot take. It adds to the
// sums, so they are cleared first.
void EffectManager::blendRunByLayer(const ViewBlendPlan& plan, const ColorEffect* self,
                                    const BlendCell* cells, size_t count,
                                    ColorEffect::ViewColour* sums) {
    std::fill_n(sums, count, ColorEffect::ViewColour{});
    for (const auto& [effect, w] : plan.parts) {
        if (effect == self) {
            for (size_t k = 0; k < count; ++k) addWeighted(sums[k], cells[k].own, w);
            continue;
        }
        for (size_t k = 0; k < count; ++k)
            if (const auto c = effect->currentViewColor(cells[k].view, cells[k].at))
                addWeighted(sums[k], c, w);
    }
}

// Counts passes of the start preview. With a previewEffectTotal of 2, the second call ends the
// preview and pauses the running effects, leaving the first colours of the scene in place until
// playback starts.
void EffectManager::countPreviewPass() {
    if (!effectPreview) return;
    if (++previewCount == previewEffectTotal) {
        effectPreview = false;
        previewCount = 0;
        for (const auto& effect : m_runningEffects) effect->setPaused(true);
    }
}

// Layer editing.

void EffectManager::editLayerEffect(int typeIndex, int priority) {
    auto& screens = m_engine.fixtureViewModel;
    // On the views too: a view showing the scene colours reports its selection, and so hands
    // its fixture to the new effect, only in edit mode.
    screens.editMode = true;
    screens.propagateEditMode();
    if (typeIndex < 0 || typeIndex > 14)
        m_engine.log("editLayerEffect: unknown effect type, a plain colour effect plays");
    createEffect(typeIndex, priority);
    // Without a current layer createEffect has made nothing, and currentEffect is still the
    // previous one; handing it views here would change the wrong effect.
    if (m_engine.currentLayer) {
        assignFixtureViewsToCurrentEffect(currentLayerFixtureViews());
    }
    // Selecting the layer's views re-linked them in the store; that and every other
    // unsaved edit go, before the speed page shows the layer's length.
    rollBackUnsavedEdits();
    configureSpeedTimeEditor(typeIndex);
    screens.editMode = false;
    screens.propagateEditMode();
    scheduleCurrentEffect();
}

// Each view is expanded into its effect views first, and the whole list is handed over in one
// call, so the layout is refreshed once at the end.
void EffectManager::assignFixtureViewsToCurrentEffect(const std::vector<ViewRef>& views) {
    std::vector<ViewRef> effectViews;
    for (const auto& view : views)
        for (auto& cell : view->effectViews()) effectViews.push_back(cell);
    currentEffect->setFixtureViews(std::move(effectViews));
    currentEffect->refreshFixtureLayout();
}

std::vector<EffectManager::ViewRef> EffectManager::currentLayerFixtureViews() {
    auto layer = m_engine.currentLayer;
    if (!layer) return {};
    // The store's positions when it holds the layer, else the layer's own list.
    std::vector<std::shared_ptr<void>> stored;
    if (storedLayerFixtures(stored)) layer->fixtures = stored;
    std::vector<std::shared_ptr<void>> fixtures;
    std::unordered_set<const void*> seen;
    // insert reports whether the fixture is new, so repeats are dropped and the first place of
    // each is kept.
    for (const auto& fixture : layer->fixtures)
        if (seen.insert(fixture.get()).second) fixtures.push_back(fixture);
    return fixtureViewsForFixtures(fixtures);
}

// Finds the canvas views of the given stored fixtures, in the order of the fixtures, selects them
// and unselects the rest. A fixture without a view on the canvas is left out of the result.
std::vector<EffectManager::ViewRef> EffectManager::fixtureViewsForFixtures(
    const std::vector<std::shared_ptr<void>>& fixtures) {
    if (!m_engine.showData.generatingNSAData) m_engine.showData.fixtureLoadedCount = 0;
    // Each stored fixture's first view, found without a pass over the canvas for each fixture.
    std::unordered_map<const void*, const ViewRef*> shown;
    // try_emplace keeps the first view when several entries share a stored fixture. The map points
    // into the dictionary's entries, and those pointers are used up before the selection reports
    // begin.
    for (const auto& entry : m_engine.fixtureModel.fixturesDictionary)
        if (entry.view) shown.try_emplace(entry.storedFixture.get(), &entry.view);
    std::vector<ViewRef> views;
    for (const auto& stored : fixtures)
        if (auto it = shown.find(stored.get()); it != shown.end()) views.push_back(*it->second);
    // One index for every view's report: each looked the lists up again, all of them long. The
    // canvas hears them as one too, for the views it lights.
    m_engine.fixtureViewModel.inOneSelection([&] {
        inOneLayerSelection([&] {
            selectFixtureViews(views);
            unselectOtherFixtureViews(views);
        });
    });
    return views;
}

// Runs the reports with one selection index open, whose changes are applied together at the end. A
// nested call finds the index already open and leaves closing it to the outer one.
void EffectManager::inOneLayerSelection(const std::function<void()>& reports) {
    // The views' light-ups find their canvas entries too: in one index, not a search each.
    const auto lookups = m_engine.fixtureModel.indexedLookups();
    // Closes the selection on leaving the function, also by exception; then the gathered changes
    // are thrown away instead of applied. It is declared after the lookups and so destroyed before
    // them, which keeps them available while the changes are flushed.
    struct Close {
        EffectManager& manager;
        bool opened;
        ~Close() {
            if (!opened) return;
            if (std::uncaught_exceptions())
                manager.m_selection.reset();
            else
                manager.closeLayerSelection();
        }
    } close{*this, openLayerSelection()};
    reports();
}

// Sets the mode before notifying, because the notification makes a view report its selection and
// so join the effect. The engine's time is in milliseconds, so 12500 is stored as 12.5 seconds.
void EffectManager::selectFixtureViews(const std::vector<ViewRef>& views) {
    const double nowSeconds = m_engine.now() / 1000;
    for (const auto& view : views) {
        view->tessaroSelectedMode = TessaroSelectedMode::Selected;
        if (view->isEnabled)
            view->timeSelected = nowSeconds;
        else
            view->tag = 0;
        view->notifySelectionChanged();
        view->canUpdateEffect = true;
    }
}

void EffectManager::unselectOtherFixtureViews(const std::vector<ViewRef>& views) {
    if (!m_engine.fixtureViewModel.editMode) return;
    std::unordered_set<const TessaroTouchMoveView*> kept;
    for (const auto& view : views) kept.insert(view.get());
    for (const auto& entry : m_engine.fixtureModel.fixturesDictionary) {
        const auto& view = entry.view;
        if (!view || kept.contains(view.get())) continue;
        // canUpdateEffect is false for the length of the notification and true again afterwards,
        // so whatever reads it while the view reports its unselection finds it off.
        view->canUpdateEffect = false;
        view->tessaroSelectedMode = TessaroSelectedMode::Unselected;
        view->tag = 0;
        view->notifySelectionChanged();
        view->canUpdateEffect = true;
    }
}

// Returns true only to the caller that opened the selection. It is refused when one is already
// open or there is no current effect.
bool EffectManager::openLayerSelection() {
    if (m_selection || !currentEffect) return false;
    m_selection.emplace(m_engine.fixtureModel, *currentEffect, m_layerListPasses, true);
    return true;
}

void EffectManager::closeLayerSelection() {
    if (!m_selection) return;
    // The flush yields the fixtures that left the effect. The selection is cleared before they are
    // switched off, so it no longer counts as open during that step.
    const auto switchOffs = m_selection->flush();
    m_selection.reset();
    switchOffFixtures(switchOffs);
}

void EffectManager::switchOffFixtures(const std::vector<FixtureRef>& fixtures) {
    // After they left the effect, so no frame lights them again.
    if (!fixtures.empty())
        m_engine.controllersLock.sync([&] {
            for (const auto& fixture : fixtures) switchOffFixture(fixture);
        });
}

void EffectManager::inLayerSelection(const std::function<void(LayerSelectionIndex&)>& place) {
    if (!currentEffect) {
        m_engine.log("layer selection: no current effect, nothing placed");
        return;
    }
    // An open selection serves only the effect it was made for. If currentEffect has changed
    // since, a separate index is made for this one change and flushed straight away.
    if (m_selection && &m_selection->effect() == currentEffect.get()) return place(*m_selection);
    LayerSelectionIndex one(m_engine.fixtureModel, *currentEffect, m_layerListPasses, false);
    place(one);
    switchOffFixtures(one.flush());
}

// Adds a selected view to the current layer: its cells to the effect, its stored fixture to the
// layer's list, and then its stored position. It needs a current layer and edit mode.
void EffectManager::addFixtureToCurrentLayer(TessaroTouchMoveView& view) {
    auto layer = m_engine.currentLayer;
    if (!layer || !m_engine.fixtureViewModel.editMode) return;
    inLayerSelection([&](LayerSelectionIndex& index) {
        // The cells join the effect together: one at a time, a matrix layer laid all its views
        // out again for each. A view the effect holds keeps its one fixture entry, so fixtures
        // and views stay paired index by index.
        const auto offered = view.effectViews();
        auto fresh = index.fresh(offered);
        for (const auto& cell : offered) {
            auto fixture = sdkFixtureOfView(cell.get());
            if (!fixture) {
                m_engine.log(
                    "addFixtureToCurrentLayer: a view without a library fixture is skipped");
                continue;
            }
            // The erase tests and marks at once: a cell already in the effect is not in the set,
            // and one offered twice is gone from it the second time.
            if (fresh.erase(cell.get())) index.hold(cell, fixture);
        }
        // A matrix cell skips the layer's fixture list and the store link; it goes straight to its
        // stored position.
        if (view.shape != TessaroTouchMoveShape::MatrixSub) {
            const auto* entry = index.entryOf(view);
            if (!entry) {
                m_engine.log("addFixtureToCurrentLayer: the view has no stored fixture");
                return;
            }
            if (!index.lists(layer->fixtures, entry->storedFixture.get()))
                index.list(layer->fixtures, entry->storedFixture);
            linkStoredFixture(view, true, index);
        }
        addFixturePositionForView(view, index);
    });
}

// The reverse of addFixtureToCurrentLayer. The cells leave the effect before the stored fixture is
// unlisted and unlinked, and for a matrix cell the work ends once the effect has let it go.
void EffectManager::removeFixtureFromCurrentLayer(TessaroTouchMoveView& view) {
    auto layer = m_engine.currentLayer;
    if (!layer || !m_engine.fixtureViewModel.editMode) return;
    inLayerSelection([&](LayerSelectionIndex& index) {
        const auto offered = view.effectViews();
        if (index.holdsAny(offered)) {
            // The stored positions are paired with the effect's views: alone, those held back
            // join it before any place is read.
            if (!index.indexed()) switchOffFixtures(index.flush());
            removeCellsFromCurrentEffect(offered, index);
        }
        if (view.shape == TessaroTouchMoveShape::MatrixSub) return;
        const auto* entry = index.entryOf(view);
        if (entry && index.lists(layer->fixtures, entry->storedFixture.get()))
            index.unlist(layer->fixtures, entry->storedFixture.get());
        linkStoredFixture(view, false, index);
    });
}

void EffectManager::removeCellsFromCurrentEffect(const std::vector<ViewRef>& offered,
                                                 LayerSelectionIndex& index) {
    // The cells leave the effect together: one at a time, a matrix layer laid all its views
    // out again for each. The stored positions go cell by cell as the views would have, each
    // at its place among the views still held.
    if (index.indexed()) {
        // Many views leave in one selection: each place is counted, and the effect takes the
        // changes together as the selection ends.
        for (const auto& cell : offered) {
            const auto place = index.placeOf(cell.get());
            if (!place) continue;
            // The stored position goes before the cell is released, since the place counts among
            // the views still held and is no longer right after the release.
            removeStoredPositionAt(*place, index);
            auto fixture = sdkFixtureOfView(cell.get());
            if (!fixture)
                m_engine.log("removeViewFromCurrentEffect: the view has no library fixture");
            index.release(cell.get(), fixture);
        }
        return;
    }
    std::vector<ViewRef> cells;
    std::vector<FixtureRef> cellFixtures;
    // A working copy that shrinks along with the stored positions, so each place is right at its
    // turn. With a, b, c held and a and c leaving, a is taken at 0 and c then at 1, not 2.
    std::vector<ViewRef> held = currentEffect->tessaroFixtureViews;
    for (const auto& cell : offered) {
        auto at = std::find(held.begin(), held.end(), cell);
        if (at == held.end()) continue;
        removeStoredPositionAt(size_t(at - held.begin()), index);
        std::erase(held, cell);
        cells.push_back(cell);
        if (auto fixture = sdkFixtureOfView(cell.get())) {
            m_engine.controllersLock.sync([&] { switchOffFixture(fixture); });
            cellFixtures.push_back(fixture);
        } else {
            m_engine.log("removeViewFromCurrentEffect: the view has no library fixture");
        }
    }
    if (!cellFixtures.empty()) currentEffect->removeFixtures(cellFixtures);
    if (!cells.empty()) currentEffect->removeFixtureViews(cells);
    // The effect was changed directly here, so the index has to be told which views it no longer
    // holds.
    index.released(cells);
}

// The single-view form. A view without a library fixture still leaves the effect; there is just no
// fixture to switch off or remove.
void EffectManager::removeViewFromCurrentEffect(const ViewRef& view) {
    auto fixture = sdkFixtureOfView(view.get());
    if (!fixture) {
        m_engine.log("removeViewFromCurrentEffect: the view has no library fixture");
        currentEffect->removeFixtureView(view);
        return;
    }
    m_engine.controllersLock.sync([&] { switchOffFixture(fixture); });
    currentEffect->removeFixture(fixture);
    currentEffect->removeFixtureView(view);
}

void EffectManager::switchOffFixture(const FixtureRef& fixture) { fixture->switchControllersOff(); }

// Reads one parameter of the current effect as a whole number. Everything passes through a double
// first, so flags come out as 0 or 1 and fractions are cut towards zero at the end. Duration and
// Speed both give the signal's loop length.
int64_t EffectManager::currentEffectParameterValue(EffectParameterName name) const {
    const ColorEffect& e = *currentEffect;
    using N = EffectParameterName;
    double v = 0;
    switch (name) {
        case N::Size:
            // signalValue is not a const method, so the cast is what lets this const method call
            // it.
            v = const_cast<ColorEffect&>(e).signalValue();
            break;
        // Kept as hundredths: rounded back, so a stored 1 or 29 does not read one less.
        case N::Fade:
            v = std::round(double(e.mSignal->fade()) * 100);
            break;
        case N::Direction:
            v = e.direction;
            break;
        case N::ChangeDirection:
            v = e.changeDirection;
            break;
        case N::Duration:
        case N::Speed:
            v = e.mSignal->duration();
            break;
        case N::Scale:
            v = e.scale;
            break;
        case N::Feather:
            v = e.feather;
            break;
        case N::FadeIn:
            v = std::round(e.fadeIn * 100);
            break;
        case N::FadeOut:
            v = std::round(e.fadeOut * 100);
            break;
        case N::Time:
            v = 0;
            break;
        case N::Flames:
            v = e.numberOfFlames;
            break;
        case N::ColorWidth:
            v = e.colorWidth;
            break;
        case N::Gradient:
            v = e.gradient;
            break;
        case N::Bounce:
            v = e.bounce;
            break;
        case N::GoOutside:
            v = e.goOutside;
            break;
        case N::Amplitude:
            v = e.amplitude;
            break;
        case N::Offset:
            v = e.offset;
            break;
        case N::Phasing:
            v = e.phasing;
            break;
        case N::Curve:
            v = e.curve;
            break;
        case N::RandomPhasing:
            v = e.randomPhasing;
            break;
        case N::Clockwise:
            v = e.clockwise;
            break;
        case N::Angle:
            v = e.angle;
            break;
        case N::OneWay:
            v = e.oneWayOnly;
            break;
        case N::Width:
            v = e.width;
            break;
        case N::Height:
            v = e.height;
            break;
        case N::Number:
            v = e.number;
            break;
        case N::TrailSize:
            v = e.trailSize;
            break;
        case N::Pitch:
            v = e.pitch;
            break;
        case N::Frequency:
            v = e.frequency;
            break;
        case N::Collide:
            v = e.collide;
            break;
        case N::StartUp:
            v = e.startUp;
            break;
        case N::Pattern:
            v = e.pattern;
            break;
    }
    // Values that are not finite or beyond 64 bits read as 0.
    if (!std::isfinite(v) || std::fabs(v) >= 9.2e18) return 0;
    return static_cast<int64_t>(v);
}

// The style can depend on the class of the current effect as well as on the parameter: Fade gives
// 2 for a BasicEffect and 0 for others, Direction 0 for a SweepMatrixEffect and 3 for others. The
// casts also match classes derived from these.
int EffectManager::parameterStyle(EffectParameterName name) const {
    using N = EffectParameterName;
    switch (name) {
        case N::Fade:
            return dynamic_cast<const BasicEffect*>(currentEffect.get()) ? 2 : 0;
        case N::Direction:
            return dynamic_cast<const SweepMatrixEffect*>(currentEffect.get()) ? 0 : 3;
        case N::Feather:
            return dynamic_cast<const KnightRiderMatrixEffect*>(currentEffect.get()) ? 2 : 0;
        case N::ChangeDirection:
        case N::Bounce:
        case N::GoOutside:
        case N::RandomPhasing:
        case N::Clockwise:
        case N::OneWay:
        case N::Collide:
        case N::StartUp:
            return 2;
        case N::Curve:
        case N::Pattern:
            return 1;
        default:
            return 0;
    }
}

void EffectManager::applyColorMixesToCurrentEffect() {
    // Runs before the layer is read, so colours it changes on the current layer are picked up
    // below. Without a layer the effect gets an empty list.
    m_engine.runColorChangeHandler();
    auto layer = m_engine.currentLayer;
    currentEffect->setColors(layer ? layer->colorMixes : std::vector<ColorMix>{});
}

void EffectManager::setEffectColor(const ColorMix& color, size_t index) {
    // The index check and the write share one hold, so the colour list cannot shrink between them.
    // colorsChanged follows the write so that the effect learns of the new colour.
    bool set = m_engine.effectLock.sync([&] {
        if (index >= currentEffect->mColors.size()) return false;
        currentEffect->mColors[index] = color;
        currentEffect->colorsChanged();
        return true;
    });
    if (!set) m_engine.log("setEffectColor: no colour at that index");
}

// Files the current effect in the schedule by priority, highest first, with its layer at the same
// index. In a schedule of 5, 3, 1 a new 4 goes in at index 1, while a new 3 replaces the old 3 and
// its layer, so editing a layer again does not add a second entry.
void EffectManager::scheduleCurrentEffect() {
    auto layer = m_engine.currentLayer;
    if (!layer) return;
    currentEffect->setSpeedPercent(layer->speedPercent);
    for (size_t i = 0; i < scheduleEffects.size(); ++i)
        if (scheduleEffects[i]->priorityNumber == currentEffect->priorityNumber) {
            scheduleEffects[i] = currentEffect;
            scheduleLayers[i] = layer;
            return;
        }
    size_t at = 0;
    while (at < scheduleEffects.size() &&
           scheduleEffects[at]->priorityNumber > currentEffect->priorityNumber)
        ++at;
    scheduleEffects.insert(scheduleEffects.begin() + static_cast<ptrdiff_t>(at), currentEffect);
    scheduleLayers.insert(scheduleLayers.begin() + static_cast<ptrdiff_t>(at), layer);
}

// Library fixtures of the views.

void EffectManager::setSdkFixture(const ViewRef& view, const FixtureRef& fixture) {
    if (!view) return;
    m_engine.effectLock.sync([&] {
        // The key is a plain pointer; the entry's own reference keeps the view alive for as long
        // as the key stands. The false marks the fixture as not yet switched off, which the next
        // beginSdkOutputs does, and the new stamp makes the output slots and channel mask be
        // rebuilt.
        m_sdkFixtures[view.get()] = {view, fixture, false};
        m_switchOffsPending = true;
        ++m_sdkStamp;
    });
}

void EffectManager::removeSdkFixture(const TessaroTouchMoveView* view) {
    removeSdkFixtures({view});
}

void EffectManager::removeSdkFixtures(const std::vector<const TessaroTouchMoveView*>& views) {
    if (views.empty()) return;
    // A view gone from the canvas leaves every effect with its fixture: an effect holding
    // them went on writing a deleted fixture's channels.
    std::vector<ColorEffect::Ref> holders = scheduleEffects;
    for (const auto& effect : runningEffects()) holders.push_back(effect);
    for (const auto& effect : m_engine.registeredEffects())
        if (auto colour = std::dynamic_pointer_cast<ColorEffect>(effect)) holders.push_back(colour);
    if (currentEffect) holders.push_back(currentEffect);
    const std::unordered_set<const TessaroTouchMoveView*> gone(views.begin(), views.end());
    // The same effect can be scheduled, running, registered and current at once; this set lets it
    // be handled a single time.
    std::unordered_set<const ColorEffect*> seen;
    for (const auto& effect : holders) {
        if (!effect || !seen.insert(effect.get()).second) continue;
        std::vector<ViewRef> held;
        std::vector<FixtureRef> fixtures;
        // The views are gathered under the lock and removed after it, so the effect's list is not
        // changed while it is being walked.
        m_engine.effectLock.sync([&] {
            std::unordered_set<const TessaroTouchMoveView*> taken;
            for (const auto& v : effect->tessaroFixtureViews) {
                if (!gone.contains(v.get()) || !taken.insert(v.get()).second) continue;
                held.push_back(v);
                if (auto fixture = sdkFixtureOfView(v.get())) fixtures.push_back(fixture);
            }
        });
        if (held.empty()) continue;
        if (!fixtures.empty()) effect->removeFixtures(fixtures);
        effect->removeFixtureViews(held);
    }
    // The entries go last, since the loop above still needs them to find the fixtures of the
    // departing views.
    m_engine.effectLock.sync([&] {
        for (const auto* view : views) m_sdkFixtures.erase(view);
        ++m_sdkStamp;
    });
}

EffectManager::FixtureRef EffectManager::sdkFixtureOfView(const TessaroTouchMoveView* view) const {
    auto it = m_sdkFixtures.find(view);
    return it == m_sdkFixtures.end() ? nullptr : it->second.fixture;
}

const Tarnwick::Fixture* EffectManager::sdkFixturePointerOfView(
    const TessaroTouchMoveView* view) const {
    auto it = m_sdkFixtures.find(view);
    return it == m_sdkFixtures.end() ? nullptr : it->second.fixture.get();
}

// Runs an output frame in which no effect writes, so endSdkOutputs darkens the views that have an
// entry. darkenIfIdle calls it under effectLock.
void EffectManager::resetSdkOutputs() {
    beginSdkOutputs();
    nextOutputFrame();  // nothing counts as written
    endSdkOutputs();
}

// Starts a new frame without clearing the marks: a slot counts as written when its mark equals the
// current frame number. Number 0 is kept for slots not yet written, so after 255 the marks are
// cleared and counting resumes at 1.
void EffectManager::nextOutputFrame() {
    // A mark left from 255 frames before would otherwise read as this frame's.
    if (++m_outputFrame == 0) {
        std::fill(m_outputWritten.begin(), m_outputWritten.end(), uint8_t(0));
        m_outputFrame = 1;
    }
}

// Prepares an output frame: new fixtures are switched off once, slots are renumbered if the
// entries changed, a new frame number is taken, and for live output the channels no fixture owns
// are zeroed. endSdkOutputs must follow to darken what stayed unwritten.
void EffectManager::beginSdkOutputs() {
    if (m_switchOffsPending) {
        // A fixture's patch is read while its switch-off has just brought it into the caches:
        // read apart, the first frame met every fixture cold twice. Its parts lie apart in
        // memory and are asked for ahead (the fixture eight fixtures before, what it leads to
        // four), so the pass does not wait for each in turn.
        m_engine.roomForPatches(m_sdkFixtures.size());
        std::vector<SdkEntry*> pending;
        pending.reserve(m_sdkFixtures.size());
        for (auto& [key, entry] : m_sdkFixtures)
            if (entry.fixture && !entry.switchedOff) pending.push_back(&entry);
        constexpr size_t kFixtureAhead = 8, kPartsAhead = 4;
        for (size_t i = 0; i < pending.size(); ++i) {
            if (i + kFixtureAhead < pending.size()) pending[i + kFixtureAhead]->fixture->prefetch();
            if (i + kPartsAhead < pending.size())
                pending[i + kPartsAhead]->fixture->prefetchParts();
            SdkEntry& entry = *pending[i];
            switchOffFixture(entry.fixture);
            entry.switchedOff = true;
            m_engine.patchOf(*entry.fixture);
        }
        m_switchOffsPending = false;
    }
    if (m_outputSlotsSdkStamp != m_sdkStamp) {
        m_outputViews.clear();
        m_outputFixtures.clear();
        for (auto& [key, entry] : m_sdkFixtures) {
            // The slot is the index the view is about to take in m_outputViews, so it has to be
            // read before the push. The fixture goes into the second list at the same index.
            entry.outputSlot = entry.view ? m_outputViews.size() : npos;
            if (!entry.view) continue;
            m_outputViews.push_back(entry.view.get());
            m_outputFixtures.push_back(entry.fixture.get());
        }
        m_outputWritten.assign(m_outputViews.size(), 0);
        m_outputSlotsSdkStamp = m_sdkStamp;
        // Slots handed out earlier are no longer right, and this stamp is how their holders can
        // tell.
        ++m_outputSlotsStamp;
    }
    nextOutputFrame();
    if (liveOutput()) zeroUnownedChannels();
}

bool EffectManager::liveOutput() const { return !m_engine.showData.generatingNSAData; }

// Writes 0 to channels that belong to no fixture. In the mask 0 means write and -1 means leave
// alone, so a fixture at address 10 with four channels turns 10 to 13 into -1. The mask is rebuilt
// when the entries, the patches or the number of universes change, and reused otherwise.
void EffectManager::zeroUnownedChannels() {
    auto& buffers = m_engine.dmxBuffers;
    const size_t universes = buffers.size();
    const uint64_t generation = Tarnwick::Fixture::patchGeneration();
    if (m_maskSdkStamp != m_sdkStamp || m_maskPatchGeneration != generation ||
        m_unownedMask.size() != universes) {
        m_unownedMask.assign(universes, std::vector<int16_t>(DmxUniverseBuffer::kSize, 0));
        for (const auto& [key, entry] : m_sdkFixtures) {
            if (!entry.fixture) continue;
            const auto& patch = m_engine.patchOf(*entry.fixture);
            if (!patch.patched || patch.universe < 0 || size_t(patch.universe) >= universes)
                continue;
            auto& mask = m_unownedMask[size_t(patch.universe)];
            for (size_t k = 0; k < patch.channels.size(); ++k) {
                // Channels that fall outside the universe are skipped, as a patch may reach past
                // its end.
                const int64_t channel = patch.address + int64_t(k);
                if (channel >= 0 && channel < DmxUniverseBuffer::kSize) mask[size_t(channel)] = -1;
            }
        }
        m_unownedSpans.assign(universes, {});
        for (size_t u = 0; u < universes; ++u) {
            const auto& mask = m_unownedMask[u];
            const auto unowned = [](int16_t v) { return v == 0; };
            const auto first = std::find_if(mask.begin(), mask.end(), unowned);
            if (first == mask.end()) continue;
            // Searching from the back and taking base() gives the place just after the last
            // unowned channel, so the difference is the span's length. If channels 0 to 9 are
            // owned, the span begins at 10. A universe with no free channel keeps a span of 0 and
            // is not written.
            const auto last = std::find_if(mask.rbegin(), mask.rend(), unowned).base();
            m_unownedSpans[u] = {size_t(first - mask.begin()), size_t(last - first)};
        }
        m_maskSdkStamp = m_sdkStamp;
        m_maskPatchGeneration = generation;
    }
    // The owned channels (-1) are left as they are: only the span of the unowned is written.
    for (size_t u = 0; u < universes; ++u)
        if (const auto& span = m_unownedSpans[u]; span.count != 0)
            if (auto buffer = buffers.buffer(u))
                buffer->setValues(int64_t(span.first), m_unownedMask[u].data() + span.first,
                                  span.count);
}

void EffectManager::zeroFixtureChannels(const Tarnwick::Fixture& fixture) {
    const auto& patch = m_engine.patchOf(fixture);
    if (!patch.patched || patch.universe < 0) return;
    auto buffer = m_engine.dmxBuffers.buffer(size_t(patch.universe));
    if (!buffer) return;
    // The colour channels, as an effect writes them; the others (-1) keep their controllers'
    // values. A run of them under one hold of the universe's lock.
    int16_t values[64];
    // Goes through the patch in pieces of at most 64 channels, so 150 channels are written as 64,
    // 64 and 22.
    for (size_t first = 0; first < patch.channels.size(); first += std::size(values)) {
        const size_t count = std::min(std::size(values), patch.channels.size() - first);
        for (size_t k = 0; k < count; ++k) values[k] = patch.channels[first + k] ? 0 : -1;
        buffer->setValues(patch.address + int64_t(first), values, count);
    }
}

void EffectManager::endSdkOutputs() {
    // A view no output reached is shown dark, and its fixture goes out dark.
    const bool live = liveOutput();
    const auto blacken = [this, live](TessaroTouchMoveView& view, const Tarnwick::Fixture* f) {
        view.effectColor = RgbaColor::black();
        view.applyEffectColor();
        if (live && f) zeroFixtureChannels(*f);
    };
    // An entry may have been added or removed since the frame began, so the entries themselves are
    // walked here. One without a slot counts as unreached.
    if (m_outputSlotsSdkStamp != m_sdkStamp) {
        // The entries changed since the frame began: the slots may name views gone.
        for (auto& [key, entry] : m_sdkFixtures) {
            const size_t slot = entry.outputSlot;
            if (entry.view && (slot == npos || m_outputWritten[slot] != m_outputFrame))
                blacken(*entry.view, entry.fixture.get());
        }
        return;
    }
    // Blackening writes views and buffers only, never the slots' lists: they are read once.
    const uint8_t frame = m_outputFrame;
    const uint8_t* written = m_outputWritten.data();
    const size_t slots = std::min(m_outputViews.size(), m_outputWritten.size());
    for (size_t slot = 0; slot < slots; ++slot)
        if (written[slot] != frame) blacken(*m_outputViews[slot], m_outputFixtures[slot]);
}

// Gives npos when the entries have changed since the slots were numbered, as well as for an
// unknown view. Callers have to treat that as having no slot to mark.
size_t EffectManager::sdkOutputSlot(const TessaroTouchMoveView* view) const {
    if (m_outputSlotsSdkStamp != m_sdkStamp) return npos;
    auto it = m_sdkFixtures.find(view);
    return it == m_sdkFixtures.end() ? npos : it->second.outputSlot;
}

// Play/write areas.

void EffectManager::addPlayWriteArea(const EffectArea& area) {
    // Adds the area to each of its fixtures, taking the lock for one fixture at a time. Playing an
    // area twice lists it twice, and removePlayWriteArea takes away one listing per call, so the
    // two calls have to be balanced.
    auto it = areaPlayWriteFixtures.find(area);
    if (it == areaPlayWriteFixtures.end()) return;
    for (const auto& fixture : it->second)
        m_engine.fixtureAreasLock.sync([&] { m_fixtureAreas[fixture].push_back(area); });
}

void EffectManager::removePlayWriteArea(const EffectArea& area) {
    auto it = areaPlayWriteFixtures.find(area);
    if (it == areaPlayWriteFixtures.end()) return;
    for (const auto& fixture : it->second)
        m_engine.fixtureAreasLock.sync([&] {
            auto entry = m_fixtureAreas.find(fixture);
            if (entry == m_fixtureAreas.end()) return;
            auto& areas = entry->second;
            auto found = std::find(areas.begin(), areas.end(), area);
            if (found != areas.end()) areas.erase(found);
            // The key holds the fixture: a fixture in no played area is kept by none.
            if (areas.empty()) m_fixtureAreas.erase(entry);
        });
}

// The first of the current areas is taken to cover the fixtures without being told, so adding to
// or removing from its list is skipped. Other areas keep explicit lists.
bool EffectManager::listsEveryFixture(const EffectArea& area) const {
    if (area == firstCurrentArea) return true;
    const auto& areas = m_engine.projectManager.currentAreas;
    return !areas.empty() && area.get() == static_cast<const void*>(areas.front());
}

void EffectManager::listFixtureInArea(const EffectArea& area, const FixtureRef& fixture) {
    areaPlayWriteFixtures[area].push_back(fixture);
}

void EffectManager::addFixturesToPlayWriteArea(const EffectArea& area,
                                               const std::vector<FixtureRef>& fixtures) {
    if (listsEveryFixture(area)) return;
    auto& list = areaPlayWriteFixtures[area];
    list.insert(list.end(), fixtures.begin(), fixtures.end());
}

// Takes fixtures off an area's list and, where none of a fixture's listings is left, out of the
// playing areas as well. With f, f, g listed and f asked once, the first f goes and the second
// stays, so f keeps playing in the area.
void EffectManager::removeFixturesFromPlayWriteArea(const EffectArea& area,
                                                    const std::vector<FixtureRef>& fixtures) {
    if (listsEveryFixture(area)) return;
    auto listed = areaPlayWriteFixtures.find(area);
    if (listed == areaPlayWriteFixtures.end()) return;
    auto& list = listed->second;
    ++m_areaListPasses;
    // Each fixture's first listing goes (one asked k times, its first k), in one pass over the
    // list: a search of it for each fixture made a large area's delete quadratic.
    struct Asked {
        FixtureRef fixture;
        size_t left = 0;
        bool taken = false, still = false;
    };
    std::unordered_map<const Tarnwick::Fixture*, Asked> asked;
    for (const auto& fixture : fixtures) {
        auto& a = asked[fixture.get()];
        a.fixture = fixture;
        ++a.left;
    }
    // One fixture, as an area move asks cell by cell, is compared without the map.
    Asked* const only = asked.size() == 1 ? &asked.begin()->second : nullptr;
    const Tarnwick::Fixture* const onlyFixture = only ? only->fixture.get() : nullptr;
    // The test counts as it goes, so it depends on meeting the fixtures in list order. Its state
    // lives in the map outside the lambda, where the step after it reads which fixtures were taken
    // and which are still listed.
    std::erase_if(list, [&](const FixtureRef& f) {
        Asked* a = only ? (f.get() == onlyFixture ? only : nullptr) : nullptr;
        if (!only) {
            auto it = asked.find(f.get());
            if (it != asked.end()) a = &it->second;
        }
        if (!a) return false;
        if (a->left == 0) {
            a->still = true;
            return false;
        }
        --a->left;
        a->taken = true;
        return true;
    });
    // Out of the area while it plays: its stop would no longer find the fixture, which
    // then stayed driven by it for good, and kept alive.
    m_engine.fixtureAreasLock.sync([&] {
        for (const auto& [key, a] : asked) {
            if (!a.taken || a.still) continue;
            auto entry = m_fixtureAreas.find(a.fixture);
            if (entry == m_fixtureAreas.end()) continue;
            // Removes each entry of the area, however often it was played, unlike
            // removePlayWriteArea, which takes one.
            std::erase(entry->second, area);
            if (entry->second.empty()) m_fixtureAreas.erase(entry);
        }
    });
    if (list.empty()) areaPlayWriteFixtures.erase(listed);
}

// Returns a reference into the map without locking, so it holds only as long as the caller keeps
// fixtureAreasLock. fixtureAreasCopy takes the lock and returns a list that can be kept.
const std::vector<EffectArea>& EffectManager::fixtureAreasOf(const FixtureRef& fixture) const {
    auto it = m_fixtureAreas.find(fixture);
    return it == m_fixtureAreas.end() ? kNoAreas : it->second;
}

std::vector<EffectArea> EffectManager::fixtureAreasCopy(const FixtureRef& fixture) {
    return m_engine.fixtureAreasLock.sync([&] { return fixtureAreasOf(fixture); });
}

}  // namespace Plendra
