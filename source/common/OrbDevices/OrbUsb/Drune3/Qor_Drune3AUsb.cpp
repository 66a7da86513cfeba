#include "OrbDevices/OrbUsb/Drune3/Qor_Drune3AUsb.h"

#include <array>
#include <cstring>
#include <new>

#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/OrbUsb/Device/Qor_UsbSampledShowInterfaces.h"
#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbVrFileManagerInterface.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "OrbDevices/Qor_OrbFatFsFileManagerInterface.h"
#include "Ressources/Qor_Ressources.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {

[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Drune3AUsb::Pid, &Qor_Drune3AUsb::create);
    return true;
}();

const Qor_DmxUniverse::DongleInfo kUniverseInfo = {512, true, true, true};

}  // namespace

using Universe = Qor_Drune3AUsb::Qor_Drune3DmxUniverse;

Universe::Qor_Drune3DmxUniverse(uint32_t index, Qor_Drune3AUsb* device, const DongleInfo* info)
    : Qor_Object("Qor_Drune3AUsb::Qor_Drune3DmxUniverse"),
      Qor_OrbMarrowNxpDmxUniverse(index, device, info, Lpc17xxOutEnpoint[index % 3],
                                  Lpc17xxInEnpoint[index % 3], false),
      _drune(device) {
    _ioMode = IoMode_Output;
}

Universe::~Qor_Drune3DmxUniverse() = default;

bool Universe::encryptDmxBuffer(uint8_t* bytes, uint32_t length) {
    return _drune->encryptBuffer(bytes, length);
}

bool Universe::isIoModeSupported(Qor_IoMode mode) const {
    if (mode == IoMode_Input || mode == IoMode_EventInput) return false;
    if (mode == IoMode_Rdm && _drune->getDeviceFirmwareVersion() < Qor_Drune3AUsb::FirmwareRdm)
        return false;
    return Qor_OrbMarrowNxpDmxUniverse::isIoModeSupported(mode);
}

Qor_Drune3AUsb::Qor_Drune3AUsb(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_Object("Qor_Drune3AUsb"),
      Qor_SsaSpecificationTemplate<Qor_Drune3A>(this),
      Qor_OrbRtc(this),
      Qor_SsaForFileManagerDevices(this),
      Qor_FirmwareChannelModel(std::move(transfer), bus),
      Qor_UsbXsaFileManagedDevice<Qor_SsaForFileManagerDevices>(this),
      Qor_XsaDevice<Qor_DmxSampledStandAloneInterface>(this),
      Qor_UsbOrbDhRsaCryptography<1024u>(this),
      Qor_UsbOrbEccCryptography(this),
      Qor_UsbRtc(this),
      Qor_UsbEthernetInterface(this),
      Qor_OrbUsbVrInternetInterface(this),
      Qor_UsbIoPortDevice<4>(static_cast<Qor_OrbUsbDevice*>(this), true),
      Qor_OrbUsbCloud(this) {}

// The store talks to the device while it goes: it goes first.
Qor_Drune3AUsb::~Qor_Drune3AUsb() {
    setFileManagerInterface({});
    _files.reset();
    deleteDmxUniverses();
}

Qor_Device* Qor_Drune3AUsb::create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus) {
    return new (std::nothrow) Qor_Drune3AUsb(std::move(transfer), bus);
}

std::string Qor_Drune3AUsb::getSVG() const {
    static const std::string picture = [] {
        Qor_Ressources* store = Qor_Ressources::getInstance();
        return store ? store->readStringRessource("images.xrc", "DRUNE3.svg") : std::string();
    }();
    return picture;
}

bool Qor_Drune3AUsb::initialize(bool full) {
    if (!isConfigUpToDate(full)) return false;
    if (!Qor_OrbMarrowNxpDevice::initialize(full)) return false;
    if (!full) return true;
    if (!setDmxIoMode()) return false;
    // A missing key fails the open with the secret's error, before anything is agreed.
    if (pFirmware() < FirmwareEcc)
        return getRsaN() && Qor_OrbDhRsaCryptography<1024u>::initCryptography();
    return getEccQf() && Qor_OrbEccStreamCryptography::initCryptography();
}

void Qor_Drune3AUsb::pClose(Qor_DeviceState finalState, Qor_ErrorCode error) {
    pStopRdmOnClose(finalState);
    Qor_OrbMarrowNxpDevice::pClose(finalState, error);
}

const auto& Qor_Drune3AUsb::interfaceRows() {
    static constexpr auto rows = Table::join(
        Qor_UsbSampledShowInterfaces<Qor_Drune3AUsb>::Rows,
        std::to_array<Table::Row>({
            Table::as<Qor_EthernetInterface>(Qor_InterfaceType_Ethernet),
            Table::as<Qor_MultiDriveInterface>(Qor_InterfaceType_MultiDrive),
            Table::nsa(),
            {Qor_InterfaceType_Internet,
             [](Qor_Drune3AUsb& d) -> Qor_Interface* {
                 return static_cast<Qor_InternetInterface*>(static_cast<Qor_OrbUsbCloud*>(&d));
             },
             [](const Qor_Drune3AUsb& d) { return d.isOpen() && d.pFirmware() >= FirmwareFat; }},
            Table::fromBase(
                Qor_InterfaceType_IoDisk,
                [](const Qor_Drune3AUsb& d) { return d.isOpen() && d.pFirmware() >= FirmwareFat; }),
            {Qor_InterfaceType_OrbFatFsFileManager,
             [](Qor_Drune3AUsb& d) -> Qor_Interface* {
                 return d.pFirmware() >= FirmwareFat ? d.fileManagerDefaultInterface() : nullptr;
             },
             [](const Qor_Drune3AUsb& d) { return d.isOpen() && d.pFirmware() >= FirmwareFat; }},
        }));
    return rows;
}

