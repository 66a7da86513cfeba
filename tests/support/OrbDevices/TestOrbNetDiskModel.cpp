#include "support/OrbDevices/TestOrbNetDiskModel.h"

#include <new>

#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetOldFileManagerInterface.h"
#include "OrbDevices/Qor_OrbFatFsFileManagerInterface.h"

Qor_OrbNetDevice* TestOrbNetDiskModel::createDiscovered(NetDeviceType type,
                                                        const Qor_HostAddress& address,
                                                        const Qor_HostAddress& mask,
                                                        Qor_OrbNetBus* bus,
                                                        const DeviceInfo4& record) {
    auto* device =
        new (std::nothrow) TestOrbNetDiskModel(type, address, mask, record.directPort, bus);
    if (device) device->pUpdateDeviceInfo(record);
    return device;
}

TestOrbNetDiskModel::TestOrbNetDiskModel(NetDeviceType type, const Qor_HostAddress& address,
                                         const Qor_HostAddress& mask, uint16_t port,
                                         Qor_OrbNetBus* bus)
    : Qor_Object("TestOrbNetDiskModel"),
      Qor_OrbEthernetInterface(this),
      TestOrbNetModel(type, address, mask, port, bus),
      Qor_OrbNetSsaDevice(this) {}

// The stores talk to the device while they go: they go first.
TestOrbNetDiskModel::~TestOrbNetDiskModel() {
    _oldFiles = nullptr;
    _stores.clear();
}

TestOrbNetDiskModel::Registration::Registration(NetDeviceType type) : _type(type) {
    Qor_OrbNetBus::registerModel(type, &TestOrbNetDiskModel::createDiscovered, nullptr);
}

TestOrbNetDiskModel::Registration::~Registration() {
    Qor_OrbNetBus::registerModel(_type, &TestOrbNetModel::createDiscovered,
                                 &TestOrbNetModel::createManual);
}

void TestOrbNetDiskModel::pUpdateDeviceInfo(const DeviceInfo4& record) {
    TestOrbNetModel::pUpdateDeviceInfo(record);
    ssa_pUpdateDeviceInfo(record);
}

Qor_OrbFatFsFileManagerInterface* TestOrbNetDiskModel::addMultiDrive(uint8_t driveIndex) {
    auto* store = new Qor_OrbFatFsFileManagerInterface(this, driveIndex, false);
    _stores.emplace_back(store);
    return store;
}

Qor_OrbFatFsFileManagerInterface* TestOrbNetDiskModel::addSingleDisk() {
    auto* store = new Qor_OrbFatFsFileManagerInterface(this, false);
    _stores.emplace_back(store);
    return store;
}

Qor_OrbNetOldFileManagerInterface* TestOrbNetDiskModel::addOldFiles(bool oldFirmware,
                                                                    bool canFormat,
                                                                    bool eraseFile) {
    _oldFiles =
        new Qor_OrbNetOldFileManagerInterface(oldFirmware, canFormat, eraseFile, this, this);
    _stores.emplace_back(_oldFiles);
    return _oldFiles;
}

bool TestOrbNetDiskModel::isInterfaceSupported(Qor_InterfaceType type) const {
    if (type == Qor_InterfaceType_FileManager) return _oldFiles != nullptr;
    return TestOrbNetModel::isInterfaceSupported(type);
}

Qor_Interface* TestOrbNetDiskModel::getInterface(Qor_InterfaceType type) {
    if (type == Qor_InterfaceType_FileManager && _oldFiles) return _oldFiles;
    return TestOrbNetModel::getInterface(type);
}
