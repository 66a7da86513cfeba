#include "StandAlone/Qor_CsaSceneNsaSceneBind.h"

#include "StandAlone/Nsa/Qor_NsaScene.h"

Qor_CsaSceneNsaSceneBind::Qor_CsaSceneNsaSceneBind(const Qor_Show* show, Qor_NsaScene* wrapped)
    : Qor_Object("Qor_CsaSceneNsaSceneBind"), Qor_CsaScene(show), _wrapped(wrapped) {}

Qor_CsaSceneNsaSceneBind::~Qor_CsaSceneNsaSceneBind() = default;

uint32_t Qor_CsaSceneNsaSceneBind::getLoopCount() const { return _wrapped->getLoopCount(); }
bool Qor_CsaSceneNsaSceneBind::isJumpedScene() const { return _wrapped->isJumpedScene(); }
bool Qor_CsaSceneNsaSceneBind::isValid() const { return _wrapped->isValid(); }
Qor_WString Qor_CsaSceneNsaSceneBind::getName() const { return _wrapped->getName(); }
std::istream* Qor_CsaSceneNsaSceneBind::getPicture() const { return _wrapped->getPicture(); }

void Qor_CsaSceneNsaSceneBind::deleteAndCleanContents() { Qor_Scene::deleteAndCleanContents(); }

uint64_t Qor_CsaSceneNsaSceneBind::getDurationCycle() const { return _wrapped->getDurationCycle(); }
unsigned char Qor_CsaSceneNsaSceneBind::getValueAt(unsigned long channel,
                                                   unsigned long long time) const {
    return _wrapped->getValueAt(channel, time);
}
bool Qor_CsaSceneNsaSceneBind::isUserSkipped() const { return _wrapped->isUserSkipped(); }
// Every computed cycle lasts as long as the NSA scene's.
uint64_t Qor_CsaSceneNsaSceneBind::getDurationOfCycle(unsigned long) const {
    return _wrapped->getDurationCycle();
}
bool Qor_CsaSceneNsaSceneBind::getFadeTransition() const { return _wrapped->getFadeTransition(); }

size_t Qor_CsaSceneNsaSceneBind::pGetStepsCount() const { return _wrapped->getStepsCount(); }
void Qor_CsaSceneNsaSceneBind::pAddStep(Qor_CsaStep* step) { _wrapped->addStep(step); }
void Qor_CsaSceneNsaSceneBind::pSetStep(size_t index, Qor_CsaStep* step) {
    _wrapped->setStep(index, step);
}
bool Qor_CsaSceneNsaSceneBind::pRemoveStep(size_t index) { return _wrapped->removeStep(index); }
Qor_CsaStep* Qor_CsaSceneNsaSceneBind::pGetStep(size_t index) const {
    return _wrapped->getStep(index);
}
void Qor_CsaSceneNsaSceneBind::pClearStepVector() { _wrapped->clearStepVector(); }
uint32_t Qor_CsaSceneNsaSceneBind::pGetKey() const { return _wrapped->getKey(); }

Qor_CsaScene::StepVector::const_iterator Qor_CsaSceneNsaSceneBind::begin() const {
    return static_cast<const Qor_CsaScene*>(_wrapped)->begin();
}
Qor_CsaScene::StepVector::const_iterator Qor_CsaSceneNsaSceneBind::end() const {
    return static_cast<const Qor_CsaScene*>(_wrapped)->end();
}
Qor_CsaScene::StepVector::iterator Qor_CsaSceneNsaSceneBind::begin() { return _wrapped->begin(); }
Qor_CsaScene::StepVector::iterator Qor_CsaSceneNsaSceneBind::end() { return _wrapped->end(); }
