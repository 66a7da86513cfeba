/*
 * Connects a wall-panel lighting controller over USB: it registers its factory function at load
 * time, opens and closes the device, and offers its DMX universes, buttons, colour wheel, settings
 * and updates. Opening follows a fixed order: configuration record, base initialisation, for a
 * full open the key point, cipher and DMX mode, and last the Wi-Fi module. Firmware thresholds
 * tested with pAtLeast decide which interfaces and modes are available. The universes keep a
 * pointer to the device, encrypt through it, and are deleted in its destructor.
 */
#include "OrbDevices/OrbUsb/Drune5/Qor_Drune5AUsb.h"

#include <array>
#include <new>

#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "OrbDevices/Qor_OrbDeviceTemplates.h"
#include "OrbDevices/Qor_OrbTransportSettings.h"
#include "Ressources/Qor_Ressources.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {

// The initialiser runs during static initialisation and its purpose is the registration; the bool
// merely gives it a place to run, hence maybe_unused.
[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Drune5AUsb::Pid, &Qor_Drune5AUsb::create);
    return true;
}();

// The order follows the bits of the port report that readButtonState decodes, eight names to a
// byte. "Wheel 0" is index 12, so byte 1 + 12 / 8 = 2, bit 4.
const std::array<const char*, Qor_Drune5AUsb::ButtonCount> ButtonNames = {
    "On/Off",  "Scene 1", "Scene 2", "Scene 3", "Scene 4", "Scene 5", "Scene 6",  "Hand",
    "Sat -",   "Sat +",   "Dim -",   "Dim +",   "Wheel 0", "Wheel 1", "Wheel 2",  "Wheel 3",
    "Wheel 4", "Wheel 5", "Wheel 6", "Wheel 7", "Wheel 8", "Wheel 9", "Wheel 10", "Wheel 11"};

// Returns false so that a caller can record the error and leave in one statement.
bool failWith(Qor_ErrorCode code) {
    QOR_SET_ERROR(code, std::string());
    return false;
}

// The final states in which pClose also takes the Wi-Fi module down; with other states the module
// is left as it is.
bool closesTheModule(Qor_DeviceState state) {
    return state == Qor_DeviceState_Closed || state == Qor_DeviceState_Error ||
           state == Qor_DeviceState_ErrorDisconnected || state == Qor_DeviceState_Restarting;
}

}  // namespace

using Universe = Qor_Drune5AUsb::Qor_Drune5DmxUniverse;

// The remainder keeps the lookup within three endpoint pairs, so index 4 would use pair 1. _drune
// keeps the device under its own type, for the firmware checks and the cipher below.
Universe::Qor_Drune5DmxUniverse(uint32_t index, Qor_Drune5AUsb* device, const DongleInfo& info)
    : Qor_Object("Qor_Drune5AUsb::Qor_Drune5DmxUniverse"),
      Qor_OrbMarrowNxpDmxUniverse(index, device, info, Lpc17xxOutEnpoint[index % 3],
                                  Lpc17xxInEnpoint[index % 3], false),
      _drune(device) {}

Universe::~Qor_Drune5DmxUniverse() = default;

// Input modes are refused whatever the firmware, and RDM needs WifiFirmware or later. The base
// class judges what is left, so a mode has to pass both.
bool Universe::isIoModeSupported(Qor_IoMode mode) const {
    if (mode == IoMode_Input || mode == IoMode_EventInput) return false;
    if (mode == IoMode_Rdm && !_drune->pAtLeast(Qor_Drune5AUsb::WifiFirmware)) return false;
    return Qor_OrbMarrowNxpDmxUniverse::isIoModeSupported(mode);
}

bool Universe::encryptDmxBuffer(uint8_t* bytes, uint32_t length) {
    // The cipher belongs to the device, so its universes share one cryptography object.
    // initialize(true) sets it up before it turns the DMX mode on.
    return _drune->Qor_OrbEccStreamCryptography::encryptBuffer(bytes, length);
}

bool Universe::isDmxSelfTestSupported() {
    return _drune->pAtLeast(Qor_Drune5AUsb::SelfTestFirmware);
}

