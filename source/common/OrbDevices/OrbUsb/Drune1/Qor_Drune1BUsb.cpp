#include "OrbDevices/OrbUsb/Drune1/Qor_Drune1BUsb.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_StaticTest.h"
#include "Runtime/Qor_Thread.h"

namespace {

[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Drune1BUsb::Pid, &Qor_Drune1BUsb::create);
    return true;
}();

}  // namespace

Qor_Drune1BUsb::Drune1BUsbDmxTuning::Drune1BUsbDmxTuning(Qor_OrbUsbDevice* device,
                                                         uint32_t universe, uint16_t bufferSize)
    : Qor_Object("Qor_Drune1BUsb::Drune1BUsbDmxTuning"),
      Qor_DmxTuningPendle(device, universe, bufferSize, TicksPerMicrosecond) {}

bool Qor_Drune1BUsb::Drune1BUsbDmxTuning::setMBB(uint16_t) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

bool Qor_Drune1BUsb::Drune1BUsbDmxTuning::getMBB(uint16_t& index) {
    index = FixedMbb;
    return true;
}

bool Qor_Drune1BUsb::Drune1BUsbDmxTuning::loadPreset(uint32_t preset) {
    if (preset >= getPresetsCount()) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return false;
    }
    uint16_t mbb = 0, brk = 0, mab = 0, mbs = 0;
    getValuesIndexesOfPreset(preset, mbb, brk, mab, mbs);
    return setBreak(brk) && setMAB(mab) && setMBS(mbs);
}

Qor_Drune1BUsb::Drune1BUsbDmxUnivers::Drune1BUsbDmxUnivers(int index, Qor_Drune1Usb* device,
                                                           const DongleInfo* info)
    : Qor_Object("Qor_Drune1BUsb::Qor_Drune1BUsbDmxUnivers"),
      Qor_Drune1DmxUniverse(index, device, info) {}

Qor_Drune1BUsb::Drune1BUsbDmxUnivers::~Drune1BUsbDmxUnivers() = default;

Qor_DmxTuning* Qor_Drune1BUsb::Drune1BUsbDmxUnivers::getTuning() {
    Qor_OrbPendleNxpDevice* device = getPendleDevice();
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*device));
    if (!_tuning)
        _tuning.reset(new (std::nothrow) Drune1BUsbDmxTuning(
            device, getUniverseNumber(), static_cast<uint16_t>(getHwDmxBufferSize())));
    return _tuning.get();
}

Qor_Drune1BUsb::Qor_Drune1BUsb(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_Object("Qor_Drune1BUsb"),
      Qor_SsaSpecificationTemplate<Qor_Drune1B>(this),
      Qor_OrbUsbDevice(transfer, bus),
      Qor_OrbRtc(this),
      Qor_SsaForFileManagerDevices(this),
      Qor_FirmwareChannelModel(std::move(transfer), bus) {
    setConfigDirty();
}

Qor_Drune1BUsb::~Qor_Drune1BUsb() { deleteDmxUniverses(); }

Qor_Device* Qor_Drune1BUsb::create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus) {
    return new (std::nothrow) Qor_Drune1BUsb(std::move(transfer), bus);
}

const auto& Qor_Drune1BUsb::interfaceRows() {
    static constexpr Table::Row rows[] = {
        Table::nsa(),
    };
    return rows;
}

QOR_INTERFACE_LOOKUP(Qor_Drune1BUsb, Qor_Drune1Usb, get);

bool Qor_Drune1BUsb::writeRawConfig(const uint8_t* data, uint32_t length) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (length > ConfigurationBlock) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "Configuration longer than 256 bytes");
        return false;
    }
    if (!checkAll(false, false)) return false;
    std::vector<uint8_t> block(ConfigurationBlock, 0);
    if (length) std::memcpy(block.data(), data, length);
    if (length >= ValueWordOffset + 4) {
        block.resize(length);
        pPutKeptWord(block, getDeviceMemorySize());
        block.resize(ConfigurationBlock, 0);
    }
    return writeVendorRequest(RequestConfiguration, 0, 0, block.data(), ConfigurationBlock, nullptr,
                              ConfigurationTimeOutMs);
}

bool Qor_Drune1BUsb::initMemberFromConfiguration(const Configuration& record) {
    setDeviceMemorySize(record.transportValue);
    const bool result = Qor_Drune1B::initMemberFromConfiguration(record);
    catchProductionBug();
    return result;
}

bool Qor_Drune1BUsb::storeSettings(bool withoutRestart) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (hasDescriptorSerialFault()) {
        QOR_ERROR_LINE(this,
                       "[Qor_Drune1BUsb::storeSettings]Device has bug with SN usb descriptor "
                       "cannot reloade Usb transfert");
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    return Qor_Drune1B::storeSettings(withoutRestart);
}

bool Qor_Drune1BUsb::pSetMode(Mode mode) {
    setConfigDirty();
    return Qor_OrbUsbDevice::pSetMode(mode);
}

bool Qor_Drune1BUsb::checkNetworkConnection(uint64_t* replyTimeUs) {
    return pCheckWithDeviceClosed([this, replyTimeUs] {
        Qor_Thread::msleep(NetworkCheckDelayMs);
        return pLookUpOnNetwork(replyTimeUs);
    });
}

bool Qor_Drune1BUsb::getNetworkStatus(NetworkStatus& status) {
    status = NetworkStatus_FeedbackNotSupported;
    return true;
}

bool Qor_Drune1BUsb::performStaticTest() {
    // The lines' timing sits where the device keeps it.
    QOR_BUILD_TEST(offsetof(Configuration, dmxConf[0]) == 92);
    QOR_BUILD_TEST(offsetof(Configuration, dmxConf[1]) == 98);
    return firmwareStaticTest(StableFirmwareVersion, FirmwareVersionMin, __FILE__, __LINE__);
}
