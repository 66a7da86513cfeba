#include "Qorvane/StandAlone/Qor_RtcInterface.h"

#include "Qorvane/Qor_InterfaceFactory.h"
#include "Qorvane/Qor_Text.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

namespace {
const Qor_InterfaceFactory::Registration registration{
    Qor_InterfaceType::Rtc,
    [](uint64_t handle) { return std::make_shared<Qor_RtcInterface>(handle); }};
}  // namespace

std::string Qor_RtcInterface::getInterfaceName() const {
    return Qor_Text::takeBuffer(Qor_RtcInterface_getInterfaceName(handle));
}

std::tuple<double, double, int32_t> Qor_RtcInterface::getSunriseSunsetParam() {
    double latitude = 0.0, longitude = 0.0;
    int32_t timeZone = 0;
    Qor_RtcInterface_getSunriseSunsetParam(handle, &timeZone, &latitude, &longitude);
    return {latitude, longitude, timeZone};
}

}  // namespace Qorvane
