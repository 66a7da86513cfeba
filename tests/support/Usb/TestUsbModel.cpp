#include "support/Usb/TestUsbModel.h"

#include <cstdio>
#include <cstring>

#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "Runtime/Qor_MutexLocker.h"

TestUsbModel::TestUsbModel(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_Object("TestUsbModel"), Qor_OrbUsbDevice(std::move(transfer), bus) {}

TestUsbModel::~TestUsbModel() = default;

namespace {
Qor_Device* createTestModel(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus) {
    return new (std::nothrow) TestUsbModel(std::move(transfer), bus);
}
}  // namespace

void TestUsbModel::registerInFactory() {
    Qor_OrbUsbDeviceFactory::registerModel(Pid, &createTestModel);
}

void TestUsbModel::unregisterFromFactory() { Qor_OrbUsbDeviceFactory::unregisterModel(Pid); }

std::vector<uint8_t> TestUsbModel::recordBytes(uint32_t serial) {
    TestOrbRecord stored{};
    stored.header.serialNumber = serial;
    stored.header.productCode = Product;
    std::memcpy(stored.header.name, "UsbDev", 7);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&stored);
    return std::vector<uint8_t>(bytes, bytes + sizeof stored);
}

ScriptedUsbTransfert::Identity TestUsbModel::identityOf(uint32_t serial, std::string path,
                                                        std::string descriptorSerial, uint16_t bcd,
                                                        unsigned pid) {
    ScriptedUsbTransfert::Identity identity;
    identity.pid = pid;
    identity.bcd = bcd;
    identity.path = std::move(path);
    identity.product = "Scripted product";
    if (descriptorSerial.empty()) {
        char text[16];
        std::snprintf(text, sizeof text, "0000%08X", serial);
        descriptorSerial = text;
    }
    identity.serial = std::move(descriptorSerial);
    return identity;
}

void TestUsbModel::scriptAnswers(ScriptedUsbTransfert& transfer, uint32_t serial) {
    const uint32_t accepted = 1;
    const auto* acceptedBytes = reinterpret_cast<const uint8_t*>(&accepted);
    transfer.script(0x02, {ScriptedUsbTransfert::Reply{recordBytes(serial)}});
    transfer.script(
        0x31,
        {ScriptedUsbTransfert::Reply{std::vector<uint8_t>(acceptedBytes, acceptedBytes + 4)}});
}

std::shared_ptr<ScriptedUsbTransfert> TestUsbModel::scripted(uint32_t serial, std::string path,
                                                             std::string descriptorSerial,
                                                             uint16_t bcd, unsigned pid) {
    auto transfer = std::make_shared<ScriptedUsbTransfert>(
        identityOf(serial, std::move(path), std::move(descriptorSerial), bcd, pid));
    scriptAnswers(*transfer, serial);
    return transfer;
}

bool TestUsbModel::isConfigUpToDate(bool reload) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (_configUpToDate && !reload) return true;
    if (!Qor_Device::isCommunicationOpen()) return false;
    if (!readRawConfig(reinterpret_cast<uint8_t*>(&record), sizeof(record))) return false;
    return initMemberFromConfiguration(record);
}

Qor_DmxUniverse* TestUsbModel::buildDmxUniverse(uint32_t index) {
    Qor_DmxUniverse::DongleInfo info{};
    return new TestOrbUniverse(info, this, index);
}
