#pragma once

#include "Qorvane/StandAlone/Qor_NsaTcaAction.h"

namespace Qorvane {

class Qor_NsaScene;
class Qor_NsaTca;

// Starts a scene of the rule's show; the scene is already part of the show.
class Qor_NsaTcaActionStartScene : public Qor_NsaTcaAction {
public:
    Qor_NsaTcaActionStartScene(const Qor_NsaTca& nsaTca, const Qor_NsaScene& nsaScene,
                               bool alwaysRestart);
};

}  // namespace Qorvane
