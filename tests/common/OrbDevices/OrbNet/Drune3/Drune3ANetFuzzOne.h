#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ObjectModel/Qor_Variant.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Drune3/Qor_Drune3ANet.h"

// One input for what a Drune3A on the network takes from outside, on a device that is never
// connected: a datagram from the device's address (under the family's id and as it came), a
// record from another library instance with every setting read over it, and a discovery
// record. Nothing may be read past the bytes.
inline void drune3ANetFuzzOne(const uint8_t* data, size_t size) {
    static Qor_OrbNetBus* bus = Qor_OrbNetBus::getInstance();
    Qor_OrbNetConstant::DeviceInfo4 record{};
    record.serialNumber = 650101;
    record.firmwareVersion = 210;
    Qor_OrbNetDevice* made = Qor_Drune3ANet::createDiscovered(
        Qor_OrbNetConstant::NetDevice_Drune3A, Qor_HostAddress(10, 0, 0, 9),
        Qor_HostAddress(255, 255, 255, 0), bus, record);
    auto* device = dynamic_cast<Qor_Drune3ANet*>(made);
    if (!device) return;
    const std::vector<uint8_t> bytes(data, data + size);
    device->dispatchUdpDatagram(bytes, device->getLocalNetworkAddress());
    std::vector<uint8_t> framed(bytes);
    framed.insert(framed.begin(), device->getKemID(), device->getKemID() + 8);
    device->dispatchUdpDatagram(framed, device->getLocalNetworkAddress());
    if (device->loadExternalConfiguration(bytes) && size < Qor_Drune3A::ConfigurationSize)
        __builtin_trap();
    for (uint32_t id = 0; id <= 100; ++id) {
        Qor_Variant value;
        device->getSettingValue(id, value);
    }
    if (size >= sizeof(record)) {
        std::memcpy(&record, data, sizeof(record));
        device->updateDeviceInfo(record);
        device->sizeOfPoolReply();
        device->getDmxInfoReplySize();
    }
    Qor_Device::DeleteDeviceAndNull(made);
}
