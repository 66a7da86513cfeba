/*
 * Plays a device in bootloader mode: the calls that hand over identity, firmware and the exit
 * succeed, raise `calls` and leave what they were given in public members for the test to check.
 * The remaining overrides return fixed values and are not counted.
 */
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "Firmware/Qor_BootloaderInterface.h"
#include "support/ProductionServer/TestInterfaceDevice.h"

// A device in bootloader mode that records what production asks of it; its transfer
// reports two progress steps.
class TestBootloaderDevice
    : public TestInterfaceDevice<Qor_BootloaderInterface, Qor_InterfaceType_Bootloader> {
public:
    // The four words are copied, so the caller's array may go away afterwards.
    explicit TestBootloaderDevice(const uint32_t uid[4])
        : TestInterfaceDevice("BL-UID", "bl-path") {
        for (int i = 0; i < 4; ++i) _uid[i] = uid[i];
    }

    bool getHardwareUID(uint32_t words[4]) override {
        ++calls;
        for (int i = 0; i < 4; ++i) words[i] = _uid[i];
        return true;
    }
    bool writeFlashProductionBuffer(const uint8_t* key, std::vector<uint8_t> data) override {
        ++calls;
        // Exactly 33 bytes are read from the bare pointer, so the caller's buffer must hold at
        // least that many.
        keyBlock.assign(key, key + 33);
        image = std::move(data);
        // Key block and image are stored before the first progress step, so a listener that looks
        // at them during the callback already finds the new data.
        emitFirmwareUpdatingBlProgress(this, 1, 2, Qor_WString(L"Production Progress"));
        emitFirmwareUpdatingBlProgress(this, 2, 2, Qor_WString(L"Production Progress"));
        return true;
    }
    bool exitBootloaderMode(bool) override {
        ++calls;
        ++exits;
        return true;
    }
    // Reports the same four words as getHardwareUID, so both ways of asking agree.
    HwUids getHwUids() override {
        ++calls;
        return {{ComponentUid_NxpUid, std::vector<uint32_t>(_uid, _uid + 4)}};
    }
    uint16_t getDeviceBlVersion() override { return 0x0102; }

    bool updateFirmware(Qor_FirmwareChannel) override { return false; }
    bool exitBootloaderModeAndSynchronizeDevice(bool, Qor_Device*) override { return false; }
    bool exitBootloaderModeAndgetOldDevice(bool, Qor_Device*&, uint16_t) override { return false; }
    uint32_t getSerialNumber() override { return 0; }
    std::string getUserFirmwareChannelName(Qor_FirmwareChannel) const override { return ""; }
    int getProductionKey(uint16_t) const override { return -1; }
    uint32_t getLibraryFirmwareVersion(Qor_FirmwareChannel) const override { return 0; }
    int64_t getLibraryFirmwareDate(Qor_FirmwareChannel) const override { return 0; }
    bool getComponentUID(std::vector<uint32_t>&, ComponentUid) override { return false; }
    bool isGetFlashUIDSupported() override { return false; }
    bool installBackupFirmware() override { return false; }

    // Atomic, so a test can poll the counts while another thread drives the device. One exit
    // raises both counters.
    std::atomic<int> calls{0}, exits{0};
    std::vector<uint8_t> keyBlock, image;

private:
    uint32_t _uid[4];
};
