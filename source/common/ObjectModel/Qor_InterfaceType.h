/*
 * Numbers the interface kinds with explicit values on a fixed 32-bit type, so adding or removing
 * one entry does not shift the others. The specialisations of Qor_INTERFACE repeat these values as
 * literals: renumbering an entry here alone would still compile, but would pair the kind with
 * another class or with none.
 */
#pragma once

#include <cstdint>

// The kinds of interface a device can be asked for. Values 7, 13 and 19 are unused.
enum Qor_InterfaceType : int32_t {
    Qor_InterfaceType_Usb = 0,
    Qor_InterfaceType_Ethernet = 1,
    Qor_InterfaceType_ArtNet = 2,
    Qor_InterfaceType_DmxIo = 3,
    Qor_InterfaceType_IoPort = 4,
    Qor_InterfaceType_DmxComputedStandAlone = 5,
    Qor_InterfaceType_DmxSampledStandAlone = 6,
    Qor_InterfaceType_Rtc = 8,
    Qor_InterfaceType_Ilda = 9,
    Qor_InterfaceType_FirmwareManagement = 10,
    Qor_InterfaceType_Bootloader = 11,
    Qor_InterfaceType_SelfTest = 12,
    Qor_InterfaceType_RemoteControl = 14,
    Qor_InterfaceType_OrbSettings = 15,
    Qor_InterfaceType_FileManager = 16,
    Qor_InterfaceType_TimeCode = 17,
    Qor_InterfaceType_VirtualArtNet = 18,
    Qor_InterfaceType_Dali = 20,
    Qor_InterfaceType_Internet = 21,
    Qor_InterfaceType_Wifi = 22,
    Qor_InterfaceType_At = 23,
    Qor_InterfaceType_IoDisk = 24,
    Qor_InterfaceType_OrbFatFsFileManager = 25,
    Qor_InterfaceType_MultiDrive = 26,
    Qor_InterfaceType_Nsa = 27,
    Qor_InterfaceType_OrbNetTest = 28,
    Qor_InterfaceType_Screen = 29
};
