/*
 * Finds which step plays at a time, computes the values there, and can cut a scene into steps at a
 * regular period. Lookups run on a timeline that starts with step 0's fade, hence the first fade
 * time added to each scene time. The value getters find the step, fetch the values it fades from
 * and let the step compute the mix. For sampling, configureForSampling first moves the opening
 * fade out of step 0, then makeSampling reads all samples and only afterwards inserts them.
 */
#include <cstring>
#include <memory>
#include <vector>

#include "StandAlone/Nsa/Qor_NsaSamplingCache.h"
#include "StandAlone/Nsa/Qor_NsaScene.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Nsa/Qor_NsaStep.h"
#include "StandAlone/Nsa/Qor_NsaZone.h"

namespace {
// The step's values at a time, for steps that are plain CSA steps too.
void stepValuesAt(const Qor_CsaStep* step, unsigned char* out, unsigned long long time,
                  const unsigned char* previous) {
    if (auto* nsa = dynamic_cast<const Qor_NsaStep*>(step)) {
        nsa->computeValuesAtTime(out, time, previous);
        return;
    }
    // A plain CSA step is not faded here: its values hold for its whole length and previous is
    // unused.
    for (uint64_t c = 0; c < step->getChannelsCount(); ++c) out[c] = step->getValue(c);
}
}  // namespace

uint32_t Qor_NsaScene::getActiveStepAtTime(unsigned long long time,
                                           unsigned long long& timeInStep) const {
    const size_t count = getStepsCount();
    if (count == 0) return 0;
    const uint64_t cycle = getDurationCycle();
    // Take steps of 1500 ms (with a 500 ms fade) and 500 ms. Time 0 gives u = 500 in step 0, its
    // fade just done. Time 1500 gives 2000, the end of step 1. Time 1600 gives 2100, which wraps
    // to 100: step 0 again, fading from the last step.
    uint64_t u = time + getFirstStepFadeTime();
    if (cycle == 0) {
        // Every step lasts 0 ms: nothing advances the timeline, step 0 stands.
        timeInStep = 0;
        return 0;
    }
    // Whole cycles are skipped at once; a time on a cycle's end stays in that cycle.
    if (u > cycle) u = (u - 1) % cycle + 1;
    uint32_t i = 0;
    // u is at most one cycle here, so the walk ends within a single pass. Once u is above 0, steps
    // of 0 ms are skipped.
    while (u > getStep(i)->getDuration()) {
        u -= getStep(i)->getDuration();
        i = uint32_t((i + 1) % count);
    }
    timeInStep = u;
    return i;
}

uint32_t Qor_NsaScene::getActiveStepAtTime(unsigned long long time, unsigned long long& timeInStep,
                                           Qor_SamplingCache*& cache) const {
    // Created on the first call and left to the caller to delete. It serves one scene only: a
    // cache of another type or another scene sets an error and gives InvalidStep.
    if (!cache) cache = new Qor_NsaSamplingCache(this);
    auto* nsaCache = dynamic_cast<Qor_NsaSamplingCache*>(cache);
    if (!nsaCache || nsaCache->getScene() != this) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "");
        return InvalidStep;
    }
    const size_t count = getStepsCount();
    // No cycle sum here: it costs a walk over every step. A cycle of 0 ms never matches the
    // cached step and falls to the plain walk below.
    if (count == 0) return getActiveStepAtTime(time, timeInStep);
    // The cache counts in the timeline that starts with step 0's fade, as the plain walk does.
    const uint64_t u = time + getFirstStepFadeTime();
    // Tries the cached step, then the one after it, which covers times rising in small strides. A
    // time further ahead, an earlier one or the end of the list goes to the full walk, which sets
    // the cache anew.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto position = nsaCache->getCachedIt();
        if (position == end()) break;
        const uint64_t start = nsaCache->getStepStartTime();
        const uint64_t duration = (*position)->getDuration();
        // The start is excluded and the end included, like in the plain walk: a step from 1500 to
        // 2000 takes 2000 but leaves 1500 to the step before it.
        if (u > start && u <= start + duration) {
            timeInStep = u - start;
            return uint32_t(position - begin());
        }
        if (attempt == 0 && u > start)
            nsaCache->goNextStep();
        else
            break;
    }
    const uint32_t index = getActiveStepAtTime(time, timeInStep);
    // The start is kept on the unwrapped timeline: u = 2100 found 100 ms into step 0 stores 2000,
    // so later times of the second cycle still match.
    nsaCache->setCachedStep(u - timeInStep, begin() + index);
    return index;
}

