#pragma once

#include <cstddef>
#include <cstdint>

#include "ObjectModel/Qor_DeviceTypeId.h"

// What tells one model's bootloader class from another: identity, firmware holder,
// production key ids (below and from bootloader version 2.00) and its differences.
struct Qor_BootloaderModelFacts {
    const char* className;
    const char* objectName;
    const char* holder;
    int32_t typeId;
    uint16_t pid;
    const char* picture;
    int32_t productionKeyOld;
    int32_t productionKeyNew;
    bool oldKeysRedirect;  // bootloaders below 2.00 take the OLD KEYS image whatever asked
    bool externalFlash;    // a second image per channel into external flash (Varn 1A)
    bool flashUid;         // reports the external flash's unique id
    bool backupFirmware;   // "Grendle Standalone"
};

enum Qor_BootloaderModel : size_t {
    Qor_BootloaderModel_Parvo7A,
    Qor_BootloaderModel_Parvo7B,
    Qor_BootloaderModel_Parvo8A,
    Qor_BootloaderModel_Parvo8C,
    Qor_BootloaderModel_Parvo9A,
    Qor_BootloaderModel_Parvo9B,
    Qor_BootloaderModel_Parvo9C,
    Qor_BootloaderModel_Parvo9S,
    Qor_BootloaderModel_Parvo9M,
    Qor_BootloaderModel_Parvo10A,
    Qor_BootloaderModel_Parvo11A,
    Qor_BootloaderModel_Parvo11B,
    Qor_BootloaderModel_Parvo11D,
    Qor_BootloaderModel_Drune1A,
    Qor_BootloaderModel_Drune1B,
    Qor_BootloaderModel_Drune2A,
    Qor_BootloaderModel_Drune2B,
    Qor_BootloaderModel_Drune2C,
    Qor_BootloaderModel_Drune3A,
    Qor_BootloaderModel_Drune4A,
    Qor_BootloaderModel_Drune5A,
    Qor_BootloaderModel_Belvo1A,
    Qor_BootloaderModel_GrendleW1,
    Qor_BootloaderModel_Varn1A,
    Qor_BootloaderModel_Varn2A,
    Qor_BootloaderModel_Count
};

inline constexpr Qor_BootloaderModelFacts Qor_BootloaderModelTable[Qor_BootloaderModel_Count] = {
    {"Qor_Parvo7A_BL", "Qor_Parvo7A_BL", "Qor_Parvo7A_Firmware", 11, 0x410, "B3.svg", -1, -1, false,
     false, false, false},
    {"Qor_Parvo7B_BL", "Qor_Parvo7B_BL", "Qor_Parvo7B_Firmware", 13, 0x530, "B3.svg", 8, 8, false,
     false, false, false},
    {"Qor_Parvo8A_BL", "Qor_Parvo8A_BL", "Qor_Parvo8A_Firmware", 17, 0x420, "B5.svg", 0, 0, false,
     false, false, false},
    {"Qor_Parvo8C_BL", "Qor_Parvo8C_BL", "Qor_Parvo8C_Firmware", 19, 0x430, "B1.svg", 0, 0, false,
     false, false, false},
    {"Qor_Parvo9A_BL", "Qor_Parvo9A_BL", "Qor_Parvo9A_Firmware", 22, 0x440, "B6.svg", 1, 1, false,
     false, false, false},
    {"Qor_Parvo9B_BL", "Qor_Parvo9B_BL", "Qor_Parvo9B_Firmware", 24, 0x510, "B6.svg", 2, 2, false,
     false, false, false},
    {"Qor_Parvo9C_BL", "Qor_Parvo9C_BL", "Qor_Parvo9C_Firmware", 26, 0x450, "B6.svg", 1, 1, false,
     false, false, false},
    {"Qor_Parvo9S_BL", "Qor_Parvo9S_BL", "Qor_Parvo9S_Firmware", 50, 0x590, "B6.svg", 12, 12, false,
     false, false, false},
    {"Qor_Parvo9M_BL", "Qor_Parvo9M_BL", "Qor_Parvo9M_Firmware", 52, 0x600, "B6.svg", 13, 13, false,
     false, false, false},
    {"Qor_Parvo10A_BL", "Qor_Parvo10A_BL", "Qor_Parvo10A_Firmware", 56, 0x610, "B6.svg", 14, 15,
     true, false, false, false},
    {"Qor_Parvo11A_BL", "Qor_Parvo11A_BL", "Qor_Parvo11A_Firmware", 60, 0x640, "PARVO11A.svg", 18,
     21, true, false, false, false},
    {"Qor_Parvo11B_BL", "Qor_Parvo11B_BL", "Qor_Parvo11B_Firmware", 62, 0x641, "PARVO11B.svg", 19,
     22, true, false, false, false},
    {"Qor_Parvo11D_BL", "Qor_Parvo11D_BL", "Qor_Parvo11D_Firmware", 64, 0x643, "PARVO11D.svg", 20,
     23, true, false, false, false},
    {"Qor_Drune1A_BL", "Qor_Drune1_BL", "Qor_Drune1A_Firmware", 32, 0x400, "DRUNE.svg", -1, -1,
     false, false, false, false},
    {"Qor_Drune1B_BL", "Qor_Drune1B_BL", "Qor_Drune1B_Firmware", 34, 0x470, "DRUNE.svg", 3, 3,
     false, false, false, false},
    {"Qor_Drune2A_BL", "Qor_Drune2A_BL", "Qor_Drune2A_Firmware", 36, 0x460, "DRUNE2.svg", 4, 4,
     false, false, false, false},
    {"Qor_Drune2B_BL", "Qor_Drune2B_BL", "Qor_Drune2B_Firmware", 38, 0x500, "DRUNE2B.svg", 5, 5,
     false, false, false, false},
    {"Qor_Drune2C_BL", "Qor_Drune2C_BL", "Qor_Drune2C_Firmware", 40, 0x520, "DRUNE2B.svg", 6, 6,
     false, false, false, false},
    {"Qor_Drune3A_BL", "Qor_Drune3A_BL", "Qor_Drune3A_Firmware", 42, 0x480, "DRUNE3.svg", 7, 7,
     false, false, false, false},
    {"Qor_Drune4A_BL", "Qor_Drune4A_BL", "Qor_Drune4A_Firmware", 48, 0x570, "DRUNE4.svg", 10, 10,
     false, false, false, false},
    {"Qor_Drune5A_BL", "Qor_DRUNE5A_BL", "Qor_Drune5A_Firmware", 54, 0x580, "DRUNE4.svg", 11, 11,
     false, false, false, false},
    {"Qor_Belvo1A_BL", "Qor_Belvo1_BL", "Qor_Belvo1A_Firmware", 44, 0x540, "belvoFront_HM.svg", 9,
     9, false, false, false, false},
    {"Qor_GrendleW1_BL", "Qor_GrendleW1_BL", "Qor_GrendleW1_Firmware", 66, 0x620, "GRENDLEW1.svg",
     24, 25, false, false, true, true},
    {"Qor_Varn1A_BL", "Qor_Varn1A_BL", "Qor_Varn1A_Firmware", 58, 0x630, "VARN1A.svg", 16, 17, true,
     true, true, false},
    {"Qor_Varn2A_BL", "Qor_Varn2A_BL", "Qor_Varn2A_Firmware", 68, 0x670, "VARN2A.svg", 26, 27, true,
     false, false, false},
};

// The bootloader classes, one per model, registered with the USB device factory under
// their product ids.
class Qor_OrbUsbBootloaderModels {
public:
    static void registerAll();
};
