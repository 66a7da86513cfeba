#pragma once

#include <cstdint>
#include <string>

#include "Qorvane/Qor_Interface.h"

namespace Qorvane {

// Firmware versions, dates, channels and updates of a device (interface type 10).
// Versions are BCD words: 0x0112 is 1.12. Channels: 0 stable, 1 beta, 2 testing, 3 old keys.
class Qor_FirmwareManagementInterface : public Qor_Interface {
public:
    explicit Qor_FirmwareManagementInterface(uint64_t handle) : Qor_Interface(handle) {}

    Qor_InterfaceType getInterfaceType() const override {
        return Qor_InterfaceType::FirmwareManagement;
    }
    std::string getInterfaceName() const override;
    int32_t getDeviceFirmwareVersion() const;
    int64_t getDeviceFirmwareDate() const;
    // 0 with error 67 for a channel outside 0 to 3.
    int32_t getLibraryFirmwareVersion(int32_t channel) const;
    int64_t getLibraryFirmwareDate() const;
    bool canUpdateFirmware();
    // Always the stable channel: the argument is not passed on.
    bool updateFirmware(int32_t ignored);
    int64_t getPeripheralFirmwareCount();
    bool updatePeripheral(uint32_t index);
    bool isDeviceFirmwareCompatible();
    bool enterBootloaderMode(bool wait);
    // The handle of the device in bootloader mode (0 when there is none).
    uint64_t enterBootloaderModeAndGetDevice(bool wait);
    std::string getUserFirmwareChannelName(int32_t channel) const;
    // Handles of library firmware-progress listeners.
    void addCallBackOnProgress(uint64_t listener);
    void removeCallBackOnProgress(uint64_t listener);

    static std::string BCDVersionToString(uint64_t interfaceHandle, int32_t v);
    std::string BCDVersionToString(int32_t v) const;
};

}  // namespace Qorvane
