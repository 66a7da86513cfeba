#include "OrbDevices/OrbUsb/Belvo1/Qor_Belvo1A.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <new>

#include "OrbDevices/OrbUsb/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/Qor_OrbDeviceTemplates.h"
#include "Qor_MutexLocker.h"
#include "Qor_SettingItem.h"
#include "Ressources/Qor_Ressources.h"

namespace {

[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Belvo1A::Pid, &Qor_Belvo1A::create);
    return true;
}();

}  // namespace

const Qor_Belvo1A::Configuration& Qor_Belvo1A::DefaultConfiguration =
    Qor_Belvo1AConfiguration::Default;

Qor_Belvo1A::Qor_Belvo1A(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_Object("Qor_Belvo1A"),
      Qor_OrbUsbZuvDevice(std::move(transfer), bus),
      Qor_UsbIoPortDevice<2>(static_cast<Qor_OrbUsbDevice*>(this), true),
      Qor_UsbOrbEccCryptography(static_cast<Qor_OrbUsbDevice*>(this)) {}

Qor_Belvo1A::~Qor_Belvo1A() { deleteDmxUniverses(); }

Qor_Device* Qor_Belvo1A::create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus) {
    return new (std::nothrow) Qor_Belvo1A(std::move(transfer), bus);
}

std::string Qor_Belvo1A::getSVG() const {
    static const std::string picture = [] {
        Qor_Ressources* store = Qor_Ressources::getInstance();
        return store ? store->readStringRessource("images.xrc", "belvoFront_HM.svg")
                     : std::string();
    }();
    return picture;
}

bool Qor_Belvo1A::isInterfaceSupported(Qor_InterfaceType type) const {
    if (type == Qor_InterfaceType_DmxIo || type == Qor_InterfaceType_IoPort)
        return Qor_Device::isOpen();
    return Qor_OrbUsbZuvDevice::isInterfaceSupported(type);
}

Qor_Interface* Qor_Belvo1A::getInterface(Qor_InterfaceType type) {
    if (type == Qor_InterfaceType_IoPort) return static_cast<Qor_IoPortInterface*>(this);
    return Qor_OrbUsbZuvDevice::getInterface(type);
}

bool Qor_Belvo1A::isConfigUpToDate(bool) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (_configUpToDate) return true;
    if (!Qor_Device::isCommunicationOpen()) return false;
    Configuration record{};
    if (!readRawConfig(reinterpret_cast<uint8_t*>(&record), sizeof record)) return false;
    return initMemberFromConfiguration(record);
}

bool Qor_Belvo1A::initMemberFromConfiguration(const Configuration& record) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    _configuration = record;
    return Qor_OrbDevice::initMemberFromConfiguration(record);
}

bool Qor_Belvo1A::loadExternalConfiguration(const std::vector<uint8_t>& record) {
    if (record.size() < ConfigurationSize) return false;
    Configuration copy{};
    std::memcpy(&copy, record.data(), sizeof copy);
    return initMemberFromConfiguration(copy);
}

bool Qor_Belvo1A::setDmxSettings(uint32_t index, const DMXConf& conf) {
    return Qor_OrbDmxDevice::setDmxSettings(_configuration, index, conf);
}

bool Qor_Belvo1A::initialize(bool full) {
    if (!isConfigUpToDate(full)) return false;
    // A missing device key fails the open with the secret's error.
    if (full && (!getEccQf() || !initCryptography())) return false;
    if (!Qor_OrbUsbZuvDevice::initialize(full)) return false;
    return full ? setDmxIoMode() : true;
}

Qor_DmxUniverse* Qor_Belvo1A::buildDmxUniverse(uint32_t index) {
    if (index != 0) {
        QOR_SET_ERROR(Qor_Error_UsageError, std::string());
        return nullptr;
    }
    Qor_DmxUniverse::DongleInfo info;
    info.maxChannels = 512;
    info.inputSupported = true;
    info.outputSupported = true;
    info.rdmSupported = true;
    return new (std::nothrow) Qor_BelvoDmxUniverse(this, info);
}

void Qor_Belvo1A::declareSettings() {
    addSettingItem(new Qor_SettingItem(SUID_Name, this, "About", "Name", std::string(),
                                       Qor_Variant::VT_Qor_String));
    const std::vector<Qor_Variant> choices = startSceneVector();
    addSettingItem(new Qor_SettingItem(SUID_StartingScene, this, "Starting parameter",
                                       "Starting Scene", std::string(), Qor_Variant::VT_Qor_String,
                                       std::list<Qor_Variant>(choices.begin(), choices.end())));
}

void Qor_Belvo1A::getSettingValue(uint32_t id, Qor_Variant& value) {
    if (id == SUID_Name) {
        value = Qor_Variant(getName());
    } else if (id == SUID_StartingScene) {
        const std::vector<Qor_Variant> choices = startSceneVector();
        if (choices.empty()) return;
        const size_t position = size_t(_configuration.startingScene) + 1;
        value = position < choices.size() ? choices[position] : choices.front();
    }
}

bool Qor_Belvo1A::setSettingValue(uint32_t id, const Qor_Variant& value) {
    if (id == SUID_Name) {
        setName(value.toString());
    } else if (id == SUID_StartingScene) {
        const std::vector<Qor_Variant> choices = startSceneVector();
        const std::string wanted = value.toString();
        auto it = std::find_if(choices.begin(), choices.end(),
                               [&](const Qor_Variant& c) { return c.toString() == wanted; });
        _configuration.startingScene = it == choices.end()
                                           ? uint16_t(StartSceneNotListed)
                                           : static_cast<uint16_t>((it - choices.begin()) - 1);
    }
    setConfigDirty();
    return true;
}

bool Qor_Belvo1A::storeSettings(bool) { return writeConfig(_configuration); }

bool Qor_Belvo1A::restoreDefaultSettings(bool) {
    if (!writeDefaultConfig<Qor_Belvo1A>()) return false;
    return reloadSettings();
}

bool Qor_Belvo1A::updateFirmware(Qor_FirmwareChannel channel) {
    if (getLibraryFirmwareVersion(channel) < FirstReleaseOfThisModel) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    return Qor_OrbUsbZuvDevice::updateFirmware(channel);
}

std::string Qor_Belvo1A::getButtonName(unsigned int index) const {
    if (index == 0) return "Next";
    QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
    return {};
}

bool Qor_Belvo1A::readButtonState(unsigned int index, bool& pressed) {
    if (index != 0) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return false;
    }
    if (!updateAllIoPort()) return false;
    // The inputs are active low.
    pressed = (getState()[1] & 1) == 0;
    return true;
}

using Universe = Qor_Belvo1A::Qor_BelvoDmxUniverse;

Universe::Qor_BelvoDmxUniverse(Qor_Belvo1A* device, const DongleInfo& info)
    : Qor_Object("Qor_Belvo1A::Qor_BelvoDmxUniverse"),
      Qor_OrbMarrowNxpDmxUniverse(0, device, info, 0x02, 0x82, false),
      _belvo(device) {}

bool Universe::isIoModeSupported(Qor_IoMode mode) const {
    if (mode == IoMode_Rdm && _belvo->getDeviceFirmwareVersion() < Qor_Belvo1A::RdmFirmware)
        return false;
    return Qor_OrbMarrowNxpDmxUniverse::isIoModeSupported(mode);
}

bool Universe::encryptDmxBuffer(uint8_t* bytes, uint32_t length) {
    return _belvo->Qor_OrbEccStreamCryptography::encryptBuffer(bytes, length);
}
