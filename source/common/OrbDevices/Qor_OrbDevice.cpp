#include "OrbDevices/Qor_OrbDevice.h"

#include <algorithm>
#include <cstddef>

#include "InterCom/Qor_InterCom.h"
#include "ObjectModel/Qor_DeviceTypeNames.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_String.h"
#include "Runtime/Qor_ThreadPool.h"
#include "StandAlone/Interfaces/Qor_OwnerProductCode.h"

namespace {

// "[Qor] Unsupported serial number" has no enumerator of its own.
constexpr Qor_ErrorCode kUnsupportedSerialNumber = static_cast<Qor_ErrorCode>(65);

}  // namespace

const Qor_OrbDevice::DMXConf Qor_OrbDevice::StandardDmxConf = {100, 18, 2, 1};
const Qor_OrbDevice::DMXConf Qor_OrbDevice::PerformanceDmxConf = {100, 18, 2, 0};
const Qor_OrbDevice::SunriseConf Qor_OrbDevice::DEFAULT_SUNRISECONF = {60, 43.6, 3.883};

Qor_OrbDevice::Qor_OrbDevice() : Qor_Object("Qor_OrbDevice") {}

Qor_OrbDevice::~Qor_OrbDevice() {
    // Pool jobs still queued for this device must not run on a half-destroyed object.
    Qor_LibraryServices::get().withdrawJobsUsing(this);
}

std::string Qor_OrbDevice::generateUID(Qor_DeviceTypeId typeId, uint32_t serial) {
    return "ORB:" + Qor_DeviceTypeNames::getDeviceTypeNameForTypeId(typeId) + ":" +
           std::to_string(serial);
}

std::string Qor_OrbDevice::getUid() const {
    if (!isSerialNumberValid()) return std::string();
    return generateUID(getDeviceTypeId(), getSerialNumber());
}

Qor_WString Qor_OrbDevice::getDeviceName() {
    Qor_WString name;
    name.fromString(getName());
    return name;
}

std::string Qor_OrbDevice::pFieldText(const char field[10]) {
    return Qor_AsciiStringOf(field, 10, false, true);
}

void Qor_OrbDevice::pSetField(char field[10], const std::string& text) {
    // The terminator is copied too while the text is shorter than the field.
    const size_t count = std::min<size_t>(text.size() + 1, 10);
    std::memcpy(field, text.c_str(), count);
}

std::string Qor_OrbDevice::getName() const {
    Qor_MutexLocker locker(_nameLock);
    return pFieldText(_name);
}

void Qor_OrbDevice::setName(const std::string& name) {
    {
        Qor_MutexLocker locker(_nameLock);
        pSetField(_name, name);
    }
    setConfigDirty();
}

std::string Qor_OrbDevice::getPassword() const {
    const char* end = static_cast<const char*>(std::memchr(_password, 0, sizeof(_password)));
    return std::string(_password, end ? static_cast<size_t>(end - _password) : sizeof(_password));
}

void Qor_OrbDevice::setPassword(const std::string& password) {
    pSetField(_password, password);
    setConfigDirty();
}

Qor_ProductCode Qor_OrbDevice::getProductCode() const {
    return Qor_OldProductCodeConverter::convertToProductCode(
        getDeviceTypeId(), static_cast<int32_t>(getHwProductCode()));
}

Qor_ProductCode Qor_OwnerProductCode(const Qor_OrbDevice& device) {
    return device.getProductCode();
}

uint32_t Qor_OrbDevice::getHwProductCode() {
    isConfigUpToDate(true);
    return _hwProductCode;
}

uint32_t Qor_OrbDevice::getHwProductCode() const {
    isConfigUpToDate(true);
    return _hwProductCode;
}

