// Firmware-management and clock functions.

#include "Firmware/Qor_FirmwareManagementInterface.h"
#include "Interfaces/Qor_RtcInterface.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"

namespace {

using Firmware = Qor_FirmwareManagementInterface;
constexpr const char* kNotFirmware = "FirmwareInterface is not a valid handle";

}  // namespace

extern "C" {

char* Qor_RtcInterface_getInterfaceName(uint64_t handle) {
    QOR_CW_INTERFACE(rtc, Qor_RtcInterface, handle, nullptr)
    return Qor_CWrapper::newText(rtc->getInterfaceName());
}

uint8_t Qor_RtcInterface_getSunriseSunsetParam(uint64_t handle, int32_t* timeZone, double* latitude,
                                               double* longitude) {
    QOR_CW_INTERFACE(rtc, Qor_RtcInterface, handle, 0)
    QOR_CW_POINTER(timeZone && latitude && longitude, 0)
    int zone = 0;
    double lat = 0, lon = 0;
    if (!rtc->getSunriseSunsetParam(zone, lat, lon)) return 0;
    *timeZone = zone;
    *latitude = lat;
    *longitude = lon;
    return 1;
}

char* Qor_FirmwareManagementInterface_getInterfaceName(uint64_t handle) {
    QOR_CW_INTERFACE(firmware, Firmware, handle, nullptr)
    return Qor_CWrapper::newText(firmware->getInterfaceName());
}

uint32_t Qor_FirmwareManagementInterface_getDeviceFirmwareVersion(uint64_t handle) {
    QOR_CW_INTERFACE(firmware, Firmware, handle, 0)
    return firmware->getDeviceFirmwareVersion();
}

int64_t Qor_FirmwareManagementInterface_getDeviceFirmwareDate(uint64_t handle) {
    QOR_CW_INTERFACE(firmware, Firmware, handle, 0)
    return static_cast<int64_t>(firmware->getDeviceFirmwareDate());
}

int32_t Qor_FirmwareManagementInterface_getLibraryFirmwareVersion(uint64_t handle,
                                                                  int32_t channel) {
    auto firmware = Qor_CWrapper::interface<Firmware>(handle);
    if (!firmware) {
        Qor_CWrapper::raise(Qor_Error_MVTR_InvalidHandle, kNotFirmware, __LINE__);
        return 0;
    }
    if (channel < Qor_FirmwareChannel_Stable || channel > Qor_FirmwareChannel_OldKeys) {
        Qor_CWrapper::raise(Qor_Error_MVTR_InvalidArgument, "aVersion is not a valid argument",
                            __LINE__);
        return 0;
    }
    return static_cast<int32_t>(
        firmware->getLibraryFirmwareVersion(static_cast<Qor_FirmwareChannel>(channel)));
}

int64_t Qor_FirmwareManagementInterface_getLibraryFirmwareDate(uint64_t handle) {
    QOR_CW_INTERFACE(firmware, Firmware, handle, 0)
    return firmware->getLibraryFirmwareDate(Qor_FirmwareChannel_Stable);
}

uint8_t Qor_FirmwareManagementInterface_canUpdateFirmware(uint64_t handle) {
    QOR_CW_INTERFACE(firmware, Firmware, handle, 0)
    return firmware->canUpdateAllFirmwares() ? 1 : 0;
}

uint8_t Qor_FirmwareManagementInterface_updateFirmware(uint64_t handle) {
    auto firmware = Qor_CWrapper::interface<Firmware>(handle);
    if (!firmware) {
        Qor_CWrapper::raise(Qor_Error_MVTR_InvalidHandle, kNotFirmware, __LINE__);
        return 0;
    }
    return firmware->updateAllFirmwares(Qor_FirmwareChannel_Stable, false) ? 1 : 0;
}

uint32_t Qor_FirmwareManagementInterface_getPeripheralFirmwareCount(uint64_t handle) {
    QOR_CW_INTERFACE(firmware, Firmware, handle, 0)
    return firmware->getPeripheralFirmwareCount();
}

uint8_t Qor_FirmwareManagementInterface_updatePeripheral(uint64_t handle, int32_t index) {
    QOR_CW_INTERFACE(firmware, Firmware, handle, 0)
    // A negative index would name a peripheral four billion places on.
    if (index < 0) {
        Qor_CWrapper::raise(Qor_Error_OutOfBoundsParameter, std::string(), __LINE__);
        return 0;
    }
    return firmware->updatePeripheral(static_cast<uint32_t>(index), false) ? 1 : 0;
}

uint8_t Qor_FirmwareManagementInterface_isDeviceFirmwareCompatible(uint64_t handle) {
    QOR_CW_INTERFACE(firmware, Firmware, handle, 0)
    bool compatible = false;
    return firmware->checkDeviceFirmwareCompatible(compatible) && compatible ? 1 : 0;
}

uint8_t Qor_FirmwareManagementInterface_enterBootloaderMode(uint64_t handle, uint8_t wait) {
    QOR_CW_INTERFACE(firmware, Firmware, handle, 0)
    return firmware->enterBootloaderMode(wait != 0, 0) ? 1 : 0;
}

uint64_t Qor_FirmwareManagementInterface_enterBootloaderModeAndGetDevice(uint64_t handle,
                                                                         uint8_t wait) {
    QOR_CW_INTERFACE(firmware, Firmware, handle, 0)
    Qor_Device* bootloader = firmware->enterBootloaderModeAndGetDevice(wait != 0);
    return bootloader ? Qor_CWrapper::handleFor(bootloader) : QOR_NO_HANDLE;
}

char* Qor_FirmwareManagementInterface_getUserFirmwareChannelName(uint64_t handle, int32_t channel) {
    QOR_CW_INTERFACE(firmware, Firmware, handle, nullptr)
    if (channel < Qor_FirmwareChannel_Stable || channel > Qor_FirmwareChannel_OldKeys) {
        Qor_CWrapper::raise(Qor_Error_MVTR_InvalidArgument, "aChannel is not a valid argument",
                            __LINE__);
        return nullptr;
    }
    return Qor_CWrapper::newText(
        firmware->getUserFirmwareChannelName(static_cast<Qor_FirmwareChannel>(channel)));
}

void Qor_FirmwareManagementInterface_addCallBackOnProgress(uint64_t handle, uint64_t listener) {
    QOR_CW_INTERFACE(firmware, Firmware, handle)
    QOR_CW_OBJECT(progress, Firmware::CallBackOnProgress, listener)
    firmware->addCallBackOnProgress(progress.get());
}

void Qor_FirmwareManagementInterface_removeCallBackOnProgress(uint64_t handle, uint64_t listener) {
    QOR_CW_INTERFACE(firmware, Firmware, handle)
    QOR_CW_OBJECT(progress, Firmware::CallBackOnProgress, listener)
    firmware->removeCallBackOnProgress(progress.get());
}

char* Qor_FirmwareManagementInterface_BCDVersionToString(uint64_t handle, int32_t version) {
    if (!Qor_CWrapper::interface<Firmware>(handle))
        Qor_CWrapper::raise(Qor_Error_MVTR_InvalidHandle, std::string(), __LINE__);
    return Qor_CWrapper::newText(Firmware::BCDVersionToString(static_cast<uint32_t>(version)));
}

}  // extern "C"
