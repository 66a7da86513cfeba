#pragma once

#include <cstdint>

namespace Qorvane {

// What an enumeration listener is handed for an error: a new, empty object per event; the
// library's number is not kept (read the last error on the failing call's thread instead).
// The numbers getLastError() answers are named here, by the library's own names, so that a
// program compares names and cannot misread a number.
class Qor_ErrorCode {
public:
    static constexpr int64_t Qor_Error_NotSet = -1;
    static constexpr int64_t Qor_Error_NoError = 0;
    static constexpr int64_t Qor_Error_Qor_Network_InvalidSocket = 4;
    static constexpr int64_t Qor_Error_System_Network_ConnectionRefused = 5;
    static constexpr int64_t Qor_Error_System_Network_TimeOut = 6;
    static constexpr int64_t Qor_Error_System_BrokenPipe = 7;
    static constexpr int64_t Qor_Error_Qor_DeviceNotOpened = 12;
    static constexpr int64_t Qor_Error_System_Network_ConnectionResetByPeer = 13;
    static constexpr int64_t Qor_Error_Qor_DeviceDisconnected = 14;
    static constexpr int64_t Qor_Error_Qor_DeviceAlreadyInUse = 16;
    static constexpr int64_t Qor_Error_Qor_TimeOut = 17;
    static constexpr int64_t Qor_Error_Qor_NotSupported = 19;
    static constexpr int64_t Qor_Error_Qor_ShowSizeTooBig = 20;
    static constexpr int64_t Qor_Error_Qor_TooManyScenes = 21;
    static constexpr int64_t Qor_Error_Qor_TooManyTimeTriggers = 22;
    static constexpr int64_t Qor_Error_OutOfBoundsParameter = 23;
    static constexpr int64_t Qor_Error_UsageError = 24;
    static constexpr int64_t Qor_Error_TryAgain = 29;
    static constexpr int64_t Qor_Error_Qor_CommunicationError = 34;
    static constexpr int64_t Qor_Error_Qor_FirmwareTooOld = 36;
    static constexpr int64_t Qor_Error_Qor_FirmwareTooRecent = 37;
    static constexpr int64_t Qor_Error_System_Network_is_unreachable = 38;
    static constexpr int64_t Qor_Error_System_Network_NoRouteToHost = 41;
    static constexpr int64_t Qor_Error_Qor_TooManyAreas = 49;
    static constexpr int64_t Qor_Error_Qor_TooManyPages = 50;
    static constexpr int64_t Qor_Error_Qor_Network_ConnectionAborted = 52;
    static constexpr int64_t Qor_Error_Qor_SocketIsAlreadyClosed = 55;
    static constexpr int64_t Qor_Error_Qor_CsaTooManyChannels = 58;
    static constexpr int64_t Qor_Error_System_Network_HostDown = 59;
    static constexpr int64_t Qor_Error_Qor_BusEnumerationFailed = 62;
    static constexpr int64_t Qor_Error_Qor_OperationCannotBePerformedFromThisThread = 63;
    static constexpr int64_t Qor_Error_InvalidLoginPassword = 100;
    static constexpr int64_t Qor_Error_fatFS_DiskError = 123;
    static constexpr int64_t Qor_Error_fatFS_DriveNotReady = 125;
    static constexpr int64_t Qor_Error_fatFS_AccessDenied = 129;
    static constexpr int64_t Qor_Error_fatFS_WriteProtected = 132;
    static constexpr int64_t Qor_Error_fatFS_Timeout = 137;
    static constexpr int64_t Qor_Error_FIRM_NoSdCard = 142;
    static constexpr int64_t Qor_Error_DEVICE_NoSpaceLeftOnDevice = 149;
    static constexpr int64_t Qor_Error_Qor_InvalidShow = 181;
    static constexpr int64_t Qor_Error_Qor_TooManySteps = 182;
    static constexpr int64_t Qor_Error_Qor_SceneCycleTooLong = 186;
    static constexpr int64_t Qor_Error_DiskIo_Error = 187;
    static constexpr int64_t Qor_Error_DiskIo_NotReady = 188;
    static constexpr int64_t Qor_Error_Qor_NetworkConnectionClosed = 189;
};

}  // namespace Qorvane
