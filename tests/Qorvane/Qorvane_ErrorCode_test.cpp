/*
 * Pins the wrapper's error constants to the library's own numbers and checks that a raised error
 * reads back as the same number. One table drives the test: a row holds the wrapper's constant,
 * the literal number and the library's enumerator. The loop compares the first and the last with
 * the literal, then raises the enumerator through QOR_SET_ERROR and asks Qor::getLastError(). The
 * rows share the library's last error, so one row's raise replaces the one before it. The not-set
 * value is compared after the loop and is not raised.
 */
#include <gtest/gtest.h>

#include "Qorvane/Qor.h"
#include "Qorvane/Qor_ErrorCode.h"
#include "Runtime/Qor_ErrorCode.h"
#include "Runtime/Qor_Object.h"

namespace Qorvane {
namespace {

// Callers and stored records keep these numbers: each name stands for the library's number of
// the same meaning, pinned here so that a renumbering of either fails, and that number is what
// getLastError() answers once raised.
TEST(QorvaneErrorCode, EachNameIsTheNumberTheLibraryRaises) {
    using P = Qor_ErrorCode;
    // The literal stands between the two names on purpose. Compared only with each other, the
    // names would still agree if both were renumbered alike, and stored records would then mean
    // something else.
    struct Case {
        int64_t named;
        int64_t number;
        ::Qor_ErrorCode raised;
    };
    // The P:: names are the wrapper's constants, the bare ones are values of the library's global
    // enum. The numbers have gaps, 7 is followed by 12, so a new row needs its number written out
    // and cannot take it by counting on from its neighbour.
    const Case cases[] = {
        {P::Qor_Error_NoError, 0, Qor_Error_NoError},
        {P::Qor_Error_Qor_Network_InvalidSocket, 4, Qor_Error_Qor_Network_InvalidSocket},
        {P::Qor_Error_System_Network_ConnectionRefused, 5,
         Qor_Error_System_Network_ConnectionRefused},
        {P::Qor_Error_System_Network_TimeOut, 6, Qor_Error_System_Network_TimeOut},
        {P::Qor_Error_System_BrokenPipe, 7, Qor_Error_System_BrokenPipe},
        {P::Qor_Error_Qor_DeviceNotOpened, 12, Qor_Error_Qor_DeviceNotOpened},
        {P::Qor_Error_System_Network_ConnectionResetByPeer, 13,
         Qor_Error_System_Network_ConnectionResetByPeer},
        {P::Qor_Error_Qor_DeviceDisconnected, 14, Qor_Error_Qor_DeviceDisconnected},
        {P::Qor_Error_Qor_DeviceAlreadyInUse, 16, Qor_Error_Qor_DeviceAlreadyInUse},
        {P::Qor_Error_Qor_TimeOut, 17, Qor_Error_Qor_TimeOut},
        {P::Qor_Error_Qor_NotSupported, 19, Qor_Error_Qor_NotSupported},
        {P::Qor_Error_Qor_ShowSizeTooBig, 20, Qor_Error_Qor_ShowSizeTooBig},
        {P::Qor_Error_Qor_TooManyScenes, 21, Qor_Error_Qor_TooManyScenes},
        {P::Qor_Error_Qor_TooManyTimeTriggers, 22, Qor_Error_Qor_TooManyTimeTriggers},
        {P::Qor_Error_OutOfBoundsParameter, 23, Qor_Error_OutOfBoundsParameter},
        {P::Qor_Error_UsageError, 24, Qor_Error_UsageError},
        {P::Qor_Error_TryAgain, 29, Qor_Error_TryAgain},
        {P::Qor_Error_Qor_CommunicationError, 34, Qor_Error_Qor_CommunicationError},
        {P::Qor_Error_Qor_FirmwareTooOld, 36, Qor_Error_Qor_FirmwareTooOld},
        {P::Qor_Error_Qor_FirmwareTooRecent, 37, Qor_Error_Qor_FirmwareTooRecent},
        {P::Qor_Error_System_Network_is_unreachable, 38, Qor_Error_System_Network_is_unreachable},
        {P::Qor_Error_System_Network_NoRouteToHost, 41, Qor_Error_System_Network_NoRouteToHost},
        {P::Qor_Error_Qor_TooManyAreas, 49, Qor_Error_Qor_TooManyAreas},
        {P::Qor_Error_Qor_TooManyPages, 50, Qor_Error_Qor_TooManyPages},
        {P::Qor_Error_Qor_Network_ConnectionAborted, 52, Qor_Error_Qor_Network_ConnectionAborted},
        {P::Qor_Error_Qor_SocketIsAlreadyClosed, 55, Qor_Error_Qor_SocketIsAlreadyClosed},
        {P::Qor_Error_Qor_CsaTooManyChannels, 58, Qor_Error_Qor_CsaTooManyChannels},
        {P::Qor_Error_System_Network_HostDown, 59, Qor_Error_System_Network_HostDown},
        {P::Qor_Error_Qor_BusEnumerationFailed, 62, Qor_Error_Qor_BusEnumerationFailed},
        {P::Qor_Error_Qor_OperationCannotBePerformedFromThisThread, 63,
         Qor_Error_Qor_OperationCannotBePerformedFromThisThread},
        {P::Qor_Error_InvalidLoginPassword, 100, Qor_Error_InvalidLoginPassword},
        {P::Qor_Error_fatFS_DiskError, 123, Qor_Error_fatFS_DiskError},
        {P::Qor_Error_fatFS_DriveNotReady, 125, Qor_Error_fatFS_DriveNotReady},
        {P::Qor_Error_fatFS_AccessDenied, 129, Qor_Error_fatFS_AccessDenied},
        {P::Qor_Error_fatFS_WriteProtected, 132, Qor_Error_fatFS_WriteProtected},
        {P::Qor_Error_fatFS_Timeout, 137, Qor_Error_fatFS_Timeout},
        {P::Qor_Error_FIRM_NoSdCard, 142, Qor_Error_FIRM_NoSdCard},
        {P::Qor_Error_DEVICE_NoSpaceLeftOnDevice, 149, Qor_Error_DEVICE_NoSpaceLeftOnDevice},
        {P::Qor_Error_Qor_InvalidShow, 181, Qor_Error_Qor_InvalidShow},
        {P::Qor_Error_Qor_TooManySteps, 182, Qor_Error_Qor_TooManySteps},
        {P::Qor_Error_Qor_SceneCycleTooLong, 186, Qor_Error_Qor_SceneCycleTooLong},
        {P::Qor_Error_DiskIo_Error, 187, Qor_Error_DiskIo_Error},
        {P::Qor_Error_DiskIo_NotReady, 188, Qor_Error_DiskIo_NotReady},
        {P::Qor_Error_Qor_NetworkConnectionClosed, 189, Qor_Error_Qor_NetworkConnectionClosed},
    };
    for (const Case& c : cases) {
        // Adds the row's number to a failure message, as the checks below sit on the same source
        // lines for all rows.
        SCOPED_TRACE(c.number);
        EXPECT_EQ(c.named, c.number);
        EXPECT_EQ(int64_t(c.raised), c.number);
        // No two rows share a number, so a stale error cannot pass: after the row for 7, the row
        // for 12 holds only if this raise replaced 7 by 12.
        QOR_SET_ERROR(c.raised, "");
        EXPECT_EQ(Qor::getLastError(), c.number);
    }
    // Not set is kept apart from no error, which is 0 in the first row.
    EXPECT_EQ(P::Qor_Error_NotSet, -1);
    EXPECT_EQ(int64_t(Qor_Error_NotSet), -1);
}

}  // namespace
}  // namespace Qorvane
