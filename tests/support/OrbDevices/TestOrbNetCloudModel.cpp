#include "support/OrbDevices/TestOrbNetCloudModel.h"

#include <new>

#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"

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
      Qor_WifiEsp82xx(this, static_cast<Qor_OrbNetAt*>(this), nullptr),
      TestOrbNetModel(type, address, mask, port, bus),
      Qor_OrbNetInternet(this),
      Qor_OrbNetCloud(this),
      Qor_OrbNetAt(this),
      Qor_OrbNetEsp82xx(this, this) {}

bool TestOrbNetCloudModel::isInterfaceSupported(Qor_InterfaceType type) const {
    return type == Qor_InterfaceType_At || type == Qor_InterfaceType_Wifi ||
           TestOrbNetModel::isInterfaceSupported(type);
}

Qor_Interface* TestOrbNetCloudModel::getInterface(Qor_InterfaceType type) {
    if (type == Qor_InterfaceType_At) return static_cast<Qor_AtInterface*>(this);
    if (type == Qor_InterfaceType_Wifi) return static_cast<Qor_WifiInterface*>(this)->asInterface();
    return TestOrbNetModel::getInterface(type);
}

TestOrbNetCloudModel::Registration::Registration(NetDeviceType type) : _type(type) {
    Qor_OrbNetBus::registerModel(type, &TestOrbNetCloudModel::createDiscovered,
                                 &TestOrbNetModel::createManual);
}

TestOrbNetCloudModel::Registration::~Registration() {
    Qor_OrbNetBus::registerModel(_type, &TestOrbNetModel::createDiscovered,
                                 &TestOrbNetModel::createManual);
}