const unsigned char* Qor_NsaScene::pPreviousValues(uint32_t index,
                                                   std::vector<unsigned char>& padded) const {
    // Needs at least one step, which callers ensure with pCheckSampleable; at 0 steps the
    // subtraction would wrap. A single step fades from itself.
    const size_t previous = index == 0 ? getStepsCount() - 1 : index - 1;
    const Qor_CsaStep* step = getStep(previous);
    // A show widened after its steps were made (a layout-2 device's even channel count) has
    // channels past a step's values, which the step reads as 0.
    const uint64_t count = step->getChannelsCount();
    if (step->getValues().size() >= count) return step->data();
    // Values 10, 20, 30 in a show of four channels become 10, 20, 30, 0. The pointer returned then
    // lies in padded, so padded must live as long as it is used.
    padded.assign(step->getValues().begin(), step->getValues().end());
    padded.resize(count, 0);
    return padded.data();
}

bool Qor_NsaScene::pCheckSampleable() const {
    if (getStepsCount() > 0) return true;
    QOR_SET_ERROR(Qor_Error_UsageError, "a scene without step cannot be sampled");
    return false;
}

unsigned char Qor_NsaScene::getValueAt(unsigned long channel, unsigned long long time) const {
    if (!pCheckSampleable()) return 0;
    unsigned long long inStep = 0;
    const uint32_t i = getActiveStepAtTime(time, inStep);
    // With a zone set, channels outside it read as 0 whatever the step holds.
    if (_zone && !_zone->isAffectedChannel(channel)) return 0;
    const Qor_CsaStep* step = getStep(i);
    std::vector<unsigned char> padded;
    if (auto* nsa = dynamic_cast<const Qor_NsaStep*>(step))
        return nsa->computeValueAtTime(channel, inStep, pPreviousValues(i, padded));
    return step->getValue(channel);
}

// The buffer must hold one byte for each channel of the show. The number of channels is returned,
// or 0 with values untouched when the scene has no step.
unsigned long Qor_NsaScene::getValuesAt(unsigned char* values, unsigned long long time) const {
    if (!pCheckSampleable()) return 0;
    unsigned long long inStep = 0;
    const uint32_t i = getActiveStepAtTime(time, inStep);
    std::vector<unsigned char> padded;
    stepValuesAt(getStep(i), values, inStep, pPreviousValues(i, padded));
    return static_cast<unsigned long>(_channelsCount());
}

unsigned long Qor_NsaScene::getValuesAt(unsigned char* values, unsigned long long time,
                                        Qor_SamplingCache*& cache) const {
    if (!pCheckSampleable()) return 0;
    unsigned long long inStep = 0;
    const uint32_t i = getActiveStepAtTime(time, inStep, cache);
    if (i == InvalidStep) return 0;
    std::vector<unsigned char> padded;
    stepValuesAt(getStep(i), values, inStep, pPreviousValues(i, padded));
    return static_cast<unsigned long>(_channelsCount());
}

// Splits the active step at the given time: the new step goes in front and takes the first u ms,
// the active one keeps the rest, so their total stays the same. For a 500 ms fade and 1000 ms
// wait, u = 200 gives 200/0 and 300/1000, u = 500 gives 500/0 and 0/1000, and u = 900 gives
// 500/400 and 0/600. On the step's end there is nothing to cut, and null is returned.
Qor_NsaStep* Qor_NsaScene::insertNsaStepAtTime(unsigned long long time,
                                               const unsigned char* values) {
    if (!pCheckSampleable()) return nullptr;
    unsigned long long u = 0;
    const uint32_t i = getActiveStepAtTime(time, u);
    Qor_CsaStep* active = getStep(i);
    const uint64_t fade = active->getFadeTime();
    const uint64_t wait = active->getWaitTime();
    const uint64_t duration = fade + wait;
    // Held by a smart pointer until all the cases without effect are behind, so that their early
    // returns free it.
    auto cut = std::make_unique<Qor_NsaStep>(getShow());
    if (values) cut->setValues(values, _channelsCount());
    auto noEffect = [] {
        QOR_SET_ERROR(Qor_Error_Qor_NoEffect, "");
        return nullptr;
    };
    // Reached at time 0 when step 0 has no fade: a step of 0 ms is put in front, and what follows
    // fades from its values.
    if (u == 0) {
        if (duration == 0) return noEffect();
        cut->setFadeTime(uint32_t(0));
        cut->setWaitTime(uint32_t(0));
    } else if (u < fade) {
        cut->setFadeTime(uint32_t(u));
        cut->setWaitTime(uint32_t(0));
        active->setFadeTime(uint32_t(fade - u));
    } else if (u == fade) {
        if (wait == 0) return noEffect();
        cut->setFadeTime(uint32_t(u));
        cut->setWaitTime(uint32_t(0));
        active->setFadeTime(uint32_t(0));
    } else if (u < duration) {
        cut->setFadeTime(uint32_t(fade));
        cut->setWaitTime(uint32_t(u - fade));
        active->setFadeTime(uint32_t(0));
        active->setWaitTime(uint32_t(duration - u));
    } else {
        return noEffect();
    }
    Qor_NsaStep* step = cut.release();
    takeOwnerShip(step);
    insertNsaStep(i, step);
    return step;
}

