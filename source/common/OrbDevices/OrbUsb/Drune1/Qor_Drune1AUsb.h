#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Cryptography/Qor_OrbSimpleAesCryptography.h"
#include "OrbDevices/Drune1/Qor_Drune1A.h"
#include "OrbDevices/Drune1/Qor_Drune1A_Firmware.h"
#include "OrbDevices/OrbUsb/Drune1/Qor_Drune1Usb.h"
#include "OrbDevices/Qor_FirmwareChannelModel.h"

// A Drune 1A on USB (product 0x401 from USB serial 0x3E8 on, device type 31): its 96-byte
// record in 64-byte requests, two lines whose 64-byte blocks go under the model's fixed
// AES-256 key and IV (keyed at every full open, which fails without them), the clock's
// position by its own request, the model's store restarting through the bootloader path.
class Qor_Drune1AUsb : public Qor_Drune1A,
                       public Qor_FirmwareChannelModel<Qor_Drune1Usb, Qor_Drune1A_Firmware>,
                       public Qor_Drune1A_Firmware,
                       public Qor_OrbSimpleAesCryptography {
public:
    static constexpr uint16_t Pid = 0x401;
    static constexpr uint16_t BootPid = 0x400;
    // The device checks compatibility itself from this firmware on.
    static constexpr uint32_t DeviceSideCompatibilityFirmware = 0x0120;

    Qor_Drune1AUsb(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_Drune1AUsb() override;
    static Qor_Device* create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);

    using Qor_Drune1A::getSettingValue;
    using Qor_Drune1A::setDmxSettings;
    using Qor_Drune1A::setSettingValue;
    using Qor_Drune1Usb::getInterface;
    using Qor_OrbDevice::isConfigUpToDate;

    uint16_t getPid() const override { return Pid; }
    uint16_t getBootLoaderPid() const override { return BootPid; }
    Qor_DeviceTypeId getDeviceTypeId() const override { return Qor_DeviceType_Drune1A; }
    uint32_t getAsyncUsbDmxOutSupport() override { return 0; }
    bool isConfigUpToDate(bool) override { return pReadRecordWhenNeeded(*this); }
    bool readRawConfig(uint8_t* data, uint32_t size) override {
        return readRawConfigOldUsb(data, size);
    }
    // The USB base's kept word goes to byte 36.
    bool writeRawConfig(const uint8_t* data, uint32_t length) override;
    bool initMemberFromConfiguration(const Configuration& record) override;
    bool isDeviceSideBackwardCompatibilitySupported() override {
        return getDeviceFirmwareVersion() >= DeviceSideCompatibilityFirmware;
    }
    // The holder's maximum (1.19) sits below the minimum, which would take 1.1A to 1.1F for
    // newer firmware than the library's: they are older, and need the upgrade. 1.20 still
    // goes through the device's own check.
    uint32_t getCompatibleFirmwareMax() const override {
        return DeviceSideCompatibilityFirmware - 1;
    }
    uint32_t getUniversesCount() override { return UniverseCount; }
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override {
        return pBuildUniverse(index, UniverseCount);
    }
    bool getSunriseSunsetParam(int& timeZone, double& latitude, double& longitude) override {
        return getSunriseSunsetParam_SpecificVR(timeZone, latitude, longitude);
    }
    bool setSunriseSunsetParam(int timeZone, double latitude, double longitude) override {
        return setSunriseSunsetParam_SpecificVR(timeZone, latitude, longitude);
    }
    bool isDhcpReleaseSupported() override { return false; }

    static bool performStaticTest();

    // The model's key and IV, the same on every Drune 1A.
    const uint8_t* getAesSecret() override { return aes256Secret(); }
    const uint8_t* getAesIV() override { return aes256Iv(); }

protected:
    bool pRestartAfterStore() override { return restart(false, true); }
};
