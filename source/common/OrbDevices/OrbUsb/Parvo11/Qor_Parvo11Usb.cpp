#include "OrbDevices/OrbUsb/Parvo11/Qor_Parvo11Usb.h"

#include <cstring>
#include <new>

#include "Interfaces/Qor_IoPortInterface.h"
#include "OrbDevices/OrbUsb/Services/Qor_DmxTuning2StopBitsUart.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "OrbDevices/Qor_OrbFatFsFileManagerInterface.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {
constexpr uint8_t RequestEraseShow = 0x05;
constexpr uint8_t RequestFormat = 0x17;
constexpr uint8_t RequestCurrentIp = 0x53;
constexpr uint32_t CurrentIpSize = 22;
constexpr uint32_t HighestKnownError = 197;
constexpr uint32_t ShortRecordTail =
    Qor_Parvo11::ConfigurationSize - Qor_Parvo11::OriginConfigurationSize;

Qor_HostAddress addressAt(const uint8_t* bytes) {
    return Qor_HostAddress(bytes[0], bytes[1], bytes[2], bytes[3]);
}
}  // namespace

using Universe = Qor_Parvo11Usb::Qor_Parvo11DmxUniverse;

Universe::Qor_Parvo11DmxUniverse(uint32_t index, Qor_Parvo11Usb* device, const DongleInfo& info)
    : Qor_Object("Qor_Parvo11Usb::Qor_Parvo11DmxUniverse"),
      Qor_OrbHighSpeedDmxUniverse(index, device, info, Qor_Parvo11Usb::BulkOutEndPoint,
                                  Qor_Parvo11Usb::BulkInEndPoint, false),
      _parvo(device) {}

Universe::~Qor_Parvo11DmxUniverse() = default;

Qor_DmxTuning* Universe::getTuning() {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*_parvo));
    if (!_tuning)
        _tuning.reset(new (std::nothrow) Qor_DmxTuning2StopBitsUart(
            _parvo, getUniverseNumber(), false, static_cast<uint16_t>(getHwDmxBufferSize())));
    return _tuning.get();
}

Qor_Parvo11Usb::Qor_Parvo11Usb(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_OrbHsUsbZuvDevice(std::move(transfer), bus,
                            static_cast<Qor_OrbUsbEccAesCryptography*>(this)),
      Qor_NsaForFileManagerDevices(this),
      Qor_OrbUsbEccAesCryptography(this, Aes128),
      Qor_MultiDriveInterface(this),
      Qor_OrbUsbCloud(this),
      _ethernet(this),
      _internet(this) {}

// The card's store talks to the device while it goes: it goes first.
Qor_Parvo11Usb::~Qor_Parvo11Usb() {
    setFileManagerInterface({});
    _card.reset();
}

const auto& Qor_Parvo11Usb::interfaceRows() {
    static constexpr Table::Row rows[] = {
        Table::as<Qor_EthernetInterface>(Qor_InterfaceType_Ethernet),
        Table::as<Qor_DmxIoInterface>(Qor_InterfaceType_DmxIo),
        {Qor_InterfaceType_IoPort, [](Qor_Parvo11Usb& d) -> Qor_Interface* { return d.pIoPort(); }},
        Table::as<Qor_NsaInterface>(Qor_InterfaceType_DmxComputedStandAlone),
        Table::as<Qor_NsaInterface>(Qor_InterfaceType_Nsa),
        Table::as<Qor_RtcInterface>(Qor_InterfaceType_Rtc),
        Table::fileManager(),
        Table::fileManager(Qor_InterfaceType_OrbFatFsFileManager),
        Table::as<Qor_InternetInterface>(Qor_InterfaceType_Internet),
        Table::as<Qor_MultiDriveInterface>(Qor_InterfaceType_MultiDrive),
        Table::fromBase(Qor_InterfaceType_RemoteControl, &Table::never),
    };
    return rows;
}

QOR_INTERFACE_LOOKUP(Qor_Parvo11Usb, Qor_OrbHsUsbZuvDevice, get);

bool Qor_Parvo11Usb::isConfigUpToDate(bool) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (_configUpToDate) return true;
    if (!Qor_Device::isCommunicationOpen()) return false;
    Qor_Parvo11::Configuration_100 record{};
    const uint32_t size =
        getDeviceFirmwareVersion() < RecordFirmware ? OriginConfigurationSize : ConfigurationSize;
    static_assert(ShortRecordTail == 10, "the original record lacks ten bytes");
    if (!readRawConfig(reinterpret_cast<uint8_t*>(&record), size)) return false;
    return initMemberFromConfiguration(record);
}

