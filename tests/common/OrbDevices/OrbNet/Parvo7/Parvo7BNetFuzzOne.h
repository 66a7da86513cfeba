#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ObjectModel/Qor_Variant.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Parvo7/Qor_Parvo7BNet.h"

// One input for what a Parvo 7B on the network takes from outside: a configuration record
// from another library instance with every getter over it, the settings file's bytes with
// every setting read over them, a datagram from the device's address and a discovery record,
// on a device that is never connected. Nothing may be read past the bytes.
inline void parvo7BNetFuzzOne(const uint8_t* data, size_t size) {
    static Qor_OrbNetBus* bus = Qor_OrbNetBus::getInstance();
    Qor_OrbNetConstant::DeviceInfo4 record{};
    record.serialNumber = 107001;
    Qor_OrbNetDevice* made = Qor_Parvo7BNet::createDiscovered(
        Qor_OrbNetConstant::NetDevice_Parvo7B, Qor_HostAddress(10, 0, 0, 9),
        Qor_HostAddress(255, 255, 255, 0), bus, record);
    auto* device = dynamic_cast<Qor_Parvo7BNet*>(made);
    if (!device) return;
    const std::vector<uint8_t> bytes(data, data + size);
    // A short record is refused whole.
    if (device->loadExternalConfiguration(bytes) && size < Qor_Parvo7B::ConfigurationSize)
        __builtin_trap();
    device->getName();
    device->getStoredMemorySize();
    device->getConfigurationWord();
    device->takeConfIniFile(bytes, true);
    if (device->getConfIniBuffer().size() < Qor_Parvo7B::ConfIniSize) __builtin_trap();
    for (uint32_t id = 0; id <= 50; ++id) {
        Qor_Variant value;
        device->getSettingValue(id, value);
    }
    device->dispatchUdpDatagram(bytes, device->getLocalNetworkAddress());
    if (size >= sizeof(record)) {
        std::memcpy(&record, data, sizeof(record));
        device->updateDeviceInfo(record);
    }
    Qor_Device::DeleteDeviceAndNull(made);
}
