#include "OrbDevices/OrbUsb/Parvo10/Qor_Parvo10AUsb.h"

#include <new>

#include "Cryptography/Qor_Secrets.h"
#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/OrbUsb/Services/Qor_DmxTuning2StopBitsUart.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "OrbDevices/Qor_OrbDeviceTemplates.h"
#include "Ressources/Qor_Ressources.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Thread.h"

namespace {

[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Parvo10AUsb::Pid, &Qor_Parvo10AUsb::create);
    return true;
}();

bool closesTheModule(Qor_DeviceState state) {
    return state == Qor_DeviceState_Closed || state == Qor_DeviceState_OpenNotInitialized ||
           state == Qor_DeviceState_Error || state == Qor_DeviceState_ErrorDisconnected ||
           state == Qor_DeviceState_Restarting;
}

}  // namespace

Qor_Parvo10AUsb::Qor_Parvo10AUsb(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_Object("Qor_Parvo10AUsb"),
      Qor_OrbRtc(this),
      Qor_XsaDevice<Qor_DmxComputedStandAloneInterface>(this),
      Qor_OrbInternetInterface(this),
      Qor_WifiEsp82xx(this, static_cast<Qor_AtInterface*>(this), this),
      UsbBase(std::move(transfer), bus),
      Qor_UsbCsaDevice(this),
      Qor_UsbIoPortDevice<3>(static_cast<Qor_OrbUsbDevice*>(this), true),
      Qor_UsbOrbEccCryptography(static_cast<Qor_OrbUsbDevice*>(this)),
      Qor_UsbRtc(this),
      Qor_OrbUsbAt(this),
      Qor_OrbUsbEsp82xx(this, static_cast<Qor_AtInterface*>(this), this),
      Qor_OrbUsbCloud(this) {}

Qor_Parvo10AUsb::~Qor_Parvo10AUsb() {
    // The channel's read must not end into a half-destroyed object.
    stopAt();
    if (getAtState() == FlashSlip) leaveFlashSlipMode();
    deleteDmxUniverses();
}

Qor_Device* Qor_Parvo10AUsb::create(std::shared_ptr<Qor_UsbTransfert> transfer,
                                    Qor_OrbUsbBus* bus) {
    return new (std::nothrow) Qor_Parvo10AUsb(std::move(transfer), bus);
}

std::string Qor_Parvo10AUsb::getSVG() const {
    static const std::string picture = [] {
        Qor_Ressources* store = Qor_Ressources::getInstance();
        return store ? store->readStringRessource("images.xrc", "B6.svg") : std::string();
    }();
    return picture;
}

const auto& Qor_Parvo10AUsb::interfaceRows() {
    static constexpr Table::Row rows[] = {
        Table::as<Qor_EthernetInterface>(Qor_InterfaceType_Ethernet,
                                         [](const Qor_Parvo10AUsb& d) {
                                             return d.isOpen() &&
                                                    const_cast<Qor_Parvo10AUsb&>(d).canRunAt();
                                         }),
        Table::rootOf<Qor_WifiInterface>(Qor_InterfaceType_Wifi,
                                         [](const Qor_Parvo10AUsb& d) {
                                             return d.isOpen() &&
                                                    const_cast<Qor_Parvo10AUsb&>(d).canRunAt();
                                         }),
        Table::fromBase(Qor_InterfaceType_DmxIo),
        Table::as<Qor_IoPortInterface>(Qor_InterfaceType_IoPort),
        Table::as<Qor_DmxComputedStandAloneInterface>(
            Qor_InterfaceType_DmxComputedStandAlone,
            [](const Qor_Parvo10AUsb& d) { return d.isOpen() && d.getMaxChannelCount() != 0; }),
        Table::nsa(
            Qor_InterfaceType_Nsa,
            [](const Qor_Parvo10AUsb& d) { return d.isOpen() && d.getMaxChannelCount() != 0; }),
        // Only the firmware is asked here, as the device answers it closed too.
        {Qor_InterfaceType_Rtc,
         [](Qor_Parvo10AUsb& d) -> Qor_Interface* {
             if (!d.pFirmwareAtLeast(WifiFirmware))
                 return d.Qor_OrbUsbZuvDevice::getInterface(Qor_InterfaceType_Rtc);
             return static_cast<Qor_RtcInterface*>(&d);
         },
         [](const Qor_Parvo10AUsb& d) { return d.pFirmwareAtLeast(WifiFirmware) && d.isOpen(); }},
        Table::as<Qor_InternetInterface>(Qor_InterfaceType_Internet,
                                         [](const Qor_Parvo10AUsb& d) {
                                             return d.isOpen() &&
                                                    d.pFirmwareAtLeast(InternetFirmware);
                                         }),
        Table::as<Qor_AtInterface>(Qor_InterfaceType_At,
                                   [](const Qor_Parvo10AUsb& d) {
                                       return d.isCommunicationOpen() &&
                                              const_cast<Qor_Parvo10AUsb&>(d).canRunAt();
                                   }),
    };
    return rows;
}

QOR_INTERFACE_LOOKUP(Qor_Parvo10AUsb, Qor_OrbUsbZuvDevice, get);

bool Qor_Parvo10AUsb::initialize(bool full) {
    if (!isConfigUpToDate(full)) return false;
    // The link starts before the USB base; a missing point fails the open with the
    // secret's error.
    if (full && (!getEccQf() || !initCryptography())) return false;
    if (!Qor_OrbUsbZuvDevice::initialize(full)) return false;
    if (full && !setDmxIoMode()) return false;
    // A module that does not come up leaves the device usable for DMX and its update.
    initWifi();
    return true;
}

void Qor_Parvo10AUsb::pClose(Qor_DeviceState finalState, Qor_ErrorCode error) {
    if (closesTheModule(finalState)) {
        deinitWifi();
        pStopRdm();
    }
    Qor_OrbUsbZuvDevice::pClose(finalState, error);
}

Qor_Device* Qor_Parvo10AUsb::enterBootloaderModeAndGetDevice(bool emitHotPlug) {
    deinitWifi();
    return Qor_OrbUsbZuvDevice::enterBootloaderModeAndGetDevice(emitHotPlug);
}

bool Qor_Parvo10AUsb::isConfigUpToDate(bool) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (_configUpToDate) return true;
    if (!Qor_Device::isCommunicationOpen()) return false;
    if (!getUsbTransfert()) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidUsbTransfer, std::string());
        return false;
    }
    Configuration record{};
    if (!readRawConfig(reinterpret_cast<uint8_t*>(&record), sizeof record)) return false;
    return initMembersFromConfiguration(record);
}

