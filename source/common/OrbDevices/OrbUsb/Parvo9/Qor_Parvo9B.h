#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9AModel.h"
#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9B_Firmware.h"
#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9MConfiguration.h"
#include "Runtime/Qor_StaticTest.h"

// The Parvo 9B: the Parvo 9A with four buttons, a computed show of 255 scenes and 28 KiB,
// the 512-bit DH-RSA link ("parvo9b.rsa_n"), RDM from firmware 1.22, the 90-byte record
// stored from firmware 1.21 (the Parvo 9M's layout), synchronous DMX output and a stack that
// is polled until ready.
class Qor_Parvo9B
    : public Qor_Parvo9AModel<Qor_Parvo9B, Qor_Parvo9B_Firmware, Qor_Parvo9MConfiguration, 512u> {
public:
    static constexpr uint16_t Pid = 0x0511;
    static constexpr uint16_t BootPid = 0x0510;
    static constexpr Qor_DeviceTypeId DeviceType = Qor_DeviceType_Parvo9B;
    static constexpr uint32_t SerialMin = 340001;
    static constexpr uint32_t SerialMax = 379000;
    // From 1.21: record writes, stored settings and show erase.
    static constexpr uint32_t SettingsFirmware = 0x0121;
    static constexpr uint32_t RdmFirmware = 0x0122;
    static constexpr bool Rdm = true;
    static constexpr const char* UniverseName = "Qor_Parvo9B_DmxUniverse";
    static constexpr uint8_t RequestStackReady = 0x26;
    // A device that stays busy longer is taken as not answering (17).
    static constexpr uint64_t StackReadyTimeoutMs = 5000;
    static const Configuration DefaultConfiguration;
    static constexpr DefaultConfigVariant DefaultConfigKind = DefaultConfig_Standard;
    static const std::vector<std::string>& buttonNames();

    // RDM from firmware 1.22 whatever the record says; the other modes as the newer-NXP line
    // decides them, without the family's firmware-date rule for event input.
    class Qor_Parvo9B_DmxUniverse : public Universe {
    public:
        using Universe::Universe;
        bool isIoModeSupported(Qor_IoMode mode) const override;
    };

    Qor_Parvo9B(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_Parvo9B() override;
    static Qor_Device* create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);

    uint32_t getAsyncUsbDmxOutSupport() override { return 0; }
    // Polls request 0x26 until the device answers 0; false when a read fails, 17 when it is
    // still busy after StackReadyTimeoutMs.
    bool isUsbStackReady() override;
    // 19 below firmware 1.21, nothing written.
    bool writeRawConfig(const uint8_t* data, uint32_t size) override;
    bool supportEraseShow() const override {
        return getDeviceFirmwareVersion() >= SettingsFirmware;
    }
    static bool performStaticTest() {
        return Qor_StaticTest::firmwareVersions(TestingFirmwareVersion, StableFirmwareVersion,
                                                FirmwareVersionMin);
    }

    bool storeSettings(bool) override { return writeConfig(_configuration); }
    bool restoreDefaultSettings(bool) override;

protected:
    Qor_DmxUniverse* pNewUniverse(const Qor_DmxUniverse::DongleInfo& info) override;
};
