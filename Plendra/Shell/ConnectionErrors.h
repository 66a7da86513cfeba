#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Plendra {

// The library error codes the app handles by name.
enum class QorErrorType : int64_t {
    Qor_Error_System_Network_TimeOut = 6,
    Qor_Error_Qor_DeviceAlreadyInUse = 16,
    Qor_Error_Qor_TimeOut = 17,
    Qor_Error_TryAgain = 29,
    Qor_Error_Qor_CommunicationError = 34,
    Qor_Error_Qor_FirmwareTooOld = 36,
    Qor_Error_System_Network_is_unreachable = 38,
    Qor_Error_Local_Network = 41,
    Qor_Error_Qor_OperationCannotBePerformedFromThisThread = 63,
    Qor_Error_InvalidLoginPassword = 100,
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

ConnectionError connectionErrorFor(int64_t code);

}  // namespace Plendra
