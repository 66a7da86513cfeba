#include "Qorvane/StandAlone/Qor_NsaTcaConditionNsaState.h"

#include "Qorvane/StandAlone/Qor_NsaScene.h"
#include "Qorvane/StandAlone/Qor_NsaTca.h"
#include "Qorvane/StandAlone/Qor_NsaZone.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

Qor_NsaTcaConditionNsaStateIsPlaying::Qor_NsaTcaConditionNsaStateIsPlaying(
    const Qor_NsaTca& nsaTca, const Qor_NsaScene& nsaScene)
    : Qor_NsaTcaCondition(
          Qor_NsaTcaConditionNsaState_IsPlaying(nsaTca.handle, nsaScene.getHandle())) {}

Qor_NsaTcaConditionNsaStateIsPaused::Qor_NsaTcaConditionNsaStateIsPaused(
    const Qor_NsaTca& nsaTca, const Qor_NsaScene& nsaScene)
    : Qor_NsaTcaCondition(
          Qor_NsaTcaConditionNsaState_IsPaused(nsaTca.handle, nsaScene.getHandle())) {}

Qor_NsaTcaConditionNsaStateIsStopped::Qor_NsaTcaConditionNsaStateIsStopped(
    const Qor_NsaTca& nsaTca, const Qor_NsaScene& nsaScene)
    : Qor_NsaTcaCondition(
          Qor_NsaTcaConditionNsaState_IsStopped(nsaTca.handle, nsaScene.getHandle())) {}

Qor_NsaTcaConditionNsaStateIsAboutToStop::Qor_NsaTcaConditionNsaStateIsAboutToStop(
    const Qor_NsaTca& nsaTca, const Qor_NsaScene& nsaScene)
    : Qor_NsaTcaCondition(
          Qor_NsaTcaConditionNsaState_IsAboutToStop(nsaTca.handle, nsaScene.getHandle())) {}

Qor_NsaTcaConditionNsaStateIsPlayingInZone::Qor_NsaTcaConditionNsaStateIsPlayingInZone(
    const Qor_NsaTca& nsaTca, const Qor_NsaZone& nsaZone)
    : Qor_NsaTcaCondition(
          Qor_NsaTcaConditionNsaState_IsPlayingInZone(nsaTca.handle, nsaZone.getHandle())) {}

Qor_NsaTcaConditionNsaStateIsBlackoutOn::Qor_NsaTcaConditionNsaStateIsBlackoutOn(
    const Qor_NsaTca& nsaTca, const Qor_NsaScene&)
    : Qor_NsaTcaCondition(Qor_NsaTcaConditionNsaState_IsBlackoutOn(nsaTca.handle)) {}

}  // namespace Qorvane