Qor_NsaStep* Qor_NsaScene::insertNsaStepAtTimeCurrentValue(unsigned long long time) {
    if (!pCheckSampleable()) return nullptr;
    std::vector<unsigned char> values(_channelsCount());
    // Sampled before the cut, since the cut changes the steps these values come from.
    getValuesAt(values.data(), time);
    return insertNsaStepAtTime(time, values.data());
}

bool Qor_NsaScene::canMakeSampling() const {
    const uint32_t first = getFirstStepFadeTime();
    return first == 0 || getFadeIn() == first;
}

// Sets step 0's fade to 0 and keeps that time as the scene's fade-in, so that scene time 0 falls
// on the start of the timeline. A fade-in that differs from the first fade is replaced only with
// force; otherwise the call fails and changes nothing.
bool Qor_NsaScene::configureForSampling(bool force) {
    const uint32_t first = getFirstStepFadeTime();
    if (getStepsCount() == 0 || first == 0) return true;
    if (!force && getFadeIn() != first) {
        QOR_SET_ERROR(Qor_Error_Qor_NoEffect, "");
        return false;
    }
    const uint32_t loops = getLoopCount();
    // An endless scene still needs the fade from its last step back to step 0, so a closing step
    // with step 0's values takes it over. Steps of 500/1000 and 200/300 become 0/1000, 200/300 and
    // 500/0, and the cycle stays 2000 ms.
    if (loops == 0) {
        Qor_CsaStep* step0 = getStep(0);
        step0->setFadeTime(uint32_t(0));
        auto* closing = new Qor_NsaStep(getShow());
        closing->setValues(step0->data(), step0->getValues().size());
        closing->setFadeTime(first);
        closing->setWaitTime(uint32_t(0));
        takeOwnerShip(closing);
        addStep(closing);
        setFadeIn(first);
        return true;
    }
    if (loops >= 2 &&
        !Qor_NsaStep::checkStepBudget(uint64_t(getStepsCount()) * loops, _channelsCount()))
        return false;
    if (loops >= 2) {
        // Each repetition gets copies of its own: the sampling that follows cuts steps in
        // place, and a step standing at two positions would be cut twice.
        const size_t count = getStepsCount();
        for (uint32_t k = 1; k < loops; ++k) {
            for (size_t i = 0; i < count; ++i) {
                Qor_CsaStep* source = getStep(i);
                Qor_CsaStep* copy = nullptr;
                if (auto* nsa = dynamic_cast<Qor_NsaStep*>(source))
                    copy = new Qor_NsaStep(*nsa);
                else
                    copy = new Qor_CsaStep(*source);
                takeOwnerShip(copy);
                addStep(copy);
            }
        }
        setLoopCount(1);
    }
    setFadeIn(first);
    // Done after the copying, so that the repeated first steps keep their fade and only the very
    // first loses it.
    getStep(0)->setFadeTime(uint32_t(0));
    return true;
}

bool Qor_NsaScene::makeSampling(unsigned long long period) {
    if (period == 0) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "samplePeriode cannot be null");
        return false;
    }
    if (!canMakeSampling()) {
        QOR_SET_ERROR(Qor_Error_UsageError, "please check canMakeSampling before!");
        return false;
    }
    if (!pCheckSampleable()) return false;
    const uint64_t cycle = getDurationCycle();
    const size_t channels = size_t(_channelsCount());
    // Every sample becomes a step: a long cycle at a short period is refused before any.
    if (!Qor_NsaStep::checkStepBudget(getStepsCount() + (cycle + period - 1) / period, channels))
        return false;
    std::vector<std::vector<unsigned char>> samples;
    Qor_SamplingCache* cache = nullptr;
    // Samples fall at 0, period, 2 * period and so on below the cycle: 2000 ms at 300 ms gives 7,
    // the last at 1800, as the rounded-up division in the budget check counts them.
    for (uint64_t t = 0; t < cycle; t += period) {
        samples.emplace_back(channels);
        getValuesAt(samples.back().data(), t, cache);
    }
    // All values are read and the cache is dropped before the first insertion: a cut alters the
    // fades still to be sampled and can invalidate the iterator in the cache.
    SafeDeleteAndNull(cache);
    uint64_t t = 0;
    for (const auto& values : samples) {
        // A null result is not an error here: the sample falls on the end of a step, where a
        // boundary already stands.
        insertNsaStepAtTime(t, values.data());
        t += period;
    }
    return true;
}
