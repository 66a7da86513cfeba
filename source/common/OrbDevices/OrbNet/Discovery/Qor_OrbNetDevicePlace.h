#pragma once

#include <cstdint>

#include "Network/Qor_HostAddress.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBusConfiguration.h"

// Where a network device is: found by discovery (its address, mask and direct port) or added
// by hand (its reference). A model's constructors build one and share the rest.
struct Qor_OrbNetDevicePlace {
    Qor_HostAddress address;
    Qor_HostAddress mask;
    uint16_t port = 0;
    bool manual = false;
    Qor_OrbNetBusConfiguration::ManualDeviceReference reference;

    static Qor_OrbNetDevicePlace discovered(const Qor_HostAddress& address,
                                            const Qor_HostAddress& mask, uint16_t port) {
        return {address, mask, port, false, {}};
    }
    static Qor_OrbNetDevicePlace byHand(
        const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference) {
        return {reference.address, Qor_HostAddress(), reference.port, true, reference};
    }
};
