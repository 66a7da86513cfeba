#include "Firmware/Qor_FirmwareManagementInterface.h"

#include <sstream>

#include "Firmware/Qor_FirmwareRegistry.h"
#include "Runtime/Qor_Object.h"

namespace {

// Peripherals exist only where a model declares them: asking about one here is a misuse.
bool peripheralUsageError() {
    QOR_SET_ERROR(Qor_Error_UsageError, std::string());
    return false;
}

}  // namespace

bool Qor_FirmwareManagementInterface::updateFirmware(Qor_FirmwareChannel) {
    return pNotSupported();
}

bool Qor_FirmwareManagementInterface::updateBootloader() { return pNotSupported(); }

bool Qor_FirmwareManagementInterface::getDeviceBootloaderVersion(uint16_t&) {
    return pNotSupported();
}

uint32_t Qor_FirmwareManagementInterface::getLibraryBootloaderSize() const {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return 0;
}

const uint8_t* Qor_FirmwareManagementInterface::getLibraryBootloaderData() const {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return nullptr;
}

const uint8_t* Qor_FirmwareManagementInterface::getLibraryBootloaderKey() const {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return nullptr;
}

bool Qor_FirmwareManagementInterface::canUpdatePeripheral(uint32_t) {
    return peripheralUsageError();
}

bool Qor_FirmwareManagementInterface::updatePeripheral(uint32_t, bool) {
    return peripheralUsageError();
}

bool Qor_FirmwareManagementInterface::enterBootloaderMode(bool, uint8_t) { return pNotSupported(); }

Qor_Device* Qor_FirmwareManagementInterface::enterBootloaderModeAndGetDevice(bool) {
    pNotSupported();
    return nullptr;
}

std::string Qor_FirmwareManagementInterface::getUserFirmwareChannelName(
    Qor_FirmwareChannel channel) const {
    const std::string name = Qor_FirmwareRegistry::channelName(channel);
    if (name.empty()) QOR_SET_ERROR(Qor_Error_InvalidArgument, std::string());
    return name;
}

int64_t Qor_FirmwareManagementInterface::getLibraryFirmwareDate(Qor_FirmwareChannel) const {
    pNotSupported();
    return 0;
}

int64_t Qor_FirmwareManagementInterface::getLibraryBootloaderDate() const {
    pNotSupported();
    return 0;
}

bool Qor_FirmwareManagementInterface::installBackupFirmware() { return pNotSupported(); }

Qor_WString Qor_FirmwareManagementInterface::getBackupFirmwareName() {
    if (isBackupFirmwareSupported()) return Qor_WString(L"backup");
    pNotSupported();
    return Qor_WString();
}

Qor_Version Qor_FirmwareManagementInterface::askModuleVersion(uint8_t) {
    pNotSupported();
    return Qor_Version();
}

std::vector<Qor_FirmwareManagementInterface::ModuleVersionItem>
Qor_FirmwareManagementInterface::getModulesVersionsVector() {
    _moduleVersions.clear();
    for (Qor_FirmwareModule module = Qor_FirmwareModule_VornSdk; module < ModuleCount; module++) {
        if (!isModuleVersionSupported(static_cast<uint8_t>(module))) continue;
        ModuleVersionItem item;
        item.module = module;
        item.name = getModuleName(module);
        item.version = askModuleVersion(static_cast<uint8_t>(module));
        if (item.version.getMajor() || item.version.getMinor() || item.version.getThird())
            _moduleVersions.push_back(item);
    }
    return _moduleVersions;
}

Qor_Version Qor_FirmwareManagementInterface::getModuleVersion(Qor_FirmwareModule module) {
    if (!isModuleVersionSupported(Qor_FirmwareModule_VornSdk)) {
        pNotSupported();
        return Qor_Version();
    }
    if (_moduleVersions.empty()) return askModuleVersion(static_cast<uint8_t>(module));
    for (const ModuleVersionItem& item : _moduleVersions)
        if (item.module == module) return item.version;
    QOR_SET_ERROR(Qor_Error_Qor_FirmwareTooOld, std::string());
    return Qor_Version();
}

std::string Qor_FirmwareManagementInterface::getModuleName(Qor_FirmwareModule module) {
    static const char* const names[ModuleCount] = {"VORN_SDK", "NXP_SDK", "LWIP", "FatFs", "NSA"};
    return module >= 0 && module < ModuleCount ? names[module] : "Unknown Module";
}

std::map<Qor_DeviceTypeId, Qor_FirmwareManagementInterface::Qor_FirmwareVersionRecord>
Qor_FirmwareManagementInterface::getEmbeddedFirmwareVersion(Qor_FirmwareChannel channel) {
    std::map<Qor_DeviceTypeId, Qor_FirmwareVersionRecord> table;
    if (channel < Qor_FirmwareChannel_Stable || channel > Qor_FirmwareChannel_Testing) return table;
    for (const Qor_FirmwareHolderEntry& model : Qor_FirmwareRegistry::models()) {
        const Qor_FirmwareRegistryChannel& entry = model.channels[channel];
        table[model.model] = {static_cast<uint16_t>(entry.version), entry.date};
    }
    return table;
}

bool Qor_FirmwareManagementInterface::canUpdateAllFirmwares() {
    if (!canUpdateFirmware()) return false;
    const uint32_t count = getPeripheralFirmwareCount();
    for (uint32_t i = 0; i < count; ++i)
        if (needUpdatePeripheral(i) && !canUpdatePeripheral(i)) return false;
    return true;
}

std::string Qor_FirmwareManagementInterface::BCDVersionToString(int version) {
    const auto hex = [](int part) {
        std::ostringstream out;
        out << std::hex << static_cast<uint32_t>(part);
        return out.str();
    };
    std::string low = hex(version % 256);
    if (low.size() == 1) low = "0" + low;
    return hex(version / 256) + "." + low;
}

int Qor_FirmwareManagementInterface::BCDVersionToInt(unsigned int version) {
    return static_cast<int>((version & 0xF) + 10 * ((version >> 4) & 0xF) +
                            100 * ((version >> 8) & 0xF) + 1000 * ((version >> 12) & 0xF));
}

void Qor_FirmwareManagementInterface::addCallBackOnProgress(CallBackOnProgress* listener) {
    if (listener) _progressListeners.addListener(listener);
}

void Qor_FirmwareManagementInterface::removeCallBackOnProgress(CallBackOnProgress* listener) {
    _progressListeners.removeListener(listener);
}

void Qor_FirmwareManagementInterface::emitFirmwareUpdatingProgress(const Qor_Device* device,
                                                                   uint32_t step, uint32_t count,
                                                                   const Qor_WString& text) {
    _progressListeners.emitListener(&CallBackOnProgress::onFirmwareUpdatingProgress, device, step,
                                    count, text);
}
