/*
 * Pairs a place in a scene's step list with the start time of that step, for lookups at rising
 * times.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "StandAlone/Qor_SamplingCache.h"

class Qor_NsaScene;
class Qor_NsaStep;
class Qor_CsaStep;

// Remembers the step an NSA scene found at the previous sample and when that step starts.
class Qor_NsaSamplingCache : public Qor_SamplingCache {
public:
    using Position = std::vector<Qor_CsaStep*>::const_iterator;

    explicit Qor_NsaSamplingCache(const Qor_NsaScene* scene);
    ~Qor_NsaSamplingCache() override;

    void setCachedStep(uint64_t startTime, Position position);
    uint64_t getStepStartTime() const { return _stepStartTime; }
    Position getCachedIt() const { return _cached; }
    const Qor_NsaStep* getCachedStep() const;
    const Qor_NsaStep* getNextCachedStep();
    void goNextStep();
    const Qor_NsaScene* getScene() const { return _scene; }

private:
    bool atEnd() const;

    const Qor_NsaScene* _scene;
    // Counted from the start of step 0's fade and on through repeated cycles, not within one
    // cycle.
    uint64_t _stepStartTime = 0;
    // Points into the scene's step vector: adding or inserting a step can invalidate it.
    Position _cached;
};
