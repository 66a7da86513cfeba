#include "support/OrbDevices/TestOrbNetServicesModel.h"

#include <new>

#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"

Qor_OrbNetDevice* TestOrbNetServicesModel::createDiscovered(NetDeviceType type,
                                                            const Qor_HostAddress& address,
                                                            const Qor_HostAddress& mask,
                                                            Qor_OrbNetBus* bus,
                                                            const DeviceInfo4& record) {
    auto* device =
        new (std::nothrow) TestOrbNetServicesModel(type, address, mask, record.directPort, bus);
    if (device) device->pUpdateDeviceInfo(record);
    return device;
}

Qor_OrbNetDevice* TestOrbNetServicesModel::createManual(
    NetDeviceType type, const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference,
    Qor_OrbNetBus* bus, const DeviceInfo4& record) {
    auto* device = new (std::nothrow) TestOrbNetServicesModel(type, reference, bus);
    if (device) device->pUpdateDeviceInfo(record);
    return device;
}

TestOrbNetServicesModel::TestOrbNetServicesModel(NetDeviceType type, const Qor_HostAddress& address,
                                                 const Qor_HostAddress& mask, uint16_t port,
                                                 Qor_OrbNetBus* bus)
    : Qor_Object("TestOrbNetServicesModel"),
      Qor_OrbEthernetInterface(this),
      Qor_OrbRtc(this),
      Qor_OrbInternetInterface(this),
      TestOrbNetModel(type, address, mask, port, bus),
      Qor_OrbNetRtc(this),
      Qor_OrbNetInternet(this) {}

TestOrbNetServicesModel::TestOrbNetServicesModel(
    NetDeviceType type, const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference,
    Qor_OrbNetBus* bus)
    : Qor_Object("TestOrbNetServicesModel"),
      Qor_OrbEthernetInterface(this),
      Qor_OrbRtc(this),
      Qor_OrbInternetInterface(this),
      TestOrbNetModel(type, reference, bus),
      Qor_OrbNetRtc(this),
      Qor_OrbNetInternet(this) {}

TestOrbNetServicesModel::Registration::Registration(NetDeviceType type) : _type(type) {
    Qor_OrbNetBus::registerModel(type, &TestOrbNetServicesModel::createDiscovered,
                                 &TestOrbNetServicesModel::createManual);
}

TestOrbNetServicesModel::Registration::~Registration() {
    Qor_OrbNetBus::registerModel(_type, &TestOrbNetModel::createDiscovered,
                                 &TestOrbNetModel::createManual);
}

bool TestOrbNetServicesModel::isInterfaceSupported(Qor_InterfaceType type) const {
    return type == Qor_InterfaceType_Rtc || TestOrbNetModel::isInterfaceSupported(type);
}

Qor_Interface* TestOrbNetServicesModel::getInterface(Qor_InterfaceType type) {
    if (type == Qor_InterfaceType_Rtc) return static_cast<Qor_RtcInterface*>(this);
    return TestOrbNetModel::getInterface(type);
}
