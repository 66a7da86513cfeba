#include "support/Usb/TestHsUsbModel.h"

#include "Runtime/Qor_MutexLocker.h"
#include "support/Usb/TestUsbModel.h"

TestHsUsbModel::TestHsUsbModel(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_Object("TestHsUsbModel"), Qor_OrbHsUsbZuvDevice(std::move(transfer), bus, &cipher) {}

TestHsUsbModel::~TestHsUsbModel() = default;

bool TestHsUsbModel::isConfigUpToDate(bool reload) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (_configUpToDate && !reload) return true;
    if (!Qor_Device::isCommunicationOpen()) return false;
    if (!readRawConfig(reinterpret_cast<uint8_t*>(&record), sizeof(record))) return false;
    return initMemberFromConfiguration(record);
}

Qor_DmxUniverse* TestHsUsbModel::buildDmxUniverse(uint32_t index) {
    Qor_DmxUniverse::DongleInfo info;
    info.maxChannels = 512;
    info.inputSupported = true;
    info.outputSupported = true;
    return new TestHsUniverse(index, this, info);
}

std::shared_ptr<ScriptedUsbTransfert> scriptedHsDevice(uint32_t serial) {
    auto transfer = TestUsbModel::scripted(serial, "9-1");
    transfer->script(0x26, {ScriptedUsbTransfert::Reply{{0}}});
    return transfer;
}