// The transfer is moved into UsbBase; the other bases receive pointers to the device. The
// static_casts choose which base subobject is passed.
Qor_Drune5AUsb::Qor_Drune5AUsb(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_Object("Qor_Drune5AUsb"),
      Qor_OrbRtc(this),
      Qor_XsaDevice<Qor_DmxComputedStandAloneInterface>(this),
      Qor_OrbInternetInterface(this),
      Qor_WifiEsp82xx(this, static_cast<Qor_AtInterface*>(this), this),
      UsbBase(std::move(transfer), bus),
      Qor_UsbRtc(this),
      Qor_UsbCsaDevice(this),
      Qor_UsbOrbEccCryptography(static_cast<Qor_OrbUsbDevice*>(this)),
      Qor_UsbIoPortDevice<6>(static_cast<Qor_OrbUsbDevice*>(this), true),
      Qor_OrbUsbAt(this),
      Qor_OrbUsbEsp82xx(this, static_cast<Qor_AtInterface*>(this), this),
      Qor_OrbUsbCloud(this) {}

Qor_Drune5AUsb::~Qor_Drune5AUsb() {
    // The channel's read must not end into a half-destroyed object.
    stopAt();
    // Both steps need the device object still whole, so they run here and not in a base
    // destructor. The universes point back to this object and must go before it does.
    if (getAtState() == FlashSlip) leaveFlashSlipMode();
    deleteDmxUniverses();
}

Qor_Device* Qor_Drune5AUsb::create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus) {
    // A failed allocation returns null instead of throwing.
    return new (std::nothrow) Qor_Drune5AUsb(std::move(transfer), bus);
}

std::string Qor_Drune5AUsb::getSVG() const {
    // Read on the first call and kept for the rest of the program, even when the store was absent
    // and the picture is empty.
    static const std::string picture = [] {
        Qor_Ressources* store = Qor_Ressources::getInstance();
        return store ? store->readStringRessource("images.xrc", "DRUNE4.svg") : std::string();
    }();
    return picture;
}

// The table behind the interface lookup. A row with a condition is tied to the device's present
// state, so the answer for Wi-Fi or RTC can change between opening and closing. The return type is
// deduced, so this definition must stay above the lookup that uses it.
const auto& Qor_Drune5AUsb::interfaceRows() {
    static constexpr Table::Row rows[] = {
        Table::as<Qor_EthernetInterface>(Qor_InterfaceType_Ethernet,
                                         [](const Qor_Drune5AUsb& d) {
                                             // canRunAt() is not const while the condition
                                             // receives a const device, hence the cast.
                                             return d.isOpen() &&
                                                    const_cast<Qor_Drune5AUsb&>(d).canRunAt();
                                         }),
        Table::rootOf<Qor_WifiInterface>(Qor_InterfaceType_Wifi,
                                         [](const Qor_Drune5AUsb& d) {
                                             return d.isOpen() &&
                                                    const_cast<Qor_Drune5AUsb&>(d).canRunAt();
                                         }),
        Table::as<Qor_DmxIoInterface>(Qor_InterfaceType_DmxIo),
        Table::as<Qor_IoPortInterface>(Qor_InterfaceType_IoPort),
        Table::as<Qor_DmxComputedStandAloneInterface>(Qor_InterfaceType_DmxComputedStandAlone),
        Table::nsa(),
        Table::as<Qor_RtcInterface>(
            Qor_InterfaceType_Rtc, [](const Qor_Drune5AUsb& d) { return d.isCommunicationOpen(); }),
        Table::as<Qor_InternetInterface>(
            Qor_InterfaceType_Internet,
            [](const Qor_Drune5AUsb& d) { return d.isOpen() && d.pAtLeast(InternetFirmware); }),
        Table::as<Qor_AtInterface>(Qor_InterfaceType_At,
                                   [](const Qor_Drune5AUsb& d) {
                                       return d.isCommunicationOpen() &&
                                              const_cast<Qor_Drune5AUsb&>(d).canRunAt();
                                   }),
    };
    return rows;
}

