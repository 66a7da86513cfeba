/*
 * Supplies the defaults for firmware handling, so a device class overrides just the operations it
 * has. The defaults refuse and set an error, while canUpdateAllFirmwares combines the overridable
 * queries into one answer. Progress reports go from the emitting update code to the registered
 * listeners.
 */
#include "Qor_FirmwareManagementInterface.h"

#include <cstdio>

#include "Qor_Object.h"

namespace {

// Peripherals exist only where a model declares them: asking about one here is a misuse.
bool peripheralUsageError() {
    // Sets a usage error rather than "not supported", so a caller can tell the two refusals apart.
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

// The size, data and key getters refuse alike: 0 or null together with the error, so a caller must
// check before using the pointers.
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

bool Qor_FirmwareManagementInterface::enterBootloaderMode() { return pNotSupported(); }

// A peripheral blocks the answer only if it needs an update and cannot get one. The order of the
// test matters: canUpdatePeripheral is not asked about an up-to-date peripheral, so its default
// sets no error there.
bool Qor_FirmwareManagementInterface::canUpdateAllFirmwares() {
    if (!canUpdateFirmware()) return false;
    const uint32_t count = getPeripheralFirmwareCount();
    for (uint32_t i = 0; i < count; ++i)
        if (needUpdatePeripheral(i) && !canUpdatePeripheral(i)) return false;
    return true;
}

// Prints the bytes in hexadecimal, which shows BCD digits as they are: 0x0123 gives "1.23" and
// 0x0205 gives "2.05".
std::string Qor_FirmwareManagementInterface::BCDVersionToString(uint32_t version) {
    // The longest result, "ffffff.ff", needs 10 bytes with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%x.%02x", version / 256, version % 256);
    return text;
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
