#pragma once

#include <cstdint>
#include <vector>

#include "StandAlone/Ssa/Qor_SsaSceneBind.h"

// A sampled scene of an SSA show presenting a computed scene in place: its triggers and
// follow-on scene are the computed scene's, its values are sampled one channel at a time.
class Qor_SsaSceneCsaSceneBind : public Qor_SsaSceneBind {
public:
    Qor_SsaSceneCsaSceneBind(Qor_SsaShow* show, Qor_CsaScene* wrapped);
    ~Qor_SsaSceneCsaSceneBind() override;

    bool getUseNextScene() const override;
    uint16_t getNextSceneIndex() const override;
    unsigned getTimeTriggerCount() const override;
    Qor_TimeTrigger* getTimeTrigger(unsigned position) const override;
    uint16_t getPortTrigger() const override;
    uint64_t getDurationOfCycle(unsigned long cycle) const override;
    // While exported, a whole sample finds its step once, from where the last sample was;
    // otherwise one value per channel. Computed scenes have no sampling cache.
    unsigned long getValuesAt(unsigned char* values, unsigned long long time) const override;
    unsigned long getValuesAt(unsigned char* values, unsigned long long time,
                              Qor_SamplingCache*& cache) const override;
    void beginExport() override;
    void endExport() override;
    uint32_t getFadeIn() const override { return pFirstFade(); }

    Qor_CsaScene* getWrapped() const { return _wrapped; }

private:
    // Tick at which each step starts within the cycle, and the cycle's length in ticks.
    std::vector<uint64_t> _stepStarts;
    uint64_t _cycleTicks = 0;
    mutable size_t _cursor = 0;
};
