#include "Qorvane/StandAlone/Qor_NsaTcaActionStartScene.h"

#include "Qorvane/StandAlone/Qor_NsaScene.h"
#include "Qorvane/StandAlone/Qor_NsaTca.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

Qor_NsaTcaActionStartScene::Qor_NsaTcaActionStartScene(const Qor_NsaTca& nsaTca,
                                                       const Qor_NsaScene& nsaScene,
                                                       bool alwaysRestart)
    : Qor_NsaTcaAction(Qor_NsaTcaAction_StartScene(nsaTca.handle, nsaScene.getHandle(),
                                                   alwaysRestart ? 1 : 0)) {}

}  // namespace Qorvane
