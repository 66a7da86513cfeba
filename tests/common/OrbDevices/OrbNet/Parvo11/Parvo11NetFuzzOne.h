#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Parvo11/Qor_Parvo11ANet.h"

// One input for what a Parvo 11 network leaf reads from its device without being asked: a
// pushed port-state frame, a datagram from the device's address, and a discovery record,
// on a leaf that is never connected. Nothing may be read past the bytes, nor the state
// change on a frame of the wrong size.
inline void parvo11NetFuzzOne(const uint8_t* data, size_t size) {
    static Qor_OrbNetBus* bus = Qor_OrbNetBus::getInstance();
    Qor_OrbNetConstant::DeviceInfo4 record{};
    record.serialNumber = 1000001;
    record.directPort = 2430;
    Qor_OrbNetDevice* made = Qor_Parvo11ANet::createDiscovered(
        Qor_OrbNetConstant::NetDevice_Parvo11A, Qor_HostAddress(10, 0, 0, 9),
        Qor_HostAddress(255, 255, 255, 0), bus, record);
    auto* device = dynamic_cast<Qor_Parvo11ANet*>(made);
    if (!device) return;
    const Qor_Parvo11ANet::State before = device->getState();
    const bool taken = device->takeStateFrame(data, size);
    if (!taken && device->getState() != before) __builtin_trap();
    unsigned port = 0;
    bool pressed = false;
    device->readPort(port);
    for (unsigned b = 0; b < device->getButtonCount(); ++b) device->readButtonState(b, pressed);
    const std::vector<uint8_t> datagram(data, data + size);
    device->dispatchUdpDatagram(datagram, device->getLocalNetworkAddress());
    if (size >= sizeof(record)) {
        std::memcpy(&record, data, sizeof(record));
        device->updateDeviceInfo(record);
    }
    Qor_Device::DeleteDeviceAndNull(made);
}
