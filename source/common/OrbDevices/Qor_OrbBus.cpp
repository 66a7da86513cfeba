#include "OrbDevices/Qor_OrbBus.h"

#include "Cryptography/Qor_Secrets.h"
#include "ObjectModel/Qor_Device.h"

Qor_OrbBus::Qor_OrbBus() : Qor_Object("Qor_OrbBus") {}

Qor_OrbBus::~Qor_OrbBus() = default;

bool Qor_OrbBus::checkDevice(Qor_Device* device, Qor_SupportState& state, bool,
                             bool acceptTooRecent, bool acceptTooOld) {
    if (!device) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, std::string());
        return false;
    }
    if (device->open(false)) {
        device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
        state = Qor_SupportState_Usable;
        return true;
    }
    const Qor_ErrorCode error = Qor_Object::getLastError();
    // Keys the user has not provisioned (or left readable by others) are no fault of the
    // device: it is listed, and its open fails with the secrets error.
    const bool secrets = Qor_Secrets::isLastErrorFromSecrets();
    if (device->isCommunicationOpen()) device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    // The close must not hide why the open failed.
    if (Qor_Object::getLastError() != error) QOR_SET_ERROR(error, std::string());
    if (secrets) {
        state = Qor_SupportState_Usable;
        return true;
    }
    switch (error) {
        case Qor_Error_InvalidLoginPassword:
            state = Qor_SupportState_Usable;
            return true;
        case Qor_Error_Qor_DeviceAlreadyInUse:
            state = Qor_SupportState_UsedByAnotherProgram;
            return true;
        case Qor_Error_Qor_FirmwareTooOld:
            state = Qor_SupportState_FirmwareTooOld;
            return acceptTooOld;
        case Qor_Error_Qor_FirmwareTooRecent:
            state = Qor_SupportState_FirmwareTooRecent;
            return acceptTooRecent;
        case Qor_Error_System_PermissionDenied:
        case Qor_Error_OperationNotPermitted:
            state = Qor_SupportState_AccessDenied;
            return false;
        case Qor_Error_System_BadFileNumber:
        case Qor_Error_System_Network_NoRouteToHost:
        case Qor_Error_Qor_InternalError:
            return true;
        default:
            state = Qor_SupportState_NotSupported;
            return false;
    }
}
