#include "OrbDevices/OrbUsb/Drune1/Qor_Drune1AUsb.h"

#include <new>

#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {

[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Drune1AUsb::Pid, &Qor_Drune1AUsb::create);
    return true;
}();

}  // namespace

Qor_Drune1AUsb::Qor_Drune1AUsb(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_Object("Qor_Drune1AUsb"),
      Qor_SsaSpecificationTemplate<Qor_Drune1A>(this),
      Qor_OrbUsbDevice(transfer, bus),
      Qor_OrbRtc(this),
      Qor_SsaForFileManagerDevices(this),
      Qor_FirmwareChannelModel(std::move(transfer), bus) {
    setConfigDirty();
}

Qor_Drune1AUsb::~Qor_Drune1AUsb() { deleteDmxUniverses(); }

Qor_Device* Qor_Drune1AUsb::create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus) {
    return new (std::nothrow) Qor_Drune1AUsb(std::move(transfer), bus);
}

bool Qor_Drune1AUsb::writeRawConfig(const uint8_t* data, uint32_t length) {
    std::vector<uint8_t> record(data, data + length);
    pPutKeptWord(record, getDeviceMemorySize());
    return writeRawConfigOldUsb(record.data(), length);
}

bool Qor_Drune1AUsb::initMemberFromConfiguration(const Configuration& record) {
    setDeviceMemorySize(record.transportValue);
    const bool result = Qor_Drune1A::initMemberFromConfiguration(record);
    catchProductionBug();
    return result;
}

bool Qor_Drune1AUsb::performStaticTest() {
    return firmwareStaticTest(StableFirmwareVersion, FirmwareVersionMin, __FILE__, __LINE__);
}
