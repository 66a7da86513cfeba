#include "Qorvane/StandAlone/Qor_NsaTcaCondition.h"

#include "Qorvane/StandAlone/Qor_NsaPartRelease.h"

namespace Qorvane {

void Qor_NsaTcaCondition::deleteTcaCondition() { releaseNsaPart(handle); }

}  // namespace Qorvane
