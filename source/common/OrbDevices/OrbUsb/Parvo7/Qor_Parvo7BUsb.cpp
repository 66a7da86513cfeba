#include "OrbDevices/OrbUsb/Parvo7/Qor_Parvo7BUsb.h"

#include <cstring>
#include <new>

#include "ObjectModel/Qor_INTERFACE.h"
#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/Parvo7/Qor_Parvo7StaticTest.h"
#include "OrbDevices/Qor_OrbDeviceTemplates.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {

constexpr uint8_t RequestConfiguration = 0x02;
const Qor_DmxUniverse::DongleInfo kUniverseInfo = {512, true, true, false};

[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Parvo7BUsb::Pid, &Qor_Parvo7BUsb::create);
    return true;
}();

Qor_DmxTuning* makeTuning(Qor_OrbUsbDevice* device, uint32_t index, uint16_t bufferSize) {
    return new (std::nothrow)
        Qor_DmxTuningPendle(device, index, bufferSize, Qor_Parvo7BUsb::TuningTicksPerMicrosecond);
}

}  // namespace

Qor_Parvo7BUsb::Qor_Parvo7BUsb(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_Object("Qor_Parvo7BUsb"),
      Qor_SsaSpecificationTemplate<Qor_Parvo7B>(this),
      Qor_OrbUsbDevice(transfer, bus),
      Qor_OrbRtc(this),
      Qor_SsaForFileManagerDevices(this),
      Qor_UsbEthernetInterface(this),
      Qor_FirmwareChannelModel(std::move(transfer), bus) {
    setConfigDirty();
}

Qor_Parvo7BUsb::~Qor_Parvo7BUsb() { deleteDmxUniverses(); }

Qor_Device* Qor_Parvo7BUsb::create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus) {
    return new (std::nothrow) Qor_Parvo7BUsb(std::move(transfer), bus);
}

const auto& Qor_Parvo7BUsb::interfaceRows() {
    static constexpr Table::Row rows[] = {
        Table::as<Qor_EthernetInterface>(Qor_InterfaceType_Ethernet),
        Table::nsa(),
    };
    return rows;
}

QOR_INTERFACE_LOOKUP(Qor_Parvo7BUsb, Qor_Parvo7UsbModel, getSupported);

bool Qor_Parvo7BUsb::initialize(bool full) {
    if (!isConfigUpToDate(full)) return false;
    if (!Qor_OrbUsbDevice::initialize(full)) return false;
    if (!full) return true;
    return pEnterDmxModeKeyed();
}

bool Qor_Parvo7BUsb::isConfigUpToDate(bool) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (_configUpToDate) return true;
    if (!Qor_Device::isCommunicationOpen()) return false;
    Configuration record{};
    // A short record would leave fields the device never sent.
    if (!readWholeVendorRequest(RequestConfiguration, 0, 0, reinterpret_cast<uint8_t*>(&record),
                                sizeof record, RequestTimeoutMs, "Short configuration record")) {
        return false;
    }
    return initMemberFromConfiguration(record);
}

bool Qor_Parvo7BUsb::initMemberFromConfiguration(const Configuration& record) {
    _configuration = record;
    _configurationWord = record.head.configurationWord;
    setDeviceMemorySize(record.head.transportValue);
    return Qor_OrbDevice::initMemberFromConfiguration(record);
}

bool Qor_Parvo7BUsb::writeRawConfig(const uint8_t* data, uint32_t length) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (!Qor_Device::isCommunicationOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    if (length > RawConfigSize) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "Configuration longer than 256 bytes");
        return false;
    }
    uint8_t block[RawConfigSize] = {};
    if (length) std::memcpy(block, data, length);
    if (writeVendorRequest(RequestConfiguration, 0, 0, block, RawConfigSize, nullptr,
                           RequestTimeoutMs))
        return true;
    catchUsbError(Qor_Error_NotSet, false);
    return false;
}

Qor_DmxUniverse* Qor_Parvo7BUsb::buildDmxUniverse(uint32_t index) {
    return pBuildUniverse(index, "Qor_Parvo7BUsb::Qor_Parvo7BUsbDmxUnivers", &kUniverseInfo,
                          &makeTuning);
}

bool Qor_Parvo7BUsb::pRefusedForDescriptorFault(const char* operation) {
    QOR_ERROR_LINE(this, std::string("[Qor_Parvo7BUsb::") + operation +
                             "]Device has bug with SN usb descriptor cannot reloade Usb "
                             "transfert");
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

bool Qor_Parvo7BUsb::storeSettings(bool noRestart) {
    if (hasDescriptorSerialFault() && !noRestart)
        return pRefusedForDescriptorFault("storeSettings");
    return pStoreSettings(noRestart);
}

bool Qor_Parvo7BUsb::restoreDefaultSettings(bool noRestart) {
    if (hasDescriptorSerialFault()) return pRefusedForDescriptorFault("restoreDefaultSettings");
    return pRestoreDefaultSettings(noRestart);
}

bool Qor_Parvo7BUsb::pWriteDefaultRecord() {
    Configuration record = DefaultConfiguration;
    pStampIdentity(reinterpret_cast<uint8_t*>(&record));
    if (!writeRawConfig(reinterpret_cast<const uint8_t*>(&record), sizeof record)) return false;
    return initMemberFromConfiguration(record);
}

bool Qor_Parvo7BUsb::performStaticTest() {
    return Qor_parvo7StaticTest(StableFirmwareVersion, FirmwareVersionMin, __FILE__, __LINE__);
}

bool Qor_Parvo7BUsb::getNetworkStatus(NetworkStatus& status) {
    status = NetworkStatus_FeedbackNotSupported;
    return true;
}

bool Qor_Parvo7BUsb::checkNetworkConnection(uint64_t* replyTimeUs) {
    return pCheckWithDeviceClosed([this, replyTimeUs] { return pLookUpOnNetwork(replyTimeUs); });
}

bool Qor_Parvo7BUsb::pSetMode(Mode mode) {
    setConfigDirty();
    return Qor_OrbUsbDevice::pSetMode(mode);
}
