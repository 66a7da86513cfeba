#pragma once

#include <cstring>

#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2UiStateMachine.h"
#include "OrbDevices/Qor_OrbDevice.h"

// The fields every panel's default record shares: an identity the device replaces, the
// name, the time changes, standard DMX timing, the maker's time zone and place, the full
// dimmer range, colours reset per scene, the default state machine and the blackout scene's
// header. A model sets the fields of its own.
template <typename Record>
Record Qor_Drune2DefaultRecord(const char* name, bool exchangeFirstRows) {
    Record r{};
    r.header.serialNumber = 0xCAFEDECA;
    r.header.productCode = 0xFFFFFFFF;
    std::strncpy(r.header.name, name, sizeof r.header.name);
    const uint8_t change[4] = {0x1F, 0x03, 0x1B, 0x0A};
    std::memcpy(r.timeChange, change, sizeof change);
    for (Qor_OrbDevice::DMXConf& conf : r.dmx) conf = Qor_OrbDevice::StandardDmxConf;
    r.timeZone = 60;
    r.latitude = 43.6;
    r.longitude = 3.883;
    r.dimmerRange = 1;
    r.colorDimmerZone = 2;
    r.stateMachine = Qor_Drune2UiStateMachine::defaultRecord(exchangeFirstRows);
    const uint8_t blackout[10] = {0x00, 0x01, 0x00, 0x04, 0x00, 0x00, 0x00, 0x10, 0x00, 0x01};
    std::memcpy(r.BlackOutScene, blackout, sizeof blackout);
    return r;
}
