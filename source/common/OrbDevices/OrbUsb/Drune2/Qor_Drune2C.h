#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2AC.h"
#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2FirmwareSet.h"
#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2Link.h"
#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2Model.h"

// The Drune2C's 422-byte record: the Drune2A's without its words at 68 and 90 and with a
// shorter blackout scene.
#pragma pack(push, 1)
struct Qor_Drune2CConfiguration {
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
    uint8_t colorMode;
    uint8_t colorDimmerZone;
    uint8_t switchFunction;
    uint8_t reserved95;
    Qor_Drune2UiStateMachine::UiStateMachineK2 stateMachine;
    uint8_t BlackOutScene[138];
    static const Qor_Drune2AC::Layout& layout();
};
#pragma pack(pop)

// The Drune2C panel: the Drune2A's buttons, port, show and settings over a DH-RSA link keyed
// at every full open from the provisioned modulus "drune2c.rsa_n" (without it the open
// fails); its stack reports readiness by request 0x26, and a stored record is applied by
// restarting the panel unless asked not to.
class Qor_Drune2C : public Qor_Drune2Model<Qor_Drune2AC, Qor_Drune2C, Qor_Drune2C_Firmware,
                                           Qor_Drune2CConfiguration>,
                    public Qor_Drune2Link {
public:
    static constexpr uint16_t Pid = 0x0521;
    static constexpr uint16_t BootPid = 0x0520;
    static constexpr Qor_DeviceTypeId DeviceType = Qor_DeviceType_Drune2C;
    static constexpr uint32_t SerialMin = 454001;
    static constexpr uint32_t SerialMax = 470000;
    static constexpr const char* UniverseName = "Qor_Drune2C";
    static constexpr const char* Picture = "DRUNE2.svg";
    static constexpr uint32_t HwDmxBufferSize = 128;
    static constexpr uint32_t SettingsFirmware = 0;
    static constexpr bool StackReadyRequest = true;
    static constexpr unsigned int MaxPortCount = 1;
    static const Configuration DefaultConfiguration;
    static constexpr DefaultConfigVariant DefaultConfigKind = DefaultConfig_Standard;
    static std::set<Qor_DmxUniverse::Qor_IoGender> ioGenders() {
        return {Qor_DmxUniverse::IoGender_Unknown};
    }

    Qor_Drune2C(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_Drune2C() override;
    static bool performStaticTest();

    uint32_t getAsyncUsbDmxOutSupport() override { return 0; }
    int32_t getSwitchFunction() const override { return _configuration.switchFunction; }
    bool setSwitchFunction(int32_t function) override {
        return pStoreSwitchFunction(_configuration.switchFunction, function);
    }
    bool pEncryptDmx(uint8_t* bytes, uint32_t length) override {
        return Cipher::encryptBuffer(bytes, length);
    }
    // Without a restart the connection keeps reporting hot-plug events.
    bool storeSettings(bool withoutRestart) override;
    bool restoreDefaultSettings(bool withoutRestart) override;

protected:
    bool pStartLink() override { return startLink(); }

private:
    bool pWriteAndRestart(bool withoutRestart, bool defaults);
};
