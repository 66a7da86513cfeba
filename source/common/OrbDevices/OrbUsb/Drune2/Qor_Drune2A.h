#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2AC.h"
#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2FirmwareSet.h"
#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2Model.h"

// The Drune2A's 432-byte record as the panel keeps it; fields the library does not read are
// carried unchanged.
#pragma pack(push, 1)
struct Qor_Drune2AConfiguration {
    Qor_OrbConfigurationHeader header;
    uint8_t timeChange[4];
    Qor_OrbDevice::DMXConf dmx[3];
    uint32_t deviceWord;
    int32_t timeZone;
    uint32_t reserved68;
    double latitude;
    double longitude;
    uint16_t startScene;  // scene index - 1
    uint16_t reserved90;
    uint8_t reserved92[4];
    uint8_t reserved96;
    uint8_t dimmerRange;
    uint8_t colorMode;
    uint8_t colorDimmerZone;
    uint8_t switchFunction;
    uint8_t reserved101;
    Qor_Drune2UiStateMachine::UiStateMachineK2 stateMachine;
    uint8_t BlackOutScene[142];
    static const Qor_Drune2AC::Layout& layout();
};
#pragma pack(pop)

// The Drune2A panel: three touch buttons and an input port, one plain universe, a computed
// show of up to 24 scenes in 4 KiB. A stored record makes the panel restart by itself.
class Qor_Drune2A : public Qor_Drune2Model<Qor_Drune2AC, Qor_Drune2A, Qor_Drune2A_Firmware,
                                           Qor_Drune2AConfiguration> {
public:
    static constexpr uint16_t Pid = 0x0461;
    static constexpr uint16_t BootPid = 0x0460;
    static constexpr Qor_DeviceTypeId DeviceType = Qor_DeviceType_Drune2A;
    static constexpr uint32_t SerialMin = 450001;
    static constexpr uint32_t SerialMax = 454000;
    static constexpr const char* UniverseName = "Qor_Drune2";
    static constexpr const char* Picture = "DRUNE2.svg";
    static constexpr uint32_t HwDmxBufferSize = 128;
    static constexpr uint32_t SettingsFirmware = 0;
    static constexpr bool StackReadyRequest = false;
    static constexpr unsigned int MaxPortCount = 1;
    static constexpr uint32_t SettleMs = 200;
    static const Configuration DefaultConfiguration;
    static constexpr DefaultConfigVariant DefaultConfigKind = DefaultConfig_Standard;
    static std::set<Qor_DmxUniverse::Qor_IoGender> ioGenders() {
        return {Qor_DmxUniverse::IoGender_TerminalBlock};
    }

    Qor_Drune2A(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_Drune2A() override;
    static bool performStaticTest();

    int32_t getSwitchFunction() const override { return _configuration.switchFunction; }
    bool setSwitchFunction(int32_t function) override {
        return pStoreSwitchFunction(_configuration.switchFunction, function);
    }
    // The panel applies a written record by restarting: the same object follows it onto
    // its returning connection.
    bool storeSettings(bool) override;
    bool restoreDefaultSettings(bool) override;
};