bool Qor_Parvo10AUsb::initMembersFromConfiguration(const Configuration& record) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    _configuration = record;
    return Qor_OrbDevice::initMemberFromConfiguration(record);
}

Qor_DmxUniverse* Qor_Parvo10AUsb::buildDmxUniverse(uint32_t index) {
    return pBuildDmxUniverse(index,
                             {.count = UniverseCount,
                              .pastCount = Qor_Error_OutOfBoundsParameter,
                              .record = RecordCheck::None},
                             [&] {
                                 return new (std::nothrow) Qor_Parvo10AUsbDmxUniverse(
                                     index, pFirmwareAtLeast(WifiFirmware), this,
                                     {512, true, true, true});
                             });
}

std::string Qor_Parvo10AUsb::getButtonName(unsigned int index) const {
    static const char* const names[4] = {"Next", "Previous", "Dimmer/Bootloader", "Func"};
    return index < 4 ? names[index] : std::string();
}

bool Qor_Parvo10AUsb::readButtonState(unsigned int index, bool& pressed) {
    if (index >= getButtonCount()) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return false;
    }
    if (!updateAllIoPort()) return false;
    pressed = ((getState()[2] >> index) & 1) == 0;
    return true;
}

bool Qor_Parvo10AUsb::readPort(unsigned int& value) {
    if (!updateAllIoPort()) return false;
    const Qor_UsbIoPortDevice<3>::State state = getState();
    value = static_cast<uint8_t>(~state[1]) * 256u + static_cast<uint8_t>(~state[0]);
    return true;
}

bool Qor_Parvo10AUsb::isModuleVersionSupported(uint8_t module) const {
    return pFirmwareAtLeast(InternetFirmware) && module == 0;
}

