/*
 * Keeps a place in a scene's step list and the time that step starts, so that a search can resume
 * there. The position one past the last step means that no step is cached; a new cache starts
 * there.
 */
#include "Qor_NsaSamplingCache.h"

#include "StandAlone/Nsa/Qor_NsaScene.h"
#include "StandAlone/Nsa/Qor_NsaStep.h"

Qor_NsaSamplingCache::Qor_NsaSamplingCache(const Qor_NsaScene* scene) : _scene(scene) {
    if (scene) _cached = scene->begin() + static_cast<long>(scene->getStepsCount());
}

Qor_NsaSamplingCache::~Qor_NsaSamplingCache() = default;

bool Qor_NsaSamplingCache::atEnd() const {
    return !_scene || _cached == _scene->begin() + static_cast<long>(_scene->getStepsCount());
}

void Qor_NsaSamplingCache::setCachedStep(uint64_t startTime, Position position) {
    _stepStartTime = startTime;
    _cached = position;
}

const Qor_NsaStep* Qor_NsaSamplingCache::getCachedStep() const {
    if (atEnd() || !*_cached) return nullptr;
    return dynamic_cast<const Qor_NsaStep*>(*_cached);
}

const Qor_NsaStep* Qor_NsaSamplingCache::getNextCachedStep() {
    if (atEnd()) return nullptr;
    ++_cached;
    return getCachedStep();
}

void Qor_NsaSamplingCache::goNextStep() {
    if (atEnd()) return;
    // The step being left gives the next start, so its duration is added before the iterator
    // moves.
    if (*_cached) _stepStartTime += (*_cached)->getDuration();
    ++_cached;
}
