#pragma once

#include "StandAlone/Ssa/Qor_SsaSceneBind.h"

class Qor_NsaScene;

// A sampled scene of an SSA show presenting an NSA scene in place: whole samples, with the
// sampling cache, come from the NSA scene; follow-on scene, port and time triggers are the
// view's own, filled from the NSA show's rules.
class Qor_SsaSceneNsaSceneBind : public Qor_SsaSceneBind {
public:
    Qor_SsaSceneNsaSceneBind(Qor_SsaShow* show, Qor_NsaScene* wrapped);
    ~Qor_SsaSceneNsaSceneBind() override;

    unsigned long getValuesAt(unsigned char* values, unsigned long long time) const override;
    uint64_t getDurationOfCycle(unsigned long cycle) const override;
    unsigned long getValuesAt(unsigned char* values, unsigned long long time,
                              Qor_SamplingCache*& cache) const override;
    uint32_t getFadeIn() const override;

    Qor_NsaScene* getWrapped() const;
};