QOR_INTERFACE_LOOKUP(Qor_Drune3AUsb, Qor_OrbMarrowNxpDevice, get);

bool Qor_Drune3AUsb::pSetMode(Mode mode) {
    if (mode == getMode()) return true;
    // Older firmware leaves live DMX for its show only through a restart.
    if (getMode() == Mode_DmxInOut && mode == Mode_StandAlone && pFirmware() < FirmwareFat &&
        !pRestart(false, true))
        return false;
    return Qor_OrbMarrowNxpDevice::pSetMode(mode);
}

bool Qor_Drune3AUsb::enterBootloaderMode(bool emitHotPlug, uint8_t index) {
    {
        Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
        if (!setMode(Mode_DmxInOut)) return false;
    }
    return Qor_OrbMarrowNxpDevice::enterBootloaderMode(emitHotPlug, index);
}

uint32_t Qor_Drune3AUsb::getUsbRecordSize() const {
    if (pFirmware() >= FirmwareFat) return ConfigurationSize;
    if (pFirmware() >= FirmwareEcc) return 204;
    return pFirmware() >= FirmwarePanel ? 140 : 132;
}

bool Qor_Drune3AUsb::isConfigUpToDate(bool) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (_configUpToDate) return true;
    if (!Qor_Device::isCommunicationOpen()) return false;
    GeneralConf record{};
    if (!readRawConfig(reinterpret_cast<uint8_t*>(&record), getUsbRecordSize())) return false;
    return initMemberFromConfiguration(record);
}

bool Qor_Drune3AUsb::initMemberFromConfiguration(const GeneralConf& record) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    _configuration = record;
    setDeviceMemorySize(record.showMemorySize);
    return Qor_OrbDevice::initMemberFromConfiguration<GeneralConf>(record);
}

Qor_DmxUniverse* Qor_Drune3AUsb::buildDmxUniverse(uint32_t index) {
    return pBuildDmxUniverse(index, {.count = UniverseCount}, [&] {
        return new (std::nothrow) Qor_Drune3DmxUniverse(index, this, &kUniverseInfo);
    });
}

Qor_DmxUniverse* Qor_Drune3AUsb::getDmxUniverse(uint32_t index) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    return Qor_OrbMarrowNxpDevice::getDmxUniverse(index);
}

bool Qor_Drune3AUsb::encryptBuffer(uint8_t* bytes, uint32_t length) {
    if (pFirmware() < FirmwareEcc)
        return Qor_OrbDhRsaCryptography<1024u>::encryptBuffer(bytes, length);
    return Qor_OrbEccStreamCryptography::encryptBuffer(bytes, length);
}

std::vector<Qor_FileManagerInterface*> Qor_Drune3AUsb::pFileManagerInterfaceFactory() {
    // The previous open's store is no longer listed (the close cleared the list).
    if (pFirmware() >= FirmwareFat)
        _files.reset(new (std::nothrow) Qor_OrbFatFsFileManagerInterface(
            static_cast<Qor_OrbUsbDevice*>(this), false));
    else
        _files.reset(new (std::nothrow) Qor_OrbUsbVrFileManagerInterface(
            true, static_cast<Qor_OrbUsbDevice*>(this)));
    if (!_files) return {};
    return {_files.get()};
}

bool Qor_Drune3AUsb::performStaticTest() {
    const Qor_OrbDevice::DMXConf* dmx = DefaultConfiguration.dmx;
    return reportStaticChecks(
        {{"DefaultConfiguration.dmxConf[0].MBB == 100", dmx[0].mbb == 100},
         {"DefaultConfiguration.dmxConf[0].Break == 18", dmx[0].breakTime == 18},
         {"DefaultConfiguration.dmxConf[0].MAB == 2", dmx[0].mab == 2},
         {"DefaultConfiguration.dmxConf[0].MBS == 1", dmx[0].mbs == 1},
         {"DefaultConfiguration.dmxConf[1].MBB == 100", dmx[1].mbb == 100},
         {"DefaultConfiguration.dmxConf[1].Break == 18", dmx[1].breakTime == 18},
         {"DefaultConfiguration.dmxConf[1].MAB == 2", dmx[1].mab == 2},
         {"DefaultConfiguration.dmxConf[1].MBS == 1", dmx[1].mbs == 1},
         {"TestingFirmwareVersion >= StableFirmwareVersion",
          Firmware::version(Qor_FirmwareChannel_Testing) >= StableFirmwareVersion},
         {"StableFirmwareVersion >= FirmwareVersionMin",
          StableFirmwareVersion >= FirmwareVersionMin}});
}

bool Qor_Drune3AUsb::pNotCarried() {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}
