/*
 * Answers for a wrapped CSA scene by forwarding to it at each call, so changes made there show at
 * once. The wrapped scene must be non-null and outlive this object, as the pointer is used
 * unchecked.
 */
#include "StandAlone/Nsa/Qor_NsaSceneCsaSceneBind.h"

#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Qor_CsaStep.h"

Qor_NsaSceneCsaSceneBind::Qor_NsaSceneCsaSceneBind(Qor_NsaShow* show, Qor_CsaScene* wrapped)
    : Qor_CsaStepListView<Qor_NsaScene>(wrapped, show, nullptr), _wrapped(wrapped) {}

Qor_NsaSceneCsaSceneBind::~Qor_NsaSceneCsaSceneBind() = default;

uint32_t Qor_NsaSceneCsaSceneBind::getLoopCount() const { return _wrapped->getLoopCount(); }
bool Qor_NsaSceneCsaSceneBind::isValid() const { return _wrapped->isValid(); }
Qor_WString Qor_NsaSceneCsaSceneBind::getName() const { return _wrapped->getName(); }
std::istream* Qor_NsaSceneCsaSceneBind::getPicture() const { return _wrapped->getPicture(); }
bool Qor_NsaSceneCsaSceneBind::isUserSkipped() const { return _wrapped->isUserSkipped(); }
bool Qor_NsaSceneCsaSceneBind::getFadeTransition() const { return _wrapped->getFadeTransition(); }
void Qor_NsaSceneCsaSceneBind::setFadeTransition(bool value) { _wrapped->setFadeTransition(value); }
// Replaces the NSA rule, which reads fields this view does not fill: a wrapped first step fading
// for 500 ms gives 500 with the fade transition on and 0 with it off.
uint32_t Qor_NsaSceneCsaSceneBind::getFadeIn() const {
    if (!_wrapped->getFadeTransition() || _wrapped->getStepsCount() == 0) return 0;
    return _wrapped->getStep(0)->getFadeTime();
}
