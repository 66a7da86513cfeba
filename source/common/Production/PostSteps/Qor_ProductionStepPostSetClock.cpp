#include "Production/PostSteps/Qor_ProductionStepPostSetClock.h"

#include "Interfaces/Qor_RtcInterface.h"
#include "Production/TestSteps/Qor_ProductionClock.h"

Qor_ProductionStepPostSetClock::Qor_ProductionStepPostSetClock()
    : Qor_ProductionStepCommon(L"Post Production Set Clock",
                               Producer::ProductionStepType_PostProduction, true, false),
      Qor_Object("Qor_ProductionStepPostSetClock") {}

bool Qor_ProductionStepPostSetClock::performStep(Qor_Device* device, Producer*) {
    if (!supports(device, Qor_InterfaceType_Rtc))
        return fail(Qor_Error_Qor_NotSupported, "Functionality not supported");
    Qor_RtcInterface::RtcData now{};
    now.fromEpoch(Qor_ProductionClock::get().unixTime(), nullptr);
    auto* rtc = interfaceOf<Qor_RtcInterface>(device, Qor_InterfaceType_Rtc);
    if (!rtc) return fail(Qor_Error_UnknownError, "Can't get RTC interface");
    return rtc->setRtc(now) || failWithLastError("Can't set clock");
}
