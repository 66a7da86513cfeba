#include "Qorvane/StandAlone/Qor_NsaTcaAction.h"

#include "Qorvane/StandAlone/Qor_NsaPartRelease.h"

namespace Qorvane {

void Qor_NsaTcaAction::deleteTcaAction() { releaseNsaPart(handle); }

}  // namespace Qorvane
