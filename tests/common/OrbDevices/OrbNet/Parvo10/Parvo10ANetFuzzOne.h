#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ObjectModel/Qor_Variant.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Parvo10/Qor_Parvo10ANet.h"

// One input for what a Parvo 10A on the network takes from outside: a configuration record
// from another library instance with the record getters over it, a datagram from the
// device's address and a discovery record, on a device that is never connected. Nothing may
// be read past the bytes.
inline void parvo10ANetFuzzOne(const uint8_t* data, size_t size) {
    static Qor_OrbNetBus* bus = Qor_OrbNetBus::getInstance();
    Qor_OrbNetConstant::DeviceInfo4 record{};
    record.serialNumber = 175001;
    record.directPort = 2430;
    Qor_OrbNetDevice* made = Qor_Parvo10ANet::createDiscovered(
        Qor_OrbNetConstant::NetDevice_Parvo10A, Qor_HostAddress(10, 0, 0, 9),
        Qor_HostAddress(255, 255, 255, 0), bus, record);
    auto* device = dynamic_cast<Qor_Parvo10ANet*>(made);
    if (!device) return;
    const std::vector<uint8_t> bytes(data, data + size);
    // A short record is refused whole.
    if (device->loadExternalConfiguration(bytes) && size < Qor_Parvo10A::ConfigurationSize)
        __builtin_trap();
    device->getName();
    device->getSerialNumber();
    // The record's clock and internet fields, as they would be read after a load.
    if (size >= Qor_Parvo10A::ConfigurationSize)
        std::memcpy(const_cast<Qor_Parvo10A::Configuration*>(&device->getConfiguration()), data,
                    Qor_Parvo10A::ConfigurationSize);
    for (uint32_t id :
         {0u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 10u, 17u, 18u, 19u, 20u, 21u, 22u, 23u, 24u, 40u}) {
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
