#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ObjectModel/Qor_Variant.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Drune1/Qor_Drune1ANet.h"
#include "OrbDevices/OrbNet/Drune1/Qor_Drune1BNet.h"

// One input for what a Drune 1 on the network takes from outside, on a 1A and on a 1B that are
// never connected (the first byte picks): a record from another library instance with every
// setting read over it, a datagram from the device's address and a discovery record. Nothing
// may be read past the bytes.
inline void drune1NetFuzzOne(const uint8_t* data, size_t size) {
    if (size < 1) return;
    static Qor_OrbNetBus* bus = Qor_OrbNetBus::getInstance();
    const bool modelB = data[0] & 1;
    ++data;
    --size;
    Qor_OrbNetConstant::DeviceInfo4 record{};
    record.serialNumber = modelB ? 20001 : 1001;
    Qor_OrbNetDevice* made = Qor_Drune1Net::createDiscovered(
        Qor_OrbNetConstant::NetDevice_Drune1, Qor_HostAddress(10, 0, 0, 9),
        Qor_HostAddress(255, 255, 255, 0), bus, record);
    auto* device = dynamic_cast<Qor_Drune1Net*>(made);
    auto* model = dynamic_cast<Qor_Drune1*>(made);
    if (!device || !model) return;
    const std::vector<uint8_t> bytes(data, data + size);
    const uint32_t needed =
        modelB ? Qor_Drune1B::ConfigurationSize : Qor_Drune1A::ConfigurationSize;
    // A short record is refused whole.
    if (device->loadExternalConfiguration(bytes) && size < needed) __builtin_trap();
    device->getName();
    device->getStoredMemorySize();
    for (uint32_t id = 0; id <= 70; ++id) {
        Qor_Variant value;
        model->getSettingValue(id, value);
    }
    device->dispatchUdpDatagram(bytes, device->getLocalNetworkAddress());
    if (size >= sizeof(record)) {
        std::memcpy(&record, data, sizeof(record));
        device->updateDeviceInfo(record);
    }
    Qor_Device::DeleteDeviceAndNull(made);
}
