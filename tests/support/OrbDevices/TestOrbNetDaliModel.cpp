#include "support/OrbDevices/TestOrbNetDaliModel.h"

#include <atomic>
#include <new>

#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"

namespace {
std::atomic<bool> registeredWithCipher{false};
}  // namespace

TestOrbNetDaliModel::TestOrbNetDaliModel(NetDeviceType type, const Qor_HostAddress& address,
                                         const Qor_HostAddress& mask, uint16_t port,
                                         Qor_OrbNetBus* bus, bool withCipher)
    : Qor_Object("TestOrbNetDaliModel"),
      Qor_OrbEthernetInterface(this),
      TestOrbNetModel(type, address, mask, port, bus),
      Qor_OrbNetDali(this,
                     withCipher ? static_cast<Qor_OrbNetEccAesCryptography*>(this) : nullptr) {
    for (uint8_t line = 0; line < LineCount; ++line)
        _lines.push_back(std::make_unique<Qor_DaliOut>(line, this));
}

TestOrbNetDaliModel::~TestOrbNetDaliModel() = default;

Qor_OrbNetDevice* TestOrbNetDaliModel::createDiscovered(NetDeviceType type,
                                                        const Qor_HostAddress& address,
                                                        const Qor_HostAddress& mask,
                                                        Qor_OrbNetBus* bus,
                                                        const DeviceInfo4& record) {
    auto* device = new (std::nothrow) TestOrbNetDaliModel(type, address, mask, record.directPort,
                                                          bus, registeredWithCipher.load());
    if (device) device->pUpdateDeviceInfo(record);
    return device;
}

TestOrbNetDaliModel::Registration::Registration(NetDeviceType type, bool withCipher) : _type(type) {
    registeredWithCipher = withCipher;
    Qor_OrbNetBus::registerModel(type, &TestOrbNetDaliModel::createDiscovered, nullptr);
}

TestOrbNetDaliModel::Registration::~Registration() {
    Qor_OrbNetBus::registerModel(_type, &TestOrbNetModel::createDiscovered,
                                 &TestOrbNetModel::createManual);
}

Qor_DaliOut* TestOrbNetDaliModel::getDalioutUniverse(uint32_t index) {
    return index < _lines.size() ? _lines[index].get() : nullptr;
}

bool TestOrbNetDaliModel::isInterfaceSupported(Qor_InterfaceType type) const {
    return type == Qor_InterfaceType_Dali || TestOrbNetModel::isInterfaceSupported(type);
}

Qor_Interface* TestOrbNetDaliModel::getInterface(Qor_InterfaceType type) {
    if (type == Qor_InterfaceType_Dali) return static_cast<Qor_DaliInterface*>(this);
    return TestOrbNetModel::getInterface(type);
}
