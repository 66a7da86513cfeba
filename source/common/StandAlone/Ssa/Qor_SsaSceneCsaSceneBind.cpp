#include "StandAlone/Ssa/Qor_SsaSceneCsaSceneBind.h"

#include "StandAlone/Qor_CsaScene.h"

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
    return getDurationCycle();
}

unsigned long Qor_SsaSceneCsaSceneBind::getValuesAt(unsigned char* values, unsigned long long time,
                                                    Qor_SamplingCache*&) const {
    return Qor_Scene::getValuesAt(values, time);
}