bool Qor_Parvo11Usb::initMemberFromConfiguration(const Qor_Parvo11::Configuration_100& record) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    _configuration = record;
    uint32_t memory = 0;
    std::memcpy(&memory, reinterpret_cast<const uint8_t*>(&record) + 168, sizeof memory);
    setDeviceMemorySize(memory);
    return Qor_OrbDevice::initMemberFromConfiguration<Qor_Parvo11::Configuration_100>(record);
}

bool Qor_Parvo11Usb::initialize(bool full) {
    if (!isConfigUpToDate(full)) return false;
    if (!Qor_OrbHsUsbZuvDevice::initialize(full)) return false;
    if (!full) return true;
    // Without the agreed key the device could not read a frame: the open fails.
    if (setDmxIoMode() && initCryptography()) return true;
    deInitialize();
    return false;
}

void Qor_Parvo11Usb::pClose(Qor_DeviceState finalState, Qor_ErrorCode error) {
    pStopRdmOnClose(finalState);
    Qor_OrbHsUsbZuvDevice::pClose(finalState, error);
}

std::vector<Qor_FileManagerInterface*> Qor_Parvo11Usb::pFileManagerInterfaceFactory() {
    // The previous open's store is no longer listed (the close cleared the list).
    _card.reset(new (std::nothrow) Qor_OrbFatFsFileManagerInterface(this, 0, false));
    if (!_card) return {};
    return {_card.get()};
}

Qor_DmxUniverse* Qor_Parvo11Usb::buildDmxUniverse(uint32_t index) {
    return pBuildDmxUniverse(
        index, {.count = getUniversesCount(), .record = RecordCheck::None}, [&] {
            auto* universe = new (std::nothrow)
                Qor_Parvo11DmxUniverse(index, this, Qor_Parvo11::getUniverseInfo(index));
            if (universe) universe->startAsOutput();
            return universe;
        });
}

bool Qor_Parvo11Usb::isModuleVersionSupported(uint8_t module) const {
    return getDeviceFirmwareVersion() >= ModuleVersionFirmware && module <= 4;
}

Qor_WString Qor_Parvo11Usb::getDriveName(uint64_t) const { return Qor_WString(L"SdCard"); }

namespace {
struct BootloaderData {
    Qor_Mutex lock{Qor_Mutex::Plain};
    std::vector<uint8_t> image;
    std::vector<uint8_t> key;
};
BootloaderData& bootloaderData() {
    static BootloaderData data;
    return data;
}
}  // namespace

bool Qor_Parvo11Usb::provideBootloader(std::vector<uint8_t> image, std::vector<uint8_t> key) {
    if (image.size() != BootloaderImageSize || key.size() < BootloaderKeySize) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, std::string());
        return false;
    }
    BootloaderData& data = bootloaderData();
    Qor_MutexLocker locker(data.lock);
    data.image = std::move(image);
    data.key = std::move(key);
    return true;
}

// Once provided the data stays for the process, so the pointers handed out stay valid.
uint32_t Qor_Parvo11Usb::getLibraryBootloaderSize() const {
    BootloaderData& data = bootloaderData();
    Qor_MutexLocker locker(data.lock);
    return static_cast<uint32_t>(data.image.size());
}

const uint8_t* Qor_Parvo11Usb::getLibraryBootloaderData() const {
    BootloaderData& data = bootloaderData();
    Qor_MutexLocker locker(data.lock);
    return data.image.empty() ? nullptr : data.image.data();
}

const uint8_t* Qor_Parvo11Usb::getLibraryBootloaderKey() const {
    BootloaderData& data = bootloaderData();
    Qor_MutexLocker locker(data.lock);
    return data.key.empty() ? nullptr : data.key.data();
}

bool Qor_Parvo11Usb::updateBootloader() {
    if (getDeviceFirmwareVersion() < OldKeysFirmwareVersion &&
        !updateFirmware(Qor_FirmwareChannel_OldKeys) &&
        Qor_Object::getLastError() != Qor_Error_Qor_FirmwareTooOld)
        return false;
    return Qor_OrbHsUsbZuvDevice::updateBootloader();
}

