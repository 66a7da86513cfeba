#include "support/OrbDevices/TestOrbNetRemoteModel.h"

#include <new>

#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"

template <typename Remote>
TestOrbNetRemoteModel<Remote>::TestOrbNetRemoteModel(NetDeviceType type,
                                                     const Qor_HostAddress& address,
                                                     const Qor_HostAddress& mask, uint16_t port,
                                                     Qor_OrbNetBus* bus)
    : Qor_Object("TestOrbNetRemoteModel"),
      Qor_OrbEthernetInterface(this),
      TestOrbNetModel(type, address, mask, port, bus),
      Remote(this) {}

template <typename Remote>
Qor_OrbNetDevice* TestOrbNetRemoteModel<Remote>::createDiscovered(NetDeviceType type,
                                                                  const Qor_HostAddress& address,
                                                                  const Qor_HostAddress& mask,
                                                                  Qor_OrbNetBus* bus,
                                                                  const DeviceInfo4& record) {
    auto* device = new (std::nothrow)
        TestOrbNetRemoteModel<Remote>(type, address, mask, record.directPort, bus);
    if (device) device->pUpdateDeviceInfo(record);
    return device;
}

template <typename Remote>
TestOrbNetRemoteModel<Remote>::Registration::Registration(NetDeviceType type) : _type(type) {
    Qor_OrbNetBus::registerModel(type, &TestOrbNetRemoteModel<Remote>::createDiscovered, nullptr);
}

template <typename Remote>
TestOrbNetRemoteModel<Remote>::Registration::~Registration() {
    Qor_OrbNetBus::registerModel(_type, &TestOrbNetModel::createDiscovered,
                                 &TestOrbNetModel::createManual);
}

template <typename Remote>
bool TestOrbNetRemoteModel<Remote>::isInterfaceSupported(Qor_InterfaceType type) const {
    return type == Qor_InterfaceType_RemoteControl || TestOrbNetModel::isInterfaceSupported(type);
}

template <typename Remote>
Qor_Interface* TestOrbNetRemoteModel<Remote>::getInterface(Qor_InterfaceType type) {
    if (type == Qor_InterfaceType_RemoteControl)
        return static_cast<Qor_RemoteControlInterface*>(this);
    return TestOrbNetModel::getInterface(type);
}

template <typename Remote>
void TestOrbNetRemoteModel<Remote>::dispatchUdpDatagram(const std::vector<uint8_t>& datagram,
                                                        const Qor_HostAddress& sender) {
    if (datagram.size() >= 10 && (datagram[8] | datagram[9] << 8) == 37)
        return Remote::onRemoteControlDatagramReceived(datagram, sender);
    TestOrbNetModel::dispatchUdpDatagram(datagram, sender);
}

template <typename Remote>
void TestOrbNetRemoteModel<Remote>::pAboutToBeDestroyed() {
    Remote::aboutToBeDestroyed();
    TestOrbNetModel::pAboutToBeDestroyed();
}

template class TestOrbNetRemoteModel<Qor_OrbNetNsaRemoteControl>;
template class TestOrbNetRemoteModel<Qor_OrbNetCsaRemoteControl>;
template class TestOrbNetRemoteModel<Qor_OrbNetSsaRemoteControl>;
