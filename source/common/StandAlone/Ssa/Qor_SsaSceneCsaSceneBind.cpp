/*
 * Samples a computed scene quickly during an export. beginExport turns the steps into a table of
 * start ticks, getValuesAt finds the current step in it and remembers the place, and endExport
 * drops the table. Outside that bracket sampling falls back to the slower base method. The steps
 * must not change in between, since only a changed step count is noticed.
 */
#include "StandAlone/Ssa/Qor_SsaSceneCsaSceneBind.h"

#include <vector>

#include "StandAlone/Qor_CsaScene.h"
#include "StandAlone/Qor_CsaStep.h"
#include "StandAlone/Qor_Show.h"

Qor_SsaSceneCsaSceneBind::Qor_SsaSceneCsaSceneBind(Qor_SsaShow* show, Qor_CsaScene* wrapped)
    : Qor_Object("Qor_SsaSceneCsaSceneBind"), Qor_SsaSceneBind(show, wrapped) {}

Qor_SsaSceneCsaSceneBind::~Qor_SsaSceneCsaSceneBind() = default;

bool Qor_SsaSceneCsaSceneBind::getUseNextScene() const { return _wrapped->getUseNextScene(); }

uint16_t Qor_SsaSceneCsaSceneBind::getNextSceneIndex() const {
    return _wrapped->getNextSceneIndex();
}

unsigned Qor_SsaSceneCsaSceneBind::getTimeTriggerCount() const {
    return _wrapped->getTimeTriggerCount();
}

Qor_TimeTrigger* Qor_SsaSceneCsaSceneBind::getTimeTrigger(unsigned position) const {
    return _wrapped->getTimeTrigger(position);
}

uint16_t Qor_SsaSceneCsaSceneBind::getPortTrigger() const { return _wrapped->getPortTrigger(); }

uint64_t Qor_SsaSceneCsaSceneBind::getDurationOfCycle(unsigned long) const {
    // The cycle number does not matter, because finite loops are already unrolled into a single
    // cycle.
    return getDurationCycle();
}

unsigned long Qor_SsaSceneCsaSceneBind::getValuesAt(unsigned char* values, unsigned long long time,
                                                    Qor_SamplingCache*&) const {
    return getValuesAt(values, time);
}

void Qor_SsaSceneCsaSceneBind::beginExport() {
    Qor_SsaSceneBind::beginExport();
    _stepStarts.clear();
    _cycleTicks = 0;
    _cursor = 0;
    for (size_t i = 0; i < _wrapped->getStepsCount(); ++i) {
        const Qor_CsaStep* step = _wrapped->getStep(i);
        if (!step) {
            // A missing step makes the table useless, so it is emptied and getValuesAt takes the
            // fallback.
            _stepStarts.clear();
            _cycleTicks = 0;
            return;
        }
        // Stored before adding the duration: steps of 10, 20 and 5 ticks start at 0, 10 and 30 in
        // a cycle of 35.
        _stepStarts.push_back(_cycleTicks);
        _cycleTicks += step->getDurationInTick();
    }
}

void Qor_SsaSceneCsaSceneBind::endExport() {
    _stepStarts.clear();
    _cycleTicks = 0;
    Qor_SsaSceneBind::endExport();
}

// The same values as the computed scene's own walk (the cycle starts at the end of the
// first step's fade), without walking the steps again for every channel.
unsigned long Qor_SsaSceneCsaSceneBind::getValuesAt(unsigned char* values,
                                                    unsigned long long time) const {
    // Also keeps the modulo below from dividing by zero when all steps have no duration.
    if (_cycleTicks == 0 || _stepStarts.size() != _wrapped->getStepsCount())
        return Qor_Scene::getValuesAt(values, time);
    const uint64_t tick = uint64_t(uint32_t(time / Qor_CsaStep::TickMs));
    // With a cycle of 35 and a first fade of 4, tick 0 lands on 4, just past the fade, and tick 33
    // on 2, inside the fade again.
    const uint64_t t = (tick + _wrapped->getStep(0)->getFadeTick()) % _cycleTicks;
    const size_t count = _stepStarts.size();
    // Going back in time or wrapping into a new cycle restarts the search; rising times only move
    // the cursor forward.
    if (_cursor >= count || t < _stepStarts[_cursor]) _cursor = 0;
    while (_cursor + 1 < count && t >= _stepStarts[_cursor + 1]) ++_cursor;
    const Qor_CsaStep* step = _wrapped->getStep(_cursor);
    // The first step fades from the last one, which closes the loop.
    const Qor_CsaStep* previous = _wrapped->getStep(_cursor == 0 ? count - 1 : _cursor - 1);
    const uint32_t inStep = uint32_t(t - _stepStarts[_cursor]);
    const uint64_t channels = _channelsCount();
    const Qor_Show* source = _wrapped->getShow();
    const uint64_t known = source ? source->getChannelsCount() : 0;
    if (inStep >= step->getFadeTick()) {
        // Past the fade every channel holds the step's own value.
        const std::vector<unsigned char>& own = step->getValues();
        for (uint64_t c = 0; c < channels; ++c)
            values[c] = c < known && c < own.size() ? own[c] : 0;
        return static_cast<unsigned long>(channels);
    }
    for (uint64_t c = 0; c < channels; ++c)
        values[c] = c < known ? step->computeValueAtTick(c, inStep, previous->data()) : 0;
    return static_cast<unsigned long>(channels);
}