QOR_INTERFACE_LOOKUP(Qor_Drune5AUsb, Qor_OrbMarrowNxpDevice, get);

bool Qor_Drune5AUsb::initialize(bool full) {
    if (!isConfigUpToDate(full)) return false;
    if (!Qor_OrbMarrowNxpDevice::initialize(full)) return false;
    // A missing point fails the open with the secret's error, before anything is agreed.
    if (full &&
        (!getEccQf() || !Qor_OrbEccStreamCryptography::initCryptography() || !setDmxIoMode()))
        return false;
    // A module that does not come up leaves the device usable for DMX and its update.
    initWifi();
    return true;
}

void Qor_Drune5AUsb::pClose(Qor_DeviceState finalState, Qor_ErrorCode error) {
    // The module is taken down before the base class closes the device.
    if (closesTheModule(finalState)) deinitWifi();
    Qor_OrbMarrowNxpDevice::pClose(finalState, error);
}

Qor_Device* Qor_Drune5AUsb::enterBootloaderModeAndGetDevice(bool emitHotPlug) {
    deinitWifi();
    return Qor_OrbMarrowNxpDevice::enterBootloaderModeAndGetDevice(emitHotPlug);
}

// The record is read into a local, so a failed read leaves _configuration unchanged. Once the flag
// is set, later calls return without any transfer.
bool Qor_Drune5AUsb::isConfigUpToDate(bool) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (_configUpToDate) return true;
    if (!Qor_Device::isCommunicationOpen()) return false;
    Configuration record{};
    if (!readRawConfig(reinterpret_cast<uint8_t*>(&record), sizeof record)) return false;
    return initMemberFromConfiguration(record);
}

bool Qor_Drune5AUsb::initMemberFromConfiguration(const Configuration& record) {
    // isConfigUpToDate calls this with the same device lock already held, so the lock must allow
    // the same thread to take it again.
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    _configuration = record;
    return Qor_OrbDevice::initMemberFromConfiguration(record);
}

void Qor_Drune5AUsb::getSettingValue(uint32_t id, Qor_Variant& value) {
    if (!Qor_OrbTransportSettings::get(*this, _configuration,
                                       Qor_OrbInternetInterface::Fields_Drune5A, id, value))
        Qor_Drune5A::getSettingValue(id, value);
}

bool Qor_Drune5AUsb::setSettingValue(uint32_t id, const Qor_Variant& value) {
    // A false from the transport settings, whatever its cause, passes the id on to Qor_Drune5A.
    return Qor_OrbTransportSettings::set(*this, _configuration,
                                         Qor_OrbInternetInterface::Fields_Drune5A, id, value) ||
           Qor_Drune5A::setSettingValue(id, value);
}

Qor_DmxUniverse* Qor_Drune5AUsb::buildDmxUniverse(uint32_t index) {
    // The limit and its error code are handed to pBuildDmxUniverse along with the builder. The
    // lambda indexes universes[index] without a check of its own and captures by reference, so it
    // must run within this call and with an index below UniverseCount.
    return pBuildDmxUniverse(
        index, {.count = UniverseCount, .pastCount = Qor_Error_OutOfBoundsParameter}, [&] {
            return new (std::nothrow)
                Qor_Drune5DmxUniverse(index, this, getVersionInfo().universes[index]);
        });
}

std::string Qor_Drune5AUsb::getButtonName(unsigned int index) const {
    return index < ButtonNames.size() ? ButtonNames[index] : std::string();
}

bool Qor_Drune5AUsb::readButtonState(unsigned int index, bool& pressed) {
    if (!updateAllIoPort()) return false;
    const Qor_UsbIoPortDevice<6>::State report = getState();
    // Buttons start at byte 1 of the report. An index past ButtonCount leaves pressed as the
    // caller set it and still returns true, since the refresh itself succeeded.
    if (index < ButtonCount) pressed = ((report[1 + index / 8] >> (index % 8)) & 1) != 0;
    return true;
}

