/*
 * Turns an error code and its description into one sentence for the user. The code is looked up in
 * five lists, each standing for one cause with a fixed wording; a code in none of them keeps the
 * first line of its description. Further lines of the description are added as detail in either
 * case.
 */
#include "HardwareLink/WriteFailureReason.h"

#include <algorithm>
#include <initializer_list>

#include "Qorvane/Qor_ErrorCode.h"

namespace Plendra {

namespace {

using E = Qorvane::Qor_ErrorCode;

// The library's errors by what they mean for a write.
constexpr std::initializer_list<int64_t> kNoRoom = {E::Qor_Error_Qor_ShowSizeTooBig,
                                                    E::Qor_Error_DEVICE_NoSpaceLeftOnDevice};
// Lost connections of all kinds are gathered here, and the file system's timeout counts as a
// silent device rather than as a card failure.
constexpr std::initializer_list<int64_t> kGone = {
    E::Qor_Error_Qor_Network_InvalidSocket,     E::Qor_Error_System_Network_ConnectionRefused,
    E::Qor_Error_System_Network_TimeOut,        E::Qor_Error_System_BrokenPipe,
    E::Qor_Error_Qor_DeviceNotOpened,           E::Qor_Error_System_Network_ConnectionResetByPeer,
    E::Qor_Error_Qor_DeviceDisconnected,        E::Qor_Error_Qor_TimeOut,
    E::Qor_Error_System_Network_is_unreachable, E::Qor_Error_System_Network_NoRouteToHost,
    E::Qor_Error_Qor_Network_ConnectionAborted, E::Qor_Error_Qor_SocketIsAlreadyClosed,
    E::Qor_Error_System_Network_HostDown,       E::Qor_Error_fatFS_Timeout,
    E::Qor_Error_Qor_NetworkConnectionClosed};
constexpr std::initializer_list<int64_t> kNoCard = {
    E::Qor_Error_fatFS_DriveNotReady, E::Qor_Error_FIRM_NoSdCard, E::Qor_Error_DiskIo_NotReady};
constexpr std::initializer_list<int64_t> kCardFailed = {E::Qor_Error_fatFS_DiskError,
                                                        E::Qor_Error_DiskIo_Error};
// Limits by count, such as scenes, areas, pages or steps, belong here; kNoRoom holds only a show
// too big and a device out of space.
constexpr std::initializer_list<int64_t> kRefused = {E::Qor_Error_Qor_DeviceAlreadyInUse,
                                                     E::Qor_Error_Qor_NotSupported,
                                                     E::Qor_Error_Qor_TooManyScenes,
                                                     E::Qor_Error_Qor_TooManyTimeTriggers,
                                                     E::Qor_Error_UsageError,
                                                     E::Qor_Error_Qor_CommunicationError,
                                                     E::Qor_Error_Qor_TooManyAreas,
                                                     E::Qor_Error_Qor_TooManyPages,
                                                     E::Qor_Error_Qor_CsaTooManyChannels,
                                                     E::Qor_Error_fatFS_AccessDenied,
                                                     E::Qor_Error_fatFS_WriteProtected,
                                                     E::Qor_Error_Qor_InvalidShow,
                                                     E::Qor_Error_Qor_TooManySteps,
                                                     E::Qor_Error_Qor_SceneCycleTooLong};

// Passing the list by value copies only a view of it, not the codes.
bool among(std::initializer_list<int64_t> codes, int64_t code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

// Zero and negative codes are no failure and give an empty text, whatever the description says.
std::string WriteFailureReason::of(int64_t code, const std::string& description) {
    if (code <= 0) return {};
    const size_t cut = description.find('\n');
    // Without a line break cut is npos, and substr() then takes the whole description as the
    // wording.
    const std::string wording = description.substr(0, cut);
    const std::string detail =
        cut == std::string::npos ? std::string() : description.substr(cut + 1);
    std::string kind;
    // The lists are tried in this order, so a code entered in two of them takes the sentence of
    // the first. For a listed code the description's own first line is dropped.
    if (among(kNoRoom, code))
        kind = "Not enough room on the device";
    else if (among(kGone, code))
        kind = "The device stopped answering";
    else if (among(kNoCard, code))
        kind = "The device has no memory card ready";
    else if (among(kCardFailed, code))
        kind = "The device's memory card did not take the write";
    else if (among(kRefused, code))
        kind = "The device refused the write";
    else
        kind = wording;
    // Empty only for an unlisted code whose description has an empty first line; the detail,
    // perhaps empty too, then stands alone.
    if (kind.empty()) return detail;
    // A code from kNoCard with the description "Not ready\nslot 1" gives "The device has no memory
    // card ready: slot 1". An unlisted code with just "Bad data" gives "Bad data".
    return detail.empty() ? kind : kind + ": " + detail;
}

}  // namespace Plendra