std::vector<Qor_ProductCode> Qor_OrbDevice::getSupportedProductsCodesForDeviceTypeId(
    Qor_DeviceTypeId typeId) {
    switch (static_cast<int32_t>(typeId)) {
        case 12:
            return {9, 11, 13, 17, 19, 22, 27};
        case 14:
            return {11, 13, 17, 19, 22, 27, 29};
        case 18:
            return {5, 6, 21, 22, 27, 49, 55};
        case 20:
            return {7, 8, 14, 16, 18, 22, 27, 35, 44};
        case 21:
            return {2, 15, 18, 20, 22, 27};
        case 23:
            return {15, 18, 20, 22, 27, 28, 54};
        case 25:
            return {23, 27};
        case 29:
        case 31:
            return {4, 22, 27};
        case 33:
            return {22, 24, 27};
        case 35:
        case 39:
            return {1, 22, 27};
        case 37:
            return {22, 26, 27};
        case 41:
            return {22, 25, 27};
        case 46:
            return {27, 46, 47, 48, 56};
        case 49:
            return {22, 27, 50};
        case 51:
            return {0, 51, 27};
        case 53:
            return {52, 27};
        case 55:
            return {22, 27, 53};
        case 57:
        case 59:
        case 61:
        case 63:
        case 65:
        case 67:
        case 69:
            return {51, 27};
        default:
            return {};
    }
}

bool Qor_OrbDevice::setMode(Mode mode) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    if (!locker.isLocked()) return false;
    return pSetMode(mode);
}

bool Qor_OrbDevice::pSetMode(Mode mode) {
    _mode = mode;
    return true;
}

bool Qor_OrbDevice::getHardwareUID(uint32_t words[4]) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    if (!locker.isLocked()) return false;
    return pGetHardwareUID(words);
}

std::map<Qor_OrbDevice::ComponentUid, std::vector<uint32_t>> Qor_OrbDevice::getHwUids() {
    std::map<ComponentUid, std::vector<uint32_t>> uids;
    uint32_t words[4] = {};
    if (getHardwareUID(words)) uids[ComponentUid_Hardware].assign(words, words + 4);
    if (isGetFlashUIDSupported()) {
        std::vector<uint32_t> flash;
        if (getComponentUID(flash, ComponentUid_Flash)) uids[ComponentUid_Flash] = flash;
    }
    return uids;
}

bool Qor_OrbDevice::isInterfaceSupported(Qor_InterfaceType type) const {
    // Firmware management (10) is offered by the models that can update their firmware:
    // they answer for it themselves.
    switch (type) {
        case Qor_InterfaceType_OrbSettings:
            return isCommunicationOpen();
        default:
            return Qor_Device::isInterfaceSupported(type);
    }
}

Qor_Interface* Qor_OrbDevice::getInterface(Qor_InterfaceType type) {
    switch (type) {
        case Qor_InterfaceType_FirmwareManagement:
            if (!isInterfaceSupported(type)) return Qor_Device::getInterface(type);
            return static_cast<Qor_FirmwareManagementInterface*>(this);
        case Qor_InterfaceType_OrbSettings:
            return static_cast<Qor_OrbSettingsInterface*>(this);
        default:
            return Qor_Device::getInterface(type);
    }
}

void Qor_OrbDevice::getDefaultMacAddress(uint8_t mac[6]) const {
    mac[0] = MAC_OUI_0;
    mac[1] = MAC_OUI_1;
    mac[2] = MAC_OUI_2;
    mac[3] = static_cast<uint8_t>(_serialNumber >> 16);
    mac[4] = static_cast<uint8_t>(_serialNumber >> 8);
    mac[5] = static_cast<uint8_t>(_serialNumber);
}

bool Qor_OrbDevice::pCheckSerialRange() const {
    const uint32_t serial = getSerialNumber();
    if (serial < getSerialMin() || serial > getSerialMax()) {
        QOR_SET_ERROR(kUnsupportedSerialNumber, std::string());
        return false;
    }
    return true;
}

