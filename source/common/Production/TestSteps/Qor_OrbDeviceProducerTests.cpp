// Shared device tests of the producers.
#include <cctype>
#include <cstdlib>
#include <ostream>

#include "Interfaces/Qor_RtcInterface.h"
#include "ObjectModel/Qor_Device.h"
#include "OrbDevices/Wifi/Qor_WifiInterface.h"
#include "Production/Procedure/Qor_OrbDeviceProducer.h"
#include "Production/TestSteps/Qor_ProductionClock.h"
#include "StandAlone/Interfaces/Qor_DmxComputedStandAloneInterface.h"

bool Qor_OrbDeviceProducer::testDeviceClock(Qor_Device* device) {
    if (!device) return false;
    auto* rtc = device->isInterfaceSupported(Qor_InterfaceType_Rtc)
                    ? dynamic_cast<Qor_RtcInterface*>(device->getInterface(Qor_InterfaceType_Rtc))
                    : nullptr;
    if (!rtc) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "");
        return false;
    }
    Qor_RtcInterface::RtcData read{};
    if (!rtc->getRtc(read)) {
        Qor_Object::Qor_StaticErrorStream("Qor_OrbDeviceProducer")
            << "[Qor_OrbDeviceProducer::testDeviceClock] Error occured during getRtc" << std::endl;
        return false;
    }
    const std::time_t now = Qor_ProductionClock::get().unixTime();
    Qor_RtcInterface::RtcData local{};
    local.fromEpoch(now, nullptr);
    const bool isDst = local.toEpoch(false) != now;
    const std::time_t deviceTime = read.toEpoch(isDst);
    const long long difference = static_cast<long long>(deviceTime) - now;
    if (difference >= -2 && difference <= 2) return true;
    QOR_SET_ERROR(Qor_Error_Qor_TestFailed,
                  "Clock test failed : epoch read : " + std::to_string(deviceTime) +
                      " | must be : " + std::to_string(now));
    return false;
}

bool Qor_OrbDeviceProducer::isWantedAccessPoint(const Qor_String& name, const Qor_String& wanted) {
    // The wanted name whole, or followed by what cannot continue a serial number: the
    // access point of serial 12 must not pass for that of serial 123.
    if (wanted.empty() || name.compare(0, wanted.size(), wanted) != 0) return false;
    return name.size() == wanted.size() ||
           !std::isdigit(static_cast<unsigned char>(name[wanted.size()]));
}

bool Qor_OrbDeviceProducer::testWifi(Qor_Device* scanner, const Qor_String& accessPointName) {
    if (!scanner) {
        QOR_SET_ERROR(Qor_Error_Qor_TestFailed,
                      "No Wifi Test Interface selected. Please go in Configuration -> Wifi Test "
                      "Interface and select device wanted.");
        return false;
    }
    // Every access point would match an empty name: nothing to look for.
    if (accessPointName.empty()) {
        QOR_SET_ERROR(Qor_Error_Qor_TestFailed, "No access point name to look for");
        return false;
    }
    if (!scanner->isOpen() && !scanner->open(true)) return false;
    auto* wifi =
        scanner->isInterfaceSupported(Qor_InterfaceType_Wifi)
            ? dynamic_cast<Qor_WifiInterface*>(scanner->getInterface(Qor_InterfaceType_Wifi))
            : nullptr;
    if (!wifi) return false;
    std::vector<Qor_WifiInterface::WifiAP> points;
    if (!wifi->STA_getListAccessPoint(points)) return false;
    for (const auto& point : points)
        if (isWantedAccessPoint(point.ssid, accessPointName)) return true;
    QOR_SET_ERROR(Qor_Error_Qor_TestFailed, "Wifi AP not found");
    return false;
}

bool Qor_OrbDeviceProducer::testStandAlone(Qor_Device* device) {
    if (!device) return false;
    auto* standAlone = device->isInterfaceSupported(Qor_InterfaceType_DmxComputedStandAlone)
                           ? dynamic_cast<Qor_DmxComputedStandAloneInterface*>(
                                 device->getInterface(Qor_InterfaceType_DmxComputedStandAlone))
                           : nullptr;
    if (!standAlone) return false;
    // A device that did not start its show, or will not leave it, has not passed.
    if (!standAlone->enterStandAloneMode()) return false;
    Qor_ProductionClock::get().sleepMs(500);
    return standAlone->leaveStandAloneMode();
}
