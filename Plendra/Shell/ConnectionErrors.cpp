/*
 * Turns a raw connection code into what the user is shown or asked. qorErrorTypeFromRaw lets
 * through only the codes handled here, and connectionErrorFor maps each to a localized alert or to
 * a kind that carries no text. A new code needs a case in both switches: without the first it is
 * treated as unknown, without the second it falls through to the general alert.
 */
#include "Shell/ConnectionErrors.h"

#include "Ground/LocalizedTexts.h"

namespace Plendra {

std::optional<QorErrorType> qorErrorTypeFromRaw(int64_t code) {
    using E = QorErrorType;
    // The enumerators are widened to the code's type, not the code narrowed to theirs. With a
    // 32-bit enum, casting first would turn 4294967297 into 1 and could match the wrong case.
    switch (code) {
        case int64_t(E::Qor_Error_System_Network_TimeOut):
        case int64_t(E::Qor_Error_Qor_DeviceAlreadyInUse):
        case int64_t(E::Qor_Error_Qor_TimeOut):
        case int64_t(E::Qor_Error_TryAgain):
        case int64_t(E::Qor_Error_Qor_CommunicationError):
        case int64_t(E::Qor_Error_Qor_FirmwareTooOld):
        case int64_t(E::Qor_Error_System_Network_is_unreachable):
        case int64_t(E::Qor_Error_Local_Network):
        case int64_t(E::Qor_Error_Qor_OperationCannotBePerformedFromThisThread):
        case int64_t(E::Qor_Error_InvalidLoginPassword):
            return static_cast<QorErrorType>(code);
        default:
            return std::nullopt;
    }
}

namespace {
// Notes handed to lookUpText along with the English text; the first two are the defaults for an
// alert's title and message.
constexpr const char* kTitleNote = "Basic Error Opop Title";
constexpr const char* kMessageNote = "Basic Error popup message device connection";
constexpr const char* kFirmwareNote = "Need to update the firmware";

ConnectionError alert(const char* title, const char* message, const char* titleNote = kTitleNote,
                      const char* messageNote = kMessageNote) {
    return {ConnectionError::Kind::Alert, lookUpText(title, titleNote),
            lookUpText(message, messageNote)};
}
}  // namespace

ConnectionError connectionErrorFor(int64_t code) {
    using E = QorErrorType;
    const auto type = qorErrorTypeFromRaw(code);
    // An unknown code is not dropped: it gives the same alert as the end of this function.
    if (!type) return alert("Device Not Responding", "Please power cycle your device");
    // There is no default case, so a compiler that checks enum switches can point out an
    // enumerator left unhandled.
    switch (*type) {
        case E::Qor_Error_System_Network_TimeOut:
            return alert("Device Out of Reach",
                         "Please search for devices on the network by tapping 'Refresh'");
        case E::Qor_Error_Qor_DeviceAlreadyInUse:
            return alert("Device Already In Use", "Device is already being connected to");
        case E::Qor_Error_Qor_TimeOut:
            return alert("Device Unavailable",
                         "Device has timed out please power cycle your device");
        case E::Qor_Error_TryAgain:
            return alert("Device Unavailable", "Please retry connection");
        case E::Qor_Error_Qor_CommunicationError:
            return alert("Device Unavailable", "Unable to connect to device");
        case E::Qor_Error_Qor_FirmwareTooOld:
            // Title and message stay empty, so the receiver has to look at the kind before showing
            // any text.
            return {ConnectionError::Kind::FirmwareTooOld, {}, {}};
        case E::Qor_Error_System_Network_is_unreachable:
            return alert("Device No Longer Available",
                         "Please tap 'Refresh' to see device availability", kFirmwareNote,
                         kFirmwareNote);
        case E::Qor_Error_Local_Network:
            return alert("Local Network", "Please refresh your devices to reconnect");
        case E::Qor_Error_Qor_OperationCannotBePerformedFromThisThread:
            return alert("Firmware update",
                         "Please update the firmware using Tolliver on a PC or Mac", kFirmwareNote,
                         kFirmwareNote);
        case E::Qor_Error_InvalidLoginPassword:
            // A rejected password leads to a new prompt instead of an alert, again without text.
            return {ConnectionError::Kind::AskPassword, {}, {}};
    }
    // Reached only when a type passed the first switch but has no case above; it also gives every
    // path a return value.
    return alert("Device Not Responding", "Please power cycle your device");
}

}  // namespace Plendra
