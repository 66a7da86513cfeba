#include "support/OrbDevices/TestOrbNetFileFirmwareModel.h"

#include <new>

#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"

namespace {
std::atomic<bool> nextBootloaderMode{false};
}  // namespace

Qor_OrbNetDevice* TestOrbNetFileFirmwareModel::createDiscovered(NetDeviceType type,
                                                                const Qor_HostAddress& address,
                                                                const Qor_HostAddress& mask,
                                                                Qor_OrbNetBus* bus,
                                                                const DeviceInfo4& record) {
    auto* device = new (std::nothrow) TestOrbNetFileFirmwareModel(
        type, address, mask, record.directPort, bus, nextBootloaderMode.load());
    if (device) device->pUpdateDeviceInfo(record);
    return device;
}

TestOrbNetFileFirmwareModel::TestOrbNetFileFirmwareModel(NetDeviceType type,
                                                         const Qor_HostAddress& address,
                                                         const Qor_HostAddress& mask, uint16_t port,
                                                         Qor_OrbNetBus* bus, bool bootloaderMode)
    : Qor_Object("TestOrbNetFileFirmwareModel"),
      Qor_OrbEthernetInterface(this),
      TestOrbNetModel(type, address, mask, port, bus),
      Qor_OrbNetFileFirmware(this, bootloaderMode) {}

// The store talks to the device while it goes: it goes first.
TestOrbNetFileFirmwareModel::~TestOrbNetFileFirmwareModel() { _store.reset(); }

TestOrbNetFileFirmwareModel::Registration::Registration(NetDeviceType type, bool bootloaderMode)
    : _type(type) {
    nextBootloaderMode = bootloaderMode;
    Qor_OrbNetBus::registerModel(type, &TestOrbNetFileFirmwareModel::createDiscovered, nullptr);
}

TestOrbNetFileFirmwareModel::Registration::~Registration() {
    Qor_OrbNetBus::registerModel(_type, &TestOrbNetModel::createDiscovered,
                                 &TestOrbNetModel::createManual);
}

uint64_t TestOrbNetFileFirmwareModel::Store::getFreeBytesCount(bool* ok) {
    const int64_t replaced = freeBytes.load();
    if (replaced < 0) return Qor_OrbFatFsFileManagerInterface::getFreeBytesCount(ok);
    if (ok) *ok = true;
    return static_cast<uint64_t>(replaced);
}

uint64_t TestOrbNetFileFirmwareModel::Store::getMemorySize() {
    const int64_t replaced = memorySize.load();
    return replaced < 0 ? Qor_OrbFatFsFileManagerInterface::getMemorySize()
                        : static_cast<uint64_t>(replaced);
}

TestOrbNetFileFirmwareModel::Store* TestOrbNetFileFirmwareModel::store() {
    if (!_store) _store = std::make_unique<Store>(this);
    return _store.get();
}

const uint8_t* TestOrbNetFileFirmwareModel::getFirmware(Qor_FirmwareChannel) const {
    return firmwareImage.empty() ? nullptr : firmwareImage.data();
}

const uint8_t* TestOrbNetFileFirmwareModel::getFirmwareKey(Qor_FirmwareChannel) const {
    return firmwareKey.empty() ? nullptr : firmwareKey.data();
}

uint32_t TestOrbNetFileFirmwareModel::getFirmwareKeySize(Qor_FirmwareChannel) const {
    return static_cast<uint32_t>(firmwareKey.size());
}

uint32_t TestOrbNetFileFirmwareModel::getFirmwareSize(Qor_FirmwareChannel) const {
    return static_cast<uint32_t>(firmwareImage.size());
}

bool TestOrbNetFileFirmwareModel::isInterfaceSupported(Qor_InterfaceType type) const {
    if (type == Qor_InterfaceType_FirmwareManagement) return true;
    if (type == Qor_InterfaceType_FileManager) return offerFileManager.load();
    return TestOrbNetModel::isInterfaceSupported(type);
}

Qor_Interface* TestOrbNetFileFirmwareModel::getInterface(Qor_InterfaceType type) {
    if (type == Qor_InterfaceType_FileManager) return offerFileManager ? store() : nullptr;
    return TestOrbNetModel::getInterface(type);
}

bool TestOrbNetFileFirmwareModel::pReloadLanDevice() {
    if (reloadLeavesClosed) return true;
    return TestOrbNetModel::pReloadLanDevice();
}
