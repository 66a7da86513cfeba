#include <gtest/gtest.h>

#include "Qorvane/Qor.h"
#include "Qorvane/Qor_ErrorCode.h"
#include "Runtime/Qor_ErrorCode.h"
#include "Runtime/Qor_Object.h"

namespace Qorvane {
namespace {

// The names a program compares stand for the numbers the library raises under the same name,
// and the raised number is what getLastError() answers.
TEST(QorvaneErrorCode, EachNameIsTheNumberTheLibraryRaises) {
    using P = Qor_ErrorCode;
    struct Case {
        int64_t named;
        ::Qor_ErrorCode raised;
    };
    const Case cases[] = {
        {P::Qor_Error_NoError, Qor_Error_NoError},
        {P::Qor_Error_Qor_Network_InvalidSocket, Qor_Error_Qor_Network_InvalidSocket},
        {P::Qor_Error_System_Network_ConnectionRefused, Qor_Error_System_Network_ConnectionRefused},
        {P::Qor_Error_System_Network_TimeOut, Qor_Error_System_Network_TimeOut},
        {P::Qor_Error_System_BrokenPipe, Qor_Error_System_BrokenPipe},
        {P::Qor_Error_Qor_DeviceNotOpened, Qor_Error_Qor_DeviceNotOpened},
        {P::Qor_Error_System_Network_ConnectionResetByPeer,
         Qor_Error_System_Network_ConnectionResetByPeer},
        {P::Qor_Error_Qor_DeviceDisconnected, Qor_Error_Qor_DeviceDisconnected},
        {P::Qor_Error_Qor_DeviceAlreadyInUse, Qor_Error_Qor_DeviceAlreadyInUse},
        {P::Qor_Error_Qor_TimeOut, Qor_Error_Qor_TimeOut},
        {P::Qor_Error_Qor_NotSupported, Qor_Error_Qor_NotSupported},
        {P::Qor_Error_Qor_ShowSizeTooBig, Qor_Error_Qor_ShowSizeTooBig},
        {P::Qor_Error_Qor_TooManyScenes, Qor_Error_Qor_TooManyScenes},
        {P::Qor_Error_Qor_TooManyTimeTriggers, Qor_Error_Qor_TooManyTimeTriggers},
        {P::Qor_Error_OutOfBoundsParameter, Qor_Error_OutOfBoundsParameter},
        {P::Qor_Error_UsageError, Qor_Error_UsageError},
        {P::Qor_Error_TryAgain, Qor_Error_TryAgain},
        {P::Qor_Error_Qor_CommunicationError, Qor_Error_Qor_CommunicationError},
        {P::Qor_Error_Qor_FirmwareTooOld, Qor_Error_Qor_FirmwareTooOld},
        {P::Qor_Error_Qor_FirmwareTooRecent, Qor_Error_Qor_FirmwareTooRecent},
        {P::Qor_Error_System_Network_is_unreachable, Qor_Error_System_Network_is_unreachable},
        {P::Qor_Error_System_Network_NoRouteToHost, Qor_Error_System_Network_NoRouteToHost},
        {P::Qor_Error_Qor_TooManyAreas, Qor_Error_Qor_TooManyAreas},
        {P::Qor_Error_Qor_TooManyPages, Qor_Error_Qor_TooManyPages},
        {P::Qor_Error_Qor_Network_ConnectionAborted, Qor_Error_Qor_Network_ConnectionAborted},
        {P::Qor_Error_Qor_SocketIsAlreadyClosed, Qor_Error_Qor_SocketIsAlreadyClosed},
        {P::Qor_Error_Qor_CsaTooManyChannels, Qor_Error_Qor_CsaTooManyChannels},
        {P::Qor_Error_System_Network_HostDown, Qor_Error_System_Network_HostDown},
        {P::Qor_Error_Qor_BusEnumerationFailed, Qor_Error_Qor_BusEnumerationFailed},
        {P::Qor_Error_Qor_OperationCannotBePerformedFromThisThread,
         Qor_Error_Qor_OperationCannotBePerformedFromThisThread},
        {P::Qor_Error_InvalidLoginPassword, Qor_Error_InvalidLoginPassword},
        {P::Qor_Error_fatFS_DiskError, Qor_Error_fatFS_DiskError},
        {P::Qor_Error_fatFS_DriveNotReady, Qor_Error_fatFS_DriveNotReady},
        {P::Qor_Error_fatFS_AccessDenied, Qor_Error_fatFS_AccessDenied},
        {P::Qor_Error_fatFS_WriteProtected, Qor_Error_fatFS_WriteProtected},
        {P::Qor_Error_fatFS_Timeout, Qor_Error_fatFS_Timeout},
        {P::Qor_Error_FIRM_NoSdCard, Qor_Error_FIRM_NoSdCard},
        {P::Qor_Error_DEVICE_NoSpaceLeftOnDevice, Qor_Error_DEVICE_NoSpaceLeftOnDevice},
        {P::Qor_Error_Qor_InvalidShow, Qor_Error_Qor_InvalidShow},
        {P::Qor_Error_Qor_TooManySteps, Qor_Error_Qor_TooManySteps},
        {P::Qor_Error_Qor_SceneCycleTooLong, Qor_Error_Qor_SceneCycleTooLong},
        {P::Qor_Error_DiskIo_Error, Qor_Error_DiskIo_Error},
        {P::Qor_Error_DiskIo_NotReady, Qor_Error_DiskIo_NotReady},
        {P::Qor_Error_Qor_NetworkConnectionClosed, Qor_Error_Qor_NetworkConnectionClosed},
    };
    for (const Case& c : cases) {
        QOR_SET_ERROR(c.raised, "");
        EXPECT_EQ(Qor::getLastError(), c.named) << c.raised;
    }
    EXPECT_EQ(P::Qor_Error_NotSet, int64_t(Qor_Error_NotSet));
}

}  // namespace
}  // namespace Qorvane
