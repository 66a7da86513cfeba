#pragma once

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
    // Computed scenes have no sampling cache: one value per channel.
    unsigned long getValuesAt(unsigned char* values, unsigned long long time,
                              Qor_SamplingCache*& cache) const override;
    using Qor_Scene::getValuesAt;
    uint32_t getFadeIn() const override { return pFirstFade(); }

    Qor_CsaScene* getWrapped() const { return _wrapped; }
};
