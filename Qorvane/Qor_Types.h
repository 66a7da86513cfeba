#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

// The enumerations that cross the app-facing objects, as the library's raw 32-bit numbers.
namespace Qorvane {

enum class Qor_BusType : int32_t {
    NotSet = -1,
    OrbUsb = 0,
    OrbUsbSecondary = 1,
    OrbNet = 2,
    ArtNet = 3
};

enum class Qor_SupportState : int32_t {
    NotSet = -1,
    Usable = 0,
    FirmwareTooOld = 3,
    FirmwareTooRecent = 4,
    UsedByAnotherProgram = 7,
    NotSupported = 8,
    AccessDenied = 9
};

enum class Qor_DeviceState : int32_t {
    NotSet = -1,
    Closed = 0,
    OpenNotInitialized = 1,
    NeedFirmwareUpgrade = 2,
    NeedFirmwareDowngrade = 3,
    Open = 5,
    OpenPartial = 6,
    Error = 9,
    ErrorDisconnected = 10,
    Restarting = 11,
    DeviceDestroyed = 12,
    BusyByAnotherApp = 13
};

// NotSet (-1) is also what an interface of no type reports.
enum class Qor_InterfaceType : int32_t {
    NotSet = -1,
    Usb = 0,
    Ethernet = 1,
    ArtNet = 2,
    DmxIo = 3,
    IoPort = 4,
    DmxComputedStandAlone = 5,
    DmxSampledStandAlone = 6,
    Rtc = 8,
    Ilda = 9,
    FirmwareManagement = 10,
    Bootloader = 11,
    SelfTest = 12,
    RemoteControl = 14,
    OrbSettings = 15,
    FileManager = 16,
    TimeCode = 17,
    VirtualArtNet = 18,
    Dali = 20,
    Internet = 21,
    Wifi = 22,
    At = 23,
    IoDisk = 24,
    OrbFatFsFileManager = 25,
    MultiDrive = 26,
    Nsa = 27,
    OrbNetTest = 28,
    Screen = 29
};

// Opaque codes: every number passes unchanged (the design app registers as 3).
enum class Qor_SoftwareCode : int32_t { NotSet = -1 };
enum class Qor_DeviceTypeId : int32_t { NotSet = -1 };

struct RgbColor {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

// The raw numbers an enumeration has cases for; an enumeration without a list is opaque.
template <typename E>
struct Qor_EnumCases {
    static constexpr bool opaque = true;
};

template <>
struct Qor_EnumCases<Qor_BusType> {
    static constexpr bool opaque = false;
    static constexpr std::array<int32_t, 4> values{0, 1, 2, 3};
};
template <>
struct Qor_EnumCases<Qor_SupportState> {
    static constexpr bool opaque = false;
    static constexpr std::array<int32_t, 6> values{0, 3, 4, 7, 8, 9};
};
template <>
struct Qor_EnumCases<Qor_DeviceState> {
    static constexpr bool opaque = false;
    static constexpr std::array<int32_t, 11> values{0, 1, 2, 3, 5, 6, 9, 10, 11, 12, 13};
};
template <>
struct Qor_EnumCases<Qor_InterfaceType> {
    static constexpr bool opaque = false;
    static constexpr std::array<int32_t, 27> values{0,  1,  2,  3,  4,  5,  6,  8,  9,
                                                    10, 11, 12, 14, 15, 16, 17, 18, 20,
                                                    21, 22, 23, 24, 25, 26, 27, 28, 29};
};

// A number without a case reads as the enumeration's not-set case (-1).
template <typename E>
constexpr E enumFromRaw(int32_t raw) {
    if constexpr (Qor_EnumCases<E>::opaque) {
        return static_cast<E>(raw);
    } else {
        const auto& values = Qor_EnumCases<E>::values;
        return std::find(values.begin(), values.end(), raw) != values.end() ? static_cast<E>(raw)
                                                                            : static_cast<E>(-1);
    }
}

template <typename E>
constexpr int32_t toRaw(E value) {
    return static_cast<int32_t>(value);
}

}  // namespace Qorvane