bool Qor_Parvo11Usb::getCurrentIpConf(uint32_t adapter, bool& enabled, bool& dhcp,
                                      Qor_HostAddress& address, Qor_HostAddress& mask,
                                      Qor_HostAddress& gateway, std::vector<uint8_t>& mac,
                                      std::list<Qor_HostAddress>& dns) {
    if (adapter >= getNetworkAdaptersCount()) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return false;
    }
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (!checkAll(false, false)) return false;
    uint8_t reply[CurrentIpSize] = {};
    if (!readWholeVendorRequest(RequestCurrentIp, 0, 0, reply, sizeof reply, RequestTimeoutMs,
                                "Short IP configuration")) {
        return false;
    }
    enabled = _configuration.ethernetEnabled != 0;
    dhcp = _configuration.dhcp != 0;
    address = addressAt(reply);
    mask = addressAt(reply + 4);
    gateway = addressAt(reply + 8);
    dns.push_back(addressAt(reply + 18));
    _currentAddress = address;
    _currentMask = mask;
    if (!_ethernet.getMac(mac)) {
        catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    return true;
}

bool Qor_Parvo11Usb::getNetworkStatus(NetworkStatus& status) {
    status = NetworkStatus_FeedbackNotSupported;
    return true;
}

void Qor_Parvo11Usb::pRefreshCurrentIpConf() {
    bool enabled = false, dhcp = false;
    Qor_HostAddress address, mask, gateway;
    std::vector<uint8_t> mac;
    std::list<Qor_HostAddress> dns;
    getCurrentIpConf(0, enabled, dhcp, address, mask, gateway, mac, dns);
}

Qor_HostAddress Qor_Parvo11Usb::getLocalNetworkAddress() {
    pRefreshCurrentIpConf();
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    return _currentAddress;
}

Qor_HostAddress Qor_Parvo11Usb::getNetworkMask() {
    pRefreshCurrentIpConf();
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    return _currentMask;
}

bool Qor_Parvo11Usb::pSwitchMode(Mode mode) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    return pSetMode(mode);
}

bool Qor_Parvo11Usb::enterStandAloneMode() {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (isInterfaceSupported(Qor_InterfaceType_DmxIo)) {
        backUpDmxIoMode();
        setDmxIoModeUnknow();
    }
    return pSwitchMode(Mode_StandAlone);
}

bool Qor_Parvo11Usb::leaveStandAloneMode() {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    const bool ok = pSwitchMode(Mode_DmxInOut);
    if (ok && isInterfaceSupported(Qor_InterfaceType_DmxIo)) restoreDmxIoMode();
    return ok;
}

bool Qor_Parvo11Usb::eraseShow() {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (!checkAll(false, false)) return false;
    Qor_FileManagerInterface* files = fileManagerDefaultInterface();
    if (files && files->isBasedOnFatFs()) eraseShowFatFs();
    const uint8_t zero = 0;
    if (!writeVendorRequest(RequestEraseShow, 0, 0, &zero, 1, nullptr, EraseTimeoutMs)) {
        catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    return true;
}

bool Qor_Parvo11Usb::formatMemory_OldWay() {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (!checkAll(false, false)) return false;
    const uint8_t zero = 0;
    if (!writeVendorRequest(RequestFormat, 0, 0, &zero, 1, nullptr, FormatTimeoutMs)) {
        catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    return true;
}

bool Qor_Parvo11Usb::formatMemory_withStatus() {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (!checkAll(false, false)) return false;
    uint8_t bytes[4] = {};
    uint32_t count = 0;
    if (!readVendorRequest(RequestFormat, 0, 0, bytes, sizeof bytes, &count, FormatTimeoutMs)) {
        catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    // The bytes the device did not send would read as its success code 0.
    if (count < sizeof bytes) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalUsbError, "Short format result");
        return false;
    }
    uint32_t code = 0;
    std::memcpy(&code, bytes, sizeof code);
    if (code == 0) return true;
    QOR_SET_ERROR(
        code > HighestKnownError ? Qor_Error_UnknownError : static_cast<Qor_ErrorCode>(code),
        std::string());
    return false;
}
