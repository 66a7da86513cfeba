#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Interfaces/Qor_IoPortInterface.h"
#include "OrbDevices/Varn/Qor_VarnFirmwareHolder.h"
#include "OrbDevices/Varn/Qor_VarnModel.h"

class Qor_Varn1A;

// What sets the Varn 1A's record and identity apart.
struct Qor_Varn1ATraits {
    using Configuration = Qor_Varn1AConfiguration;
    static constexpr uint32_t SerialMin = 470001;
    static constexpr uint32_t SerialMax = 472000;
    static constexpr uint32_t MacBlockStart = 199999;
    static constexpr uint32_t Universes = 6;
    static constexpr uint32_t Relays = 2;
    static constexpr bool BeatCondition = true;
    static constexpr bool HasUsbMode = true;
    static constexpr uint16_t OldKeysVersion = 0x0114;
    static constexpr uint16_t SyslogFirmware = 0x0100;
    static constexpr uint16_t FindMeFirmware = 0x0200;
    static constexpr const char* SecretPrefix = "varn1a";
    static const Qor_OrbRtc::Fields& rtcFields() { return Qor_OrbRtc::Fields_Varn1A; }
    static const Qor_OrbEthernetInterface::Fields& ethernetFields() {
        return Qor_OrbEthernetInterface::Fields_Varn1A;
    }
    static const Qor_OrbInternetInterface::Fields& internetFields() {
        return Qor_OrbInternetInterface::Fields_Varn1A;
    }
    static const Qor_OrbDevice::LogFields& logFields() { return Qor_OrbDevice::LogFields_Varn1A; }
    // The device's parameter words and their check word.
    static void completeDefaults(Configuration& record);
};

// The Varn 1A: six universes, two relays, five buttons, DALI, a flash disk and an SD card.
class Qor_Varn1A : public Qor_VarnModel<Qor_Varn1A, Qor_Varn1ATraits>, public Qor_Varn1A_Firmware {
public:
    static constexpr Qor_DeviceTypeId DeviceType = Qor_DeviceType_Varn1A;
    static constexpr const char* Picture = "VARN1A.svg";
    static constexpr uint32_t ButtonCount = 5;
    static const char* const buttonNames[ButtonCount];
    static constexpr uint32_t DriveCount = 2;
    static const wchar_t* const DriveNames[DriveCount];
    static const std::vector<Qor_IoPortInterface::OutputDescription> outputDescription;
    static const char* const RcProperties[4];
    static constexpr uint8_t DaliLineCount = 2;
    // Outputs and module versions from this firmware on.
    static constexpr uint16_t OutputFirmware = 0x0100;

    Qor_Varn1A();
    ~Qor_Varn1A() override;

    bool isGetFlashUIDSupported() override { return true; }
};
