#pragma once

#include <cstdint>

#include "Firmware/Qor_FirmwareManagementInterface.h"

// The firmware face of a test device: versions the test sets, a bootloader update that
// brings the library's version, firmware writes counted.
class TestFirmwareInterface : public Qor_FirmwareManagementInterface {
public:
    uint16_t getDeviceFirmwareVersion() const override { return firmware; }
    bool checkDeviceFirmwareCompatible(bool& compatible) override {
        compatible = true;
        return true;
    }
    bool updateAllFirmwares(Qor_FirmwareChannel, bool) override { return false; }
    bool canUpdateBootloader() override { return updatable; }
    bool getDeviceBootloaderVersion(uint16_t& version) override {
        version = bootloader;
        return true;
    }
    uint32_t getLibraryBootloaderVersion() const override { return 0x0200; }
    bool updateBootloader() override {
        bootloader = 0x0200;
        return true;
    }
    bool updateFirmware(Qor_FirmwareChannel) override {
        ++firmwareWrites;
        return true;
    }

    uint16_t firmware = 0x0110, bootloader = 0x0200;
    bool updatable = true;
    int firmwareWrites = 0;
};
