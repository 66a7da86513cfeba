/*
 * Answers scene queries by forwarding them to the wrapped NSA scene at the time of the call, so
 * changes there show at once and no copy has to be kept in step.
 */
#include "StandAlone/Qor_CsaSceneNsaSceneBind.h"

#include "StandAlone/Nsa/Qor_NsaScene.h"

// The wrapped scene must not be null and must outlive this view, since the getters use the pointer
// without a test.
Qor_CsaSceneNsaSceneBind::Qor_CsaSceneNsaSceneBind(const Qor_Show* show, Qor_NsaScene* wrapped)
    : Qor_Object("Qor_CsaSceneNsaSceneBind"),
      Qor_CsaStepListView<Qor_CsaScene>(wrapped, show),
      _wrapped(wrapped) {}

Qor_CsaSceneNsaSceneBind::~Qor_CsaSceneNsaSceneBind() = default;

uint32_t Qor_CsaSceneNsaSceneBind::getLoopCount() const { return _wrapped->getLoopCount(); }
bool Qor_CsaSceneNsaSceneBind::isJumpedScene() const { return _wrapped->isJumpedScene(); }
bool Qor_CsaSceneNsaSceneBind::isValid() const { return _wrapped->isValid(); }
Qor_WString Qor_CsaSceneNsaSceneBind::getName() const { return _wrapped->getName(); }
std::istream* Qor_CsaSceneNsaSceneBind::getPicture() const { return _wrapped->getPicture(); }

// Calls the Qor_Scene version directly: the one in Qor_CsaScene would delete the steps it reaches
// through pGetStep, and those belong to the NSA scene.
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
