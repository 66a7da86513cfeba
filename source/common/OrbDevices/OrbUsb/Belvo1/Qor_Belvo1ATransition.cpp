#include "OrbDevices/OrbUsb/Belvo1/Qor_Belvo1ATransition.h"

#include <cstring>
#include <list>
#include <new>

#include "ObjectModel/Qor_NamedVariant.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/Qor_OrbDeviceTemplates.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_WString.h"

namespace {

constexpr uint8_t RequestStackReady = 0x26;
constexpr uint32_t IoModeOffset = 86;

[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Belvo1ATransition::Pid,
                                           &Qor_Belvo1ATransition::create,
                                           Qor_OrbUsbDeviceFactory::Variant_Transition);
    return true;
}();

std::vector<Qor_Variant> ioModeChoices() {
    std::vector<Qor_Variant> choices;
    for (int32_t mode = -1; mode <= 3; ++mode) {
        Qor_WString name;
        name.fromLatin1String(
            Qor_DmxUniverse::ioModeToString(static_cast<Qor_DmxUniverse::Qor_IoMode>(mode)));
        choices.emplace_back(Qor_NamedVariant(name, Qor_Variant(mode)));
    }
    return choices;
}

}  // namespace

Qor_Belvo1ATransition::Qor_Belvo1ATransition(std::shared_ptr<Qor_UsbTransfert> transfer,
                                             Qor_OrbUsbBus* bus)
    : Qor_Object("Qor_Belvo1ATransition"),
      Qor_XsaDevice<Qor_DmxComputedStandAloneInterface>(this),
      Qor_Belvo1ABase(std::move(transfer), bus),
      Qor_UsbCsaDevice(this),
      Qor_CsaSpecificationTemplateDevice<Qor_Belvo1ATransition>(this) {}

Qor_Belvo1ATransition::~Qor_Belvo1ATransition() = default;

Qor_Device* Qor_Belvo1ATransition::create(std::shared_ptr<Qor_UsbTransfert> transfer,
                                          Qor_OrbUsbBus* bus) {
    return new (std::nothrow) Qor_Belvo1ATransition(std::move(transfer), bus);
}

const auto& Qor_Belvo1ATransition::interfaceRows() {
    static constexpr Table::Row rows[] = {
        Table::as<Qor_DmxComputedStandAloneInterface>(Qor_InterfaceType_DmxComputedStandAlone,
                                                      [](const Qor_Belvo1ATransition& d) {
                                                          return d.isOpen() &&
                                                                 d.getMaxChannelCount() != 0 &&
                                                                 d.getDeviceFirmwareVersion() >=
                                                                     FirstShowFirmware;
                                                      }),
        Table::fromBase(Qor_InterfaceType_Nsa, &Table::never),
    };
    return rows;
}

QOR_INTERFACE_LOOKUP(Qor_Belvo1ATransition, Qor_Belvo1ABase, get);

bool Qor_Belvo1ATransition::writeRawConfig(const uint8_t* data, uint32_t size) {
    if (getDeviceFirmwareVersion() != IoModeFirmware && size >= 4) size -= 4;
    return Qor_OrbMarrowNxpDevice::writeRawConfig(data, size);
}

bool Qor_Belvo1ATransition::initialize(bool full) {
    if (!isConfigUpToDate(full)) return false;
    if (!Qor_OrbMarrowNxpDevice::initialize(full)) return false;
    if (!full) return true;
    if (!getEccQf() || !initCryptography()) return false;
    return setDmxIoMode();
}

