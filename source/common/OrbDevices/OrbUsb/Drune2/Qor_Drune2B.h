#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2BSettings.h"
#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2FirmwareSet.h"
#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2Link.h"
#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2Model.h"

// The Drune2B's 808-byte record as the panel keeps it.
#pragma pack(push, 1)
struct Qor_Drune2BConfiguration {
    Qor_OrbConfigurationHeader header;
    uint8_t timeChange[4];
    Qor_OrbDevice::DMXConf dmx[3];
    uint32_t deviceWord;
    int32_t timeZone;
    double latitude;
    double longitude;
    uint16_t startScene;  // scene index - 1
    uint8_t reserved86[4];
    uint8_t reserved90;
    uint8_t dimmerRange;
    uint8_t reserved92;
    uint8_t colorDimmerZone;
    uint8_t reserved94[4];
    Qor_Drune2UiStateMachine::UiStateMachineK2 stateMachine;
    uint8_t BlackOutScene[522];
    static const Qor_Drune2BSettings::Layout& layout();
};
#pragma pack(pop)

// The Drune2B panel: four buttons, one universe enciphered under a DH-RSA link keyed at every
// full open from the provisioned modulus "drune2b.rsa_n" (without it the open fails), a
// computed show of up to 99 scenes; settings from firmware 1.46. A stored record makes the
// panel restart by itself.
class Qor_Drune2B : public Qor_Drune2Model<Qor_Drune2BSettings, Qor_Drune2B, Qor_Drune2B_Firmware,
                                           Qor_Drune2BConfiguration>,
                    public Qor_Drune2Link {
public:
    static constexpr uint16_t Pid = 0x0501;
    static constexpr uint16_t BootPid = 0x0500;
    static constexpr Qor_DeviceTypeId DeviceType = Qor_DeviceType_Drune2B;
    static constexpr uint32_t SerialMin = 550001;
    static constexpr uint32_t SerialMax = 555000;
    static constexpr const char* UniverseName = "Qor_Drune2DmxUniverse";
    static constexpr const char* Picture = "DRUNE2B.svg";
    static constexpr uint32_t HwDmxBufferSize = 512;
    static constexpr bool StackReadyRequest = true;
    static constexpr unsigned int MaxPortCount = 255;
    static constexpr uint32_t BackwardCompatibilityFirmware = 0x0093;
    static constexpr uint32_t SettleMs = 100;
    static const Configuration DefaultConfiguration;
    static constexpr DefaultConfigVariant DefaultConfigKind = DefaultConfig_Standard;
    static const std::vector<std::string>& buttonNames();
    static std::set<Qor_DmxUniverse::Qor_IoGender> ioGenders() {
        return {Qor_DmxUniverse::IoGender_TerminalBlock, Qor_DmxUniverse::IoGender_Rj45};
    }

    Qor_Drune2B(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_Drune2B() override;
    static bool performStaticTest();

    uint32_t getAsyncUsbDmxOutSupport() override { return 0; }
    bool isDeviceSideBackwardCompatibilitySupported() override {
        return getDeviceFirmwareVersion() >= BackwardCompatibilityFirmware;
    }
    bool pEncryptDmx(uint8_t* bytes, uint32_t length) override {
        return Cipher::encryptBuffer(bytes, length);
    }
    bool storeSettings(bool) override;
    bool restoreDefaultSettings(bool) override;

protected:
    bool pStartLink() override { return startLink(); }
};
