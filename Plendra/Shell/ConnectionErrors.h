/*
 * Maps a library error code from a failed open to what the menu shows: an alert with a title and
 * message, a firmware notice or a password prompt. Callers pass the raw code to connectionErrorFor
 * and switch on the kind; the texts matter only for an alert.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Qorvane/Qor_ErrorCode.h"

namespace Plendra {

// The library error codes the app handles by name.
enum class QorErrorType : int64_t {
    Qor_Error_System_Network_TimeOut = Qorvane::Qor_ErrorCode::Qor_Error_System_Network_TimeOut,
    Qor_Error_Qor_DeviceAlreadyInUse = Qorvane::Qor_ErrorCode::Qor_Error_Qor_DeviceAlreadyInUse,
    Qor_Error_Qor_TimeOut = Qorvane::Qor_ErrorCode::Qor_Error_Qor_TimeOut,
    Qor_Error_TryAgain = Qorvane::Qor_ErrorCode::Qor_Error_TryAgain,
    Qor_Error_Qor_CommunicationError = Qorvane::Qor_ErrorCode::Qor_Error_Qor_CommunicationError,
    Qor_Error_Qor_FirmwareTooOld = Qorvane::Qor_ErrorCode::Qor_Error_Qor_FirmwareTooOld,
    Qor_Error_System_Network_is_unreachable =
        Qorvane::Qor_ErrorCode::Qor_Error_System_Network_is_unreachable,
    // Carries the library's NoRouteToHost value, unlike its neighbours, whose names match the
    // library's.
    Qor_Error_Local_Network = Qorvane::Qor_ErrorCode::Qor_Error_System_Network_NoRouteToHost,
    Qor_Error_Qor_OperationCannotBePerformedFromThisThread =
        Qorvane::Qor_ErrorCode::Qor_Error_Qor_OperationCannotBePerformedFromThisThread,
    Qor_Error_InvalidLoginPassword = Qorvane::Qor_ErrorCode::Qor_Error_InvalidLoginPassword,
};

std::optional<QorErrorType> qorErrorTypeFromRaw(int64_t code);

// What a failed open leads to.
struct ConnectionError {
    enum class Kind { Alert, FirmwareTooOld, AskPassword };
    Kind kind = Kind::Alert;
    // Localised texts, for an alert only.
    std::string title;
    std::string message;
};

// Also serves without a failed open: the menu passes the network-unreachable code to get the alert
// texts for a lost device.
ConnectionError connectionErrorFor(int64_t code);

}  // namespace Plendra
