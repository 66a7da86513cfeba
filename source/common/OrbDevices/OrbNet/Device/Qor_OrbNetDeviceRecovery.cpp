#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "Runtime/Qor_MutexLocker.h"

void Qor_OrbNetDevice::catchNetworkError(Qor_ErrorCode code) {
    if (code == Qor_Error_NotSet) code = Qor_Object::getLastError();
    switch (code) {
        case Qor_Error_System_Network_TimeOut:
        case Qor_Error_Qor_DeviceDisconnected:
            if (!isClosing())
                close(Qor_DeviceState_ErrorDisconnected, Qor_Error_Qor_DeviceDisconnected);
            return;
        case Qor_Error_System_Network_ConnectionResetByPeer:
        case Qor_Error_Qor_Network_ConnectionAborted:
            if (isClosing()) return;
            // The decision follows the code handed in, not whatever the thread saw last.
            Qor_Object::setErrorD(code, std::string());
            if (tryRebuildTcpConnection()) {
                QOR_SET_ERROR(Qor_Error_TryAgain, std::string());
            } else {
                close(Qor_DeviceState_ErrorDisconnected, code);
                Qor_Object::setErrorD(code, std::string());
            }
            return;
        default:
            return;
    }
}

bool Qor_OrbNetDevice::tryRebuildTcpConnection() {
    const Qor_ErrorCode last = Qor_Object::getLastError();
    if (last == Qor_Error_System_Network_TimeOut) {
        QOR_SET_ERROR(Qor_Error_TryAgain, std::string());
        return true;
    }
    if (last != Qor_Error_System_Network_ConnectionResetByPeer) return false;
    Qor_MutexLocker locker(this);
    if (!isTcpCommunicating() && pOpenCommunication(true)) {
        const bool initialized = initialize(true);
        QOR_SET_ERROR(Qor_Error_TryAgain, std::string());
        return initialized;
    }
    QOR_SET_ERROR(Qor_Error_System_Network_ConnectionResetByPeer, std::string());
    return false;
}
