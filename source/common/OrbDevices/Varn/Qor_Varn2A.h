#pragma once

#include <cstdint>

#include "OrbDevices/Varn/Qor_VarnFirmwareHolder.h"
#include "OrbDevices/Varn/Qor_VarnModel.h"

class Qor_Varn2A;

// What sets the Varn 2A's record and identity apart.
struct Qor_Varn2ATraits {
    using Configuration = Qor_Varn2AConfiguration;
    static constexpr uint32_t SerialMin = 50001;
    static constexpr uint32_t SerialMax = 53000;
    static constexpr uint32_t MacBlockStart = 421149;
    static constexpr uint32_t Universes = 3;
    static constexpr uint32_t Relays = 0;
    static constexpr bool BeatCondition = false;
    static constexpr bool HasUsbMode = false;
    static constexpr uint16_t OldKeysVersion = 0x0012;
    static constexpr uint16_t SyslogFirmware = 0;
    static constexpr uint16_t FindMeFirmware = 0;
    static constexpr const char* SecretPrefix = "varn2a";
    static const Qor_OrbRtc::Fields& rtcFields() { return Qor_OrbRtc::Fields_Varn2A; }
    static const Qor_OrbEthernetInterface::Fields& ethernetFields() {
        return Qor_OrbEthernetInterface::Fields_Varn2A;
    }
    static const Qor_OrbInternetInterface::Fields& internetFields() {
        return Qor_OrbInternetInterface::Fields_Varn2A;
    }
    static const Qor_OrbDevice::LogFields& logFields() { return Qor_OrbDevice::LogFields_Varn2A; }
    static void completeDefaults(Configuration&) {}
};

// The Varn 2A: three universes, four buttons, a rotary switch and an SD card.
class Qor_Varn2A : public Qor_VarnModel<Qor_Varn2A, Qor_Varn2ATraits>, public Qor_Varn2A_Firmware {
public:
    static constexpr Qor_DeviceTypeId DeviceType = Qor_DeviceType_Varn2A;
    static constexpr const char* Picture = "VARN2A.svg";
    static constexpr uint32_t ButtonCount = 4;
    static const char* const buttonNames[ButtonCount];
    static constexpr uint32_t DriveCount = 1;
    static const wchar_t* const DriveNames[DriveCount];
    static constexpr uint32_t SliderMax = 9;
    static constexpr uint8_t DaliLineCount = 0;

    Qor_Varn2A();
    ~Qor_Varn2A() override;
};