std::string Qor_Drune5AUsb::getSliderName(unsigned int index) const {
    if (index == 0) return "Color-Wheel";
    failWith(Qor_Error_OutOfBoundsParameter);
    return std::string();
}

unsigned int Qor_Drune5AUsb::getSliderMax(unsigned int index) const {
    if (index == 0) return SliderMax;
    // The false converts to 0, so an unknown slider has a maximum of 0 and an error recorded.
    return failWith(Qor_Error_OutOfBoundsParameter);
}

// A position past the wheel's last is the wheel's last.
bool Qor_Drune5AUsb::readSliderState(unsigned int index, bool& touched, unsigned int& value) {
    if (index != 0) return failWith(Qor_Error_OutOfBoundsParameter);
    if (!updateAllIoPort()) return false;
    const Qor_UsbIoPortDevice<6>::State report = getState();
    // These are the twelve wheel buttons of ButtonNames: the top four bits of byte 2 are "Wheel 0"
    // to "Wheel 3", and byte 3 holds "Wheel 4" to "Wheel 11".
    touched = (report[2] & 0xF0) != 0 || report[3] != 0;
    // Low byte first: 0x10 and 0x01 give 16 + 256 = 272, before the cap at SliderMax.
    value = std::min<unsigned int>(report[4] + 256u * report[5], SliderMax);
    return true;
}

bool Qor_Drune5AUsb::isModuleVersionSupported(uint8_t module) const {
    return pAtLeast(InternetFirmware) && module == 0;
}

// Index 0 is the Wi-Fi module, which needs asynchronous bulk transfers; index 1 is the touch-key
// controller. The local shared_ptr keeps the transfer alive while it is asked.
bool Qor_Drune5AUsb::canUpdatePeripheral(uint32_t index) {
    if (index == 0) {
        const std::shared_ptr<Qor_UsbTransfert> transfer = getUsbTransfert();
        return transfer && transfer->isAsyncBulkTransferSupported();
    }
    if (index == 1) return true;
    return failWith(Qor_Error_OutOfBoundsParameter);
}

bool Qor_Drune5AUsb::needUpdatePeripheral(uint32_t index) {
    if (index == 0) return needUpdateEsp82xxFirmware();
    if (index == 1) return needUpdateCapsens();
    return failWith(Qor_Error_OutOfBoundsParameter);
}

bool Qor_Drune5AUsb::updatePeripheral(uint32_t index, bool force) {
    if (!canUpdatePeripheral(index)) {
        // Replaces the out-of-bounds error that canUpdatePeripheral records for an unknown index.
        QOR_SET_ERROR(Qor_Error_UsageError,
                      "Please use canUpdatePeripheral() before using this method !");
        return false;
    }
    if (index == 1) {
        // Without an image the controller would be sent empty blocks and left without firmware.
        if (!hasCapsensImage()) {
            QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "no touch-key image is provisioned");
            return false;
        }
        // force has no effect on this path: the touch-key image is sent whether or not
        // needUpdateCapsens would ask for it.
        return updateCapsensFirmware();
    }
    if (!updateEsp82xxFirmware(force)) return false;
    // The new module may offer other settings: they are declared again on the next listing.
    clearSetting();
    return true;
}

// Older firmware cannot be asked and always takes the image.
bool Qor_Drune5AUsb::needUpdateCapsens() {
    return !pAtLeast(SelfTestFirmware) || Qor_OrbMarrowNxpDevice::needUpdateCapsens();
}

bool Qor_Drune5AUsb::updateFirmware(Qor_FirmwareChannel channel) {
    if (!Qor_OrbMarrowNxpDevice::updateFirmware(channel)) return false;
    // Runs after a successful firmware update, so a false from here can mean that the new firmware
    // is in place and the show version step failed.
    return updateShowVersion(this);
}

bool Qor_Drune5AUsb::reInitWifi() {
    // The call is qualified because a plain reInitWifi() would enter this override again without
    // end.
    if (pAtLeast(WifiFirmware)) return Qor_WifiInterface::reInitWifi();
    // Older firmware brings its module back only with a restart.
    return Qor_Device::restart(false, true);
}
