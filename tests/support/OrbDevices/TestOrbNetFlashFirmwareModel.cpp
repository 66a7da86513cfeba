#include "support/OrbDevices/TestOrbNetFlashFirmwareModel.h"

#include <new>

#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"

namespace {
const uint8_t* dataOrNull(const std::vector<uint8_t>& bytes) {
    return bytes.empty() ? nullptr : bytes.data();
}
}  // namespace

Qor_OrbNetDevice* TestOrbNetFlashFirmwareModel::createDiscovered(NetDeviceType type,
                                                                 const Qor_HostAddress& address,
                                                                 const Qor_HostAddress& mask,
                                                                 Qor_OrbNetBus* bus,
                                                                 const DeviceInfo4& record) {
    auto* device = new (std::nothrow)
        TestOrbNetFlashFirmwareModel(type, address, mask, record.directPort, bus);
    if (device) device->pUpdateDeviceInfo(record);
    return device;
}

TestOrbNetFlashFirmwareModel::TestOrbNetFlashFirmwareModel(NetDeviceType type,
                                                           const Qor_HostAddress& address,
                                                           const Qor_HostAddress& mask,
                                                           uint16_t port, Qor_OrbNetBus* bus)
    : Qor_Object("TestOrbNetFlashFirmwareModel"),
      Qor_OrbEthernetInterface(this),
      TestOrbNetModel(type, address, mask, port, bus),
      Qor_OrbNetFlashFirmware(this),
      _show(this) {}

TestOrbNetFlashFirmwareModel::~TestOrbNetFlashFirmwareModel() = default;

TestOrbNetFlashFirmwareModel::Registration::Registration(NetDeviceType type) : _type(type) {
    Qor_OrbNetBus::registerModel(type, &TestOrbNetFlashFirmwareModel::createDiscovered, nullptr);
}

TestOrbNetFlashFirmwareModel::Registration::~Registration() {
    Qor_OrbNetBus::registerModel(_type, &TestOrbNetModel::createDiscovered,
                                 &TestOrbNetModel::createManual);
}

bool TestOrbNetFlashFirmwareModel::ShowMemory::writeShow(const std::vector<unsigned char>& image) {
    return writeBinaryShow(image);
}

bool TestOrbNetFlashFirmwareModel::ShowMemory::readShow(std::vector<unsigned char>& image) {
    image.assign(Qor_OrbNetCsaDevice::getHwMemorySize(), 0);
    return readBinaryShow(0, image.data(), image.size());
}

void TestOrbNetFlashFirmwareModel::pUpdateDeviceInfo(const DeviceInfo4& record) {
    TestOrbNetModel::pUpdateDeviceInfo(record);
    _show.csa_pUpdateDeviceInfo(record);
}

const uint8_t* TestOrbNetFlashFirmwareModel::getFirmware(Qor_FirmwareChannel) const {
    return dataOrNull(firmwareImage);
}

const uint8_t* TestOrbNetFlashFirmwareModel::getFirmwareKey(Qor_FirmwareChannel) const {
    return dataOrNull(firmwareKey);
}

uint32_t TestOrbNetFlashFirmwareModel::getFirmwareKeySize(Qor_FirmwareChannel) const {
    return static_cast<uint32_t>(firmwareKey.size());
}

uint32_t TestOrbNetFlashFirmwareModel::getFirmwareSize(Qor_FirmwareChannel) const {
    return static_cast<uint32_t>(firmwareImage.size());
}

uint32_t TestOrbNetFlashFirmwareModel::getLibraryBootloaderSize() const {
    return static_cast<uint32_t>(bootloaderImage.size());
}

const uint8_t* TestOrbNetFlashFirmwareModel::getLibraryBootloaderData() const {
    return dataOrNull(bootloaderImage);
}

const uint8_t* TestOrbNetFlashFirmwareModel::getLibraryBootloaderKey() const {
    return dataOrNull(bootloaderKey);
}

bool TestOrbNetFlashFirmwareModel::isInterfaceSupported(Qor_InterfaceType type) const {
    if (type == Qor_InterfaceType_FirmwareManagement ||
        type == Qor_InterfaceType_DmxComputedStandAlone)
        return true;
    return TestOrbNetModel::isInterfaceSupported(type);
}

Qor_Interface* TestOrbNetFlashFirmwareModel::getInterface(Qor_InterfaceType type) {
    if (type == Qor_InterfaceType_DmxComputedStandAlone) return &_show;
    return TestOrbNetModel::getInterface(type);
}