bool Qor_Parvo10AUsb::canUpdatePeripheral(uint32_t index) {
    if (index != 0) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return false;
    }
    const std::shared_ptr<Qor_UsbTransfert> transfer = getUsbTransfert();
    return transfer && transfer->isAsyncBulkTransferSupported();
}

bool Qor_Parvo10AUsb::needUpdatePeripheral(uint32_t index) {
    if (index != 0) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return false;
    }
    return needUpdateEsp82xxFirmware();
}

bool Qor_Parvo10AUsb::updatePeripheral(uint32_t index, bool force) {
    if (!canUpdatePeripheral(index)) {
        if (index == 0)
            QOR_SET_ERROR(Qor_Error_UsageError,
                          "Please use canUpdatePeripheral() before using this method !");
        return false;
    }
    if (!updateEsp82xxFirmware(force)) return false;
    // The new module may offer other settings: they are declared again on the next listing.
    clearSetting();
    return true;
}

bool Qor_Parvo10AUsb::updateBootloader() {
    if (!pFirmwareAtLeast(OldKeysFirmwareVersion) && !updateFirmware(Qor_FirmwareChannel_OldKeys) &&
        Qor_Object::getLastError() != Qor_Error_Qor_FirmwareTooOld)
        return false;
    return Qor_OrbUsbZuvDevice::updateBootloader();
}

uint32_t Qor_Parvo10AUsb::getWifiAdapterType() {
    if (getSerialNumber() <= SerialOwnAdapterType)
        return getWifiAdapterTypeFromSn(getSerialNumber());
    if (pFirmwareAtLeast(WifiFirmware)) return Qor_OrbUsbEsp82xx::getWifiAdapterType();
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return 0;
}

bool Qor_Parvo10AUsb::reInitWifi() {
    if (pFirmwareAtLeast(WifiFirmware)) return Qor_WifiInterface::reInitWifi();
    // Older firmware brings its module back only with a restart.
    const bool restarted = pRestart(false, true);
    Qor_Thread::msleep(pOldWifiRestartPauseMs());
    return restarted;
}

std::string Qor_Parvo10AUsb::getDefaultPassword() {
    if (getSerialNumber() < SerialOwnApPassword) return Qor_WifiInterface::getDefaultPassword();
    // The tenth generation's access-point password is a setting of the library's.
    std::vector<uint8_t> value;
    if (!Qor_Secrets::get("parvo10a.default_ap_password", value))
        return Qor_WifiInterface::getDefaultPassword();
    return std::string(value.begin(), value.end());
}

using Universe = Qor_Parvo10AUsb::Qor_Parvo10AUsbDmxUniverse;

Universe::Qor_Parvo10AUsbDmxUniverse(uint32_t index, bool channelTuning, Qor_Parvo10AUsb* device,
                                     const DongleInfo& info)
    : Qor_Object("Qor_Parvo10AUsb::Qor_Parvo10AUsbDmxUniverse"),
      Qor_OrbMarrowNxpDmxUniverse(index, device, info, Lpc15xxOutEnpoint[index],
                                  Lpc15xxInEnpoint[index], channelTuning),
      _parvo(device),
      _index(index),
      _channelTuning(channelTuning) {}

Universe::~Qor_Parvo10AUsbDmxUniverse() = default;

bool Universe::isIoModeSupported(Qor_IoMode mode) const {
    if (mode == IoMode_Rdm && !_parvo->pFirmwareAtLeast(Qor_Parvo10AUsb::WifiFirmware))
        return false;
    return Qor_OrbMarrowNxpDmxUniverse::isIoModeSupported(mode);
}

Qor_DmxTuning* Universe::getTuning() {
    Qor_MutexLocker locker(static_cast<Qor_Device*>(_parvo));
    if (!_tuning)
        _tuning.reset(new (std::nothrow) Qor_DmxTuning2StopBitsUart(
            _parvo, _index, _channelTuning, static_cast<uint16_t>(getHwDmxBufferSize())));
    return _tuning.get();
}

bool Universe::isDmxSelfTestSupported() {
    return _parvo->pFirmwareAtLeast(Qor_Parvo10AUsb::SelfTestFirmware);
}

bool Universe::encryptDmxBuffer(uint8_t* bytes, uint32_t length) {
    return _parvo->Qor_OrbEccStreamCryptography::encryptBuffer(bytes, length);
}
