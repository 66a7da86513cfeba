/*
 * Passes whole samples, cycle lengths and the fade-in straight to the wrapped NSA scene, while the
 * shared base still answers for loop count, name and size.
 */
#include "StandAlone/Ssa/Qor_SsaSceneNsaSceneBind.h"

#include "StandAlone/Nsa/Qor_NsaScene.h"

Qor_SsaSceneNsaSceneBind::Qor_SsaSceneNsaSceneBind(Qor_SsaShow* show, Qor_NsaScene* wrapped)
    : Qor_Object("Qor_SsaSceneNsaSceneBind"), Qor_SsaSceneBind(show, wrapped) {}

Qor_SsaSceneNsaSceneBind::~Qor_SsaSceneNsaSceneBind() = default;

Qor_NsaScene* Qor_SsaSceneNsaSceneBind::getWrapped() const {
    // The constructor accepts only an NSA scene, so the pointer kept under the base type can be
    // cast back without a check.
    return static_cast<Qor_NsaScene*>(_wrapped);
}

unsigned long Qor_SsaSceneNsaSceneBind::getValuesAt(unsigned char* values,
                                                    unsigned long long time) const {
    return getWrapped()->getValuesAt(values, time);
}

uint64_t Qor_SsaSceneNsaSceneBind::getDurationOfCycle(unsigned long cycle) const {
    return getWrapped()->getDurationOfCycle(cycle);
}

unsigned long Qor_SsaSceneNsaSceneBind::getValuesAt(unsigned char* values, unsigned long long time,
                                                    Qor_SamplingCache*& cache) const {
    return getWrapped()->getValuesAt(values, time, cache);
}

// Asks the scene itself instead of deriving the fade from its first step as pFirstFade does.
uint32_t Qor_SsaSceneNsaSceneBind::getFadeIn() const { return getWrapped()->getFadeIn(); }
