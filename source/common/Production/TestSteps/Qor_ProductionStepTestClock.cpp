/*
 * Reads the device's clock as calendar fields, turns them into an epoch and compares that with the
 * production clock's Unix time. The daylight saving flag for the conversion is worked out from the
 * computer's time, not asked of the device.
 */
#include "Production/TestSteps/Qor_ProductionStepTestClock.h"

#include "Interfaces/Qor_RtcInterface.h"
#include "Production/TestSteps/Qor_ProductionClock.h"

Qor_ProductionStepTestClock::Qor_ProductionStepTestClock()
    : Qor_ProductionStepCommon(L"Test Clock", Producer::ProductionStepType_Test, true, false) {}

bool Qor_ProductionStepTestClock::performStep(Qor_Device* device, Producer*) {
    if (!supports(device, Qor_InterfaceType_Rtc))
        return fail(Qor_Error_Qor_NotSupported, "Functionality not supported");
    auto* rtc = interfaceOf<Qor_RtcInterface>(device, Qor_InterfaceType_Rtc);
    Qor_RtcInterface::RtcData read{};
    if (!rtc || !rtc->getRtc(read)) return fail(Qor_Error_UnknownError, "Can't get RTC interface");
    const std::time_t now = Qor_ProductionClock::get().unixTime();
    Qor_RtcInterface::RtcData local{};
    local.fromEpoch(now, nullptr);
    // Reading the local fields back as standard time gives another epoch when daylight saving is
    // in force.
    const bool isDst = local.toEpoch(false) != now;
    const std::time_t deviceTime = read.toEpoch(isDst);
    const long long difference = static_cast<long long>(deviceTime) - now;
    // Differences from -2 to 2 pass; 3 either way fails.
    if (difference > -3 && difference < 3) return true;
    return fail(Qor_Error_Qor_TestFailed,
                "Clock test failed : epoch read : " + std::to_string(deviceTime) +
                    " | must be : " + std::to_string(now));
}
