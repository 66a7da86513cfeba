#include "support/Singleton/SharedRecordDevice.h"

#include <new>

#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"

SharedRecordDevice::SharedRecordDevice(NetDeviceType type, const Qor_HostAddress& address,
                                       const Qor_HostAddress& mask, uint16_t port,
                                       Qor_OrbNetBus* bus)
    : Qor_Object("SharedRecordDevice"),
      Qor_OrbEthernetInterface(this),
      TestOrbNetModel(type, address, mask, port, bus) {}

Qor_OrbNetDevice* SharedRecordDevice::createDiscovered(NetDeviceType type,
                                                       const Qor_HostAddress& address,
                                                       const Qor_HostAddress& mask,
                                                       Qor_OrbNetBus* bus,
                                                       const DeviceInfo4& record) {
    auto* device =
        new (std::nothrow) SharedRecordDevice(type, address, mask, record.directPort, bus);
    if (device) device->pUpdateDeviceInfo(record);
    return device;
}

void SharedRecordDevice::registerFor(NetDeviceType type) {
    Qor_OrbNetBus::registerModel(type, &createDiscovered, nullptr);
}

bool SharedRecordDevice::loadExternalConfiguration(const std::vector<uint8_t>& record) {
    loaded = record;
    return true;
}
