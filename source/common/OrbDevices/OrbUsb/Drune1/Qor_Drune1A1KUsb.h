#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "OrbDevices/Drune1/Qor_Drune1A1K.h"
#include "OrbDevices/Drune1/Qor_Drune1A1K_Firmware.h"
#include "OrbDevices/OrbUsb/Drune1/Qor_Drune1Usb.h"
#include "OrbDevices/Qor_FirmwareChannelModel.h"

// A Drune 1A1K on USB: one plain line, its 72-byte record in 64-byte requests written on every
// store without a restart, no firmware update. The USB factory never builds it (product 0x401
// below USB serial 0x3E8 is refused); a client may construct it on a transfer.
class Qor_Drune1A1KUsb : public Qor_Drune1A1K,
                         public Qor_FirmwareChannelModel<Qor_Drune1Usb, Qor_Drune1A1K_Firmware>,
                         public Qor_Drune1A1K_Firmware {
public:
    static constexpr uint16_t Pid = 0x401;
    static constexpr uint16_t BootPid = 0x400;

    Qor_Drune1A1KUsb(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_Drune1A1KUsb() override;

    using Qor_Drune1A1K::setDmxSettings;
    using Qor_Drune1Usb::getInterface;
    using Qor_OrbDevice::isConfigUpToDate;

    uint16_t getPid() const override { return Pid; }
    uint16_t getBootLoaderPid() const override { return BootPid; }
    uint32_t getAsyncUsbDmxOutSupport() override { return 0; }
    bool isConfigUpToDate(bool) override { return pReadRecordWhenNeeded(*this); }
    bool readRawConfig(uint8_t* data, uint32_t size) override {
        return readRawConfigOldUsb(data, size);
    }
    bool writeRawConfig(const uint8_t* data, uint32_t length) override {
        return writeRawConfigOldUsb(data, length);
    }
    bool initMemberFromConfiguration(const Configuration& record) override;
    uint32_t getUniversesCount() override { return UniverseCount; }
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override {
        return pBuildUniverse(index, UniverseCount);
    }
    // The record, changed or not, under the device's identity; no restart.
    bool storeSettings(bool) override;
    // The default record under the device's identity, then read back.
    bool restoreDefaultSettings(bool) override;
    bool isDhcpReleaseSupported() override { return false; }
    bool isDeviceSideBackwardCompatibilitySupported() override { return false; }

    bool canUpdateFirmware() override { return false; }
    static bool performStaticTest() { return true; }
};
