#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ObjectModel/Qor_Variant.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Drune5/Qor_Drune5ANet.h"
#include "common/OrbDevices/OrbNet/Drune3/Drune3AStatusLink.h"

// A Drune5A on the network that is never connected, at a firmware in decimal (100 is 1.00).
inline Qor_Drune5ANet* makeDrune5ANet(uint16_t firmware = 100, uint32_t serial = 601500) {
    Qor_OrbNetConstant::DeviceInfo4 record{};
    record.serialNumber = serial;
    record.firmwareVersion = firmware;
    record.directPort = 2430;
    return dynamic_cast<Qor_Drune5ANet*>(Qor_Drune5ANet::createDiscovered(
        Qor_OrbNetConstant::NetDevice_Drune5A, Qor_HostAddress(10, 0, 0, 9),
        Qor_HostAddress(255, 255, 255, 0), Qor_OrbNetBus::getInstance(), record));
}

// One input for what a Drune5A on the network takes from outside: a configuration record with
// the settings read over it, a datagram from the device's address, a discovery record, and
// the same bytes as the status stream of its remote link (the peer's end closes after them).
// Nothing may be read past the bytes.
inline void drune5ANetFuzzOne(Qor_Drune5ANet* device, const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    // A short record is refused whole.
    if (device->loadExternalConfiguration(bytes) && size < Qor_Drune5A::ConfigurationSize)
        __builtin_trap();
    if (size >= Qor_Drune5A::ConfigurationSize)
        std::memcpy(const_cast<Qor_Drune5A::Configuration*>(&device->getConfiguration()), data,
                    Qor_Drune5A::ConfigurationSize);
    for (uint32_t id : {0u,  2u,  3u,  4u,  5u,  6u,  7u,  8u,  10u, 11u, 17u, 18u,
                        19u, 20u, 21u, 22u, 23u, 24u, 32u, 33u, 34u, 37u, 38u, 39u}) {
        Qor_Variant value;
        device->getSettingValue(id, value);
    }
    device->dispatchUdpDatagram(bytes, device->getLocalNetworkAddress());
    Qor_OrbNetConstant::DeviceInfo4 record{};
    if (size >= sizeof(record)) {
        std::memcpy(&record, data, sizeof(record));
        record.serialNumber = device->getSerialNumber();
        device->updateDeviceInfo(record);
    }
    if (size == 0 || size > 8192) return;
    Drune3AStatusLink pair;
    if (pair.peer < 0 || !pair.write(bytes, true)) return;
    uint8_t header[10] = {'D', 'r', 'u', 'n', 'e', '_', '5', 'A', 0, 0};
    for (unsigned round = 0; round < 200; ++round) {
        const uint16_t opCode =
            (data[0] + round) % 3 == 0 ? Qor_Drune5ANet::OpStatusOld : Qor_Drune5ANet::OpStatus;
        header[8] = static_cast<uint8_t>(opCode);
        header[9] = static_cast<uint8_t>(opCode >> 8);
        if (!device->processExtraRemoteOpCode(opCode, header, &pair.link) &&
            opCode == Qor_Drune5ANet::OpStatus)
            break;
    }
}
