#include "OrbDevices/OrbUsb/Parvo8/Qor_Parvo8.h"

#include <cstring>
#include <new>

#include "ObjectModel/Qor_SettingItem.h"
#include "OrbDevices/Qor_OrbDeviceTemplates.h"
#include "OrbDevices/Qor_OrbOwnRecord.h"
#include "Runtime/Qor_MutexLocker.h"

Qor_Parvo8::Configuration Qor_Parvo8::defaultConfiguration(const std::string& password) {
    Configuration record{};
    record.header.serialNumber = 0xFFFFFFFFu;
    std::memcpy(record.header.name, "PARVO8", 6);
    std::memcpy(record.header.password, password.data(),
                std::min(password.size(), sizeof record.header.password));
    record.summerDstDay = 31;
    record.summerDstMonth = 3;
    record.winterDstDay = 27;
    record.winterDstMonth = 10;
    for (auto& dmx : record.dmx) dmx = Qor_OrbDevice::StandardDmxConf;
    record.timeZone = 60;
    record.latitude = 43.6;
    record.longitude = 3.883;
    record.startScene = 0;
    record.invertDmx = 1;
    return record;
}

Qor_Parvo8::Qor_Parvo8(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_OrbMarrowNxpDevice(std::move(transfer), bus),
      Qor_UsbOrbDhRsaCryptography<1024u>(this),
      Qor_UsbIoPortDevice<2>(static_cast<Qor_OrbUsbDevice*>(this), true) {}

Qor_Parvo8::~Qor_Parvo8() = default;

const auto& Qor_Parvo8::interfaceRows() {
    static constexpr Table::Row rows[] = {
        Table::fromBase(Qor_InterfaceType_DmxIo),
        Table::as<Qor_IoPortInterface>(Qor_InterfaceType_IoPort),
    };
    return rows;
}

QOR_INTERFACE_LOOKUP(Qor_Parvo8, Qor_OrbMarrowNxpDevice, get);

Qor_DmxUniverse* Qor_Parvo8::buildDmxUniverse(uint32_t index) {
    return pBuildDmxUniverse(index, {.count = UniverseCount}, [&] {
        return new (std::nothrow) Qor_Parvo8DmxUniverse(index, this, {512, true, true, false});
    });
}

bool Qor_Parvo8::setDmxSettings(uint32_t index, const DMXConf& conf) {
    return Qor_OrbDmxDevice::setDmxSettings(_configuration, index, conf);
}

bool Qor_Parvo8::isConfigUpToDate(bool) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (_configUpToDate) return true;
    if (!Qor_Device::isCommunicationOpen()) return false;
    Configuration record{};
    if (!readRawConfig(reinterpret_cast<uint8_t*>(&record), sizeof record)) return false;
    return initMemberFromConfiguration(record);
}

bool Qor_Parvo8::initMemberFromConfiguration(const Configuration& record) {
    _configuration = record;
    return Qor_OrbDevice::initMemberFromConfiguration(record);
}

bool Qor_Parvo8::loadExternalConfiguration(const std::vector<uint8_t>& record) {
    Configuration copy{};
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (!Qor_readOwnRecord(*this, record, copy)) return false;
    return initMemberFromConfiguration(copy);
}

const DIGIT_T* Qor_Parvo8::getRsaN() { return reinterpret_cast<const DIGIT_T*>(_rsaN.get()); }

std::string Qor_Parvo8::getButtonName(unsigned int index) const {
    static const char* const names[3] = {"Next", "Previous", "Dimmer"};
    return index < 3 ? names[index] : std::string();
}

bool Qor_Parvo8::readButtonState(unsigned int index, bool& pressed) {
    if (!updateAllIoPort()) return false;
    pressed = ((getState()[1] >> (index & 7)) & 1) == 0;
    return true;
}

void Qor_Parvo8::pAddInvertSetting(Qor_SettingItemChanger* changer) {
    addSettingItem(new Qor_SettingItem(
        InvertSettingUid, changer, "Patch", "Invert DMX1/DMX2",
        "Used for compatibility with old software that need to have DMX1 as output, and DMX2 as "
        "Input",
        Qor_Variant::VT_BOOL));
}

bool Qor_Parvo8::initialize(bool full) {
    if (!Qor_OrbMarrowNxpDevice::initialize(full)) return false;
    if (!full) return true;
    // A missing modulus fails the open with the secret's error.
    if (!getRsaN() || !initCryptography()) return false;
    return setDmxIoMode();
}

using Universe = Qor_Parvo8::Qor_Parvo8DmxUniverse;

Universe::Qor_Parvo8DmxUniverse(uint32_t index, Qor_Parvo8* device, const DongleInfo& info)
    : Qor_Object("Qor_Parvo8"),
      Qor_OrbMarrowNxpDmxUniverse(index, device, info, Lpc17xxOutEnpoint[index % 3],
                                  Lpc17xxInEnpoint[index % 3], false),
      _parvo(device) {}

bool Universe::encryptDmxBuffer(uint8_t* bytes, uint32_t length) {
    return _parvo->Qor_OrbDhRsaCryptography<1024u>::encryptBuffer(bytes, length);
}

std::set<Universe::Qor_IoGender> Universe::getIoGenders() const {
    switch (getIndexInDevice()) {
        case 0:
            return {IoGender_XlrFemale};
        case 1:
            return {IoGender_XlrMale};
        default:
            return {IoGender_Unknown};
    }
}

bool Universe::isIoModeSupported(Qor_IoMode mode) const {
    if (mode == IoMode_EventInput && _parvo->getDeviceFirmwareVersion() < EventInputFirmware)
        return false;
    return Qor_OrbMarrowNxpDmxUniverse::isIoModeSupported(mode);
}

Qor_DmxUniverse* Qor_Parvo8::getDmxUniverse(uint32_t index) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    return Qor_OrbMarrowNxpDevice::getDmxUniverse(index);
}