bool Qor_OrbDevice::initialize(bool reload) {
    bool compatible = false;
    if (!checkDeviceFirmwareCompatible(compatible)) {
        Qor_Debug::writeErrorLine(this, "Qor_OrbDevice::initialize",
                                  "checkDeviceFirmwareCompatible "
                                  "returned false");
        return false;
    }
    if (!compatible) return false;
    if (!isConfigUpToDate(reload)) {
        Qor_Debug::writeErrorLine(this, "Qor_OrbDevice::initialize", "Unable to update parameter");
        return false;
    }
    if (!pCheckSerialRange()) return false;
    const bool initialized = Qor_Device::initialize(reload);
    _mode = Mode_Unknown;
    return initialized;
}

bool Qor_OrbDevice::initializeBusyDevice() {
    bool compatible = false;
    if (!checkDeviceFirmwareCompatible(compatible)) {
        Qor_Debug::writeErrorLine(this, "Qor_OrbDevice::initializeBusyDevice",
                                  ""
                                  "checkDeviceFirmwareCompatible returned false");
        return false;
    }
    if (!compatible) {
        Qor_Debug::writeErrorLine(this, "Qor_OrbDevice::initializeBusyDevice",
                                  ""
                                  "checkDeviceFirmwareCompatible set device not compatible");
        return false;
    }
    return pCheckSerialRange();
}

bool Qor_OrbDevice::pQueryExternalConfiguration(const std::string& uid, uint64_t& instanceId,
                                                std::vector<uint8_t>& record, uint64_t timeoutMs) {
    Qor_Qorstack* library = Qor_Qorstack::pInstance();
    Qor_InterCom* interCom = library ? library->getInterCom() : nullptr;
    if (!interCom) return false;
    return interCom->getDeviceConfigurationByUid(uid, instanceId, record, timeoutMs);
}

bool Qor_OrbDevice::pCheckExternalConfiguration(std::vector<uint8_t>& record) const {
    Qor_OrbConfigurationHeader header;
    if (record.size() != getConfigurationSize() || record.size() < sizeof(header)) {
        QOR_SET_ERROR(Qor_Error_OperationNotPermitted, "Configuration record of another size");
        return false;
    }
    std::memcpy(&header, record.data(), sizeof(header));
    if (!isSerialNumberValid() || header.serialNumber != getSerialNumber()) {
        QOR_SET_ERROR(Qor_Error_OperationNotPermitted, "Configuration record of another device");
        return false;
    }
    const Qor_DeviceTypeId typeId = getDeviceTypeId();
    const Qor_ProductCode product = Qor_OldProductCodeConverter::convertToProductCode(
        typeId, static_cast<int32_t>(header.productCode));
    const std::vector<Qor_ProductCode> supported = getSupportedProductsCodesForDeviceTypeId(typeId);
    const bool known = supported.empty() ||
                       std::find(supported.begin(), supported.end(), product) != supported.end();
    if (product == Qor_OldProductCodeConverter::OutOfRangeProductCode || !known) {
        QOR_SET_ERROR(Qor_Error_OperationNotPermitted, "Configuration record of another product");
        return false;
    }
    // The password stays the device's own business: it is never taken from another program.
    std::memset(record.data() + offsetof(Qor_OrbConfigurationHeader, password), 0,
                sizeof(header.password));
    return true;
}

bool Qor_OrbDevice::initializeBusyDeviceWithInterCom(uint64_t& instanceId) {
    const std::string uid = getUid();
    if (uid.empty()) return false;
    std::vector<uint8_t> record;
    if (!pQueryExternalConfiguration(uid, instanceId, record, InterComTimeoutMs)) return false;
    if (!pCheckExternalConfiguration(record)) return false;
    if (!loadExternalConfiguration(record)) return false;
    const bool initialized = initializeBusyDevice();
    setConfigDirty();
    _mode = Mode_Unknown;
    return initialized;
}

void Qor_OrbDevice::stateEntryAction(Qor_DeviceState oldState, Qor_DeviceState newState) {
    if (newState == Qor_DeviceState_DeviceDestroyed) clearSetting();
    Qor_Device::stateEntryAction(oldState, newState);
}

void Qor_OrbDevice::pAboutToBeDestroyed() { Qor_Device::pAboutToBeDestroyed(); }
