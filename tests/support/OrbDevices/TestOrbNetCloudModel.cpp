#include "support/OrbDevices/TestOrbNetCloudModel.h"

#include <new>

#include "OrbDevices/OrbNet/Qor_OrbNetBus.h"

Qor_OrbNetDevice* TestOrbNetCloudModel::createDiscovered(NetDeviceType type,
                                                         const Qor_HostAddress& address,
                                                         const Qor_HostAddress& mask,
                                                         Qor_OrbNetBus* bus,
                                                         const DeviceInfo4& record) {
    auto* device =
        new (std::nothrow) TestOrbNetCloudModel(type, address, mask, record.directPort, bus);
    if (device) device->pUpdateDeviceInfo(record);
    return device;
}

TestOrbNetCloudModel::TestOrbNetCloudModel(NetDeviceType type, const Qor_HostAddress& address,
                                           const Qor_HostAddress& mask, uint16_t port,
                                           Qor_OrbNetBus* bus)
    : Qor_Object("TestOrbNetCloudModel"),
      Qor_OrbEthernetInterface(this),
      Qor_OrbInternetInterface(this),
      Qor_OrbNetGenericDevice(type, address, mask, port, bus),
      Qor_OrbNetInternet(this),
      Qor_OrbNetCloud(this) {}

TestOrbNetCloudModel::Registration::Registration(NetDeviceType type) : _type(type) {
    Qor_OrbNetBus::registerModel(type, &TestOrbNetCloudModel::createDiscovered,
                                 &Qor_OrbNetGenericDevice::createManual);
}

TestOrbNetCloudModel::Registration::~Registration() {
    Qor_OrbNetBus::registerModel(_type, &Qor_OrbNetGenericDevice::createDiscovered,
                                 &Qor_OrbNetGenericDevice::createManual);
}