bool Qor_Belvo1ATransition::isUsbStackReady() {
    // Told, or the caller would read whatever an earlier call left.
    if (!Qor_Device::isCommunicationOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    Qor_HighResolutionTimer timer;
    for (;;) {
        uint8_t busy = 0xFF;
        uint32_t count = 0;
        if (!readVendorRequest(RequestStackReady, 0, 0, &busy, 1, &count, RequestTimeoutMs))
            return false;
        if (count == 1 && busy == 0) return true;
        if (timer.getElapsedMilliSeconds() >= getStackReadyLimitMs()) {
            QOR_SET_ERROR(Qor_Error_Qor_TimeOut, std::string());
            return false;
        }
    }
}

Qor_DmxUniverse* Qor_Belvo1ATransition::buildDmxUniverse(uint32_t index) {
    return pBuildDmxUniverse(index, {}, [&] {
        return new (std::nothrow) Qor_BelvoDmxUniverse(this, {512, true, true, false});
    });
}

void Qor_Belvo1ATransition::declareSettings() {
    addSettingItem(new Qor_SettingItem(SUID_Name, this, "Miscellaneous", "Name", std::string(),
                                       Qor_Variant::VT_Qor_String));
    const std::vector<Qor_Variant> scenes = startSceneVector();
    addSettingItem(new Qor_SettingItem(SUID_StartingScene, this, "Starting parameter",
                                       "Starting Scene", std::string(), Qor_Variant::VT_Qor_String,
                                       std::list<Qor_Variant>(scenes.begin(), scenes.end())));
    if (getDeviceFirmwareVersion() != IoModeFirmware) return;
    const std::vector<Qor_Variant> modes = ioModeChoices();
    addSettingItem(new Qor_SettingItem(SUID_IoMode, this, "Starting parameter", "IO mode",
                                       std::string(), Qor_Variant::VT_Qor_NamedVariant,
                                       std::list<Qor_Variant>(modes.begin(), modes.end())));
}

void Qor_Belvo1ATransition::getSettingValue(uint32_t id, Qor_Variant& value) {
    if (id != SUID_IoMode) return Qor_Belvo1ABase::getSettingValue(id, value);
    for (const Qor_Variant& choice : ioModeChoices())
        if (choice.to_Qor_StringVariant().toInt() == _configuration.powerUpIoMode) value = choice;
}

bool Qor_Belvo1ATransition::setSettingValue(uint32_t id, const Qor_Variant& value) {
    if (id != SUID_IoMode) return Qor_Belvo1ABase::setSettingValue(id, value);
    const uint32_t mode = static_cast<uint32_t>(value.to_Qor_StringVariant().toInt());
    std::memcpy(reinterpret_cast<uint8_t*>(&_configuration) + IoModeOffset, &mode, 4);
    setConfigDirty();
    return true;
}

bool Qor_Belvo1ATransition::storeSettings(bool withoutRestart) {
    if (!writeConfig(_configuration)) return false;
    if (withoutRestart) return true;
    return restart(false, true);
}

bool Qor_Belvo1ATransition::restoreDefaultSettings(bool) {
    if (!writeDefaultConfig<Qor_Belvo1ATransition>()) return false;
    return reloadSettings();
}

bool Qor_Belvo1ATransition::updateFirmware(Qor_FirmwareChannel channel) {
    if (getLibraryFirmwareVersion(channel) >= FirstReleaseOfBelvo1A)
        return updateFirmwareToBelvo1A(channel);
    return Qor_OrbMarrowNxpDevice::updateFirmware(channel);
}

bool Qor_Belvo1ATransition::updateFirmwareToBelvo1A(Qor_FirmwareChannel channel) {
    emitFirmwareUpdatingProgress(this, 0, 0, Qor_WString(L"Enter in Bootloader"));
    Qor_Device* bootloader = enterBootloaderModeAndGetDevice(true);
    if (!bootloader) return false;
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    // Null when it does not open or lacks interface 11 (54); it is deleted then.
    Qor_BootloaderInterface* flash = pOpenBootloader(bootloader);
    if (!flash) return false;
    CallBackOnProgressReroute reroute(this);
    flash->addCallBackOnProgress(&reroute);
    if (!flash->updateFirmware(channel)) {
        flash->removeCallBackOnProgress(&reroute);
        Qor_Device::DeleteDeviceAndNull(bootloader);
        return false;
    }
    emitFirmwareUpdatingProgress(this, 0, 0, Qor_WString(L"Exit Bootloader Mode.\n"));
    flash->removeCallBackOnProgress(&reroute);
    const bool left = flash->exitBootloaderMode(false);
    if (!left) {
        Qor_Device::DeleteDeviceAndNull(bootloader);
        return false;
    }
    bootloader->close(Qor_DeviceState_ErrorDisconnected, Qor_Error_Qor_DeviceDisconnected);
    Qor_Device::DeleteDeviceAndNull(bootloader);
    pClose(Qor_DeviceState_ErrorDisconnected, Qor_Error_Qor_DeviceDisconnected);
    return true;
}

using Universe = Qor_Belvo1ATransition::Qor_BelvoDmxUniverse;

Universe::Qor_BelvoDmxUniverse(Qor_Belvo1ATransition* device, const DongleInfo& info)
    : Qor_Object("Qor_Belvo1ATransition::Qor_BelvoDmxUniverse"),
      Qor_OrbMarrowNxpDmxUniverse(0, device, info, 0x02, 0x82, false),
      _belvo(device) {}

bool Universe::encryptDmxBuffer(uint8_t* bytes, uint32_t length) {
    return _belvo->Qor_OrbEccStreamCryptography::encryptBuffer(bytes, length);
}
