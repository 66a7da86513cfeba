#include "OrbDevices/OrbNet/Services/Qor_OrbNetTestInterface.h"

#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetStampedHeaderPacketWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_PacketWaiterRemover.h"
#include "Runtime/Qor_MutexLocker.h"

bool Qor_OrbNetTestInterface::pResult(bool received, Qor_ErrorCode expected) const {
    if (received) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "waiter should never succeed in this condition");
        return false;
    }
    return Qor_Object::getLastError() == expected;
}

bool Qor_OrbNetTestInterface::pWaitOnTheChannel(bool sendQuit, uint64_t timeOutMs,
                                                Qor_ErrorCode expected) {
    if (!_device) return false;
    Qor_MutexLocker locker(_device);
    if (!_device->checkAll(false, false)) return false;
    if (!_device->takeTcpChannel()) return false;
    // Built with the device: gives the channel back when it goes.
    Qor_OrbNetStampedHeaderPacketWaiter waiter(Qor_OrbNetConstant::OpTcpConnect, UnansweredStamp,
                                               _device);
    Qor_PacketWaiterRemover remover(&waiter, _device);
    if (!_device->addPacketWaiter(&waiter)) return false;
    if (sendQuit && !_device->sendKemQuit()) return false;
    return pResult(waiter.wait(timeOutMs), expected);
}

bool Qor_OrbNetTestInterface::waiterTimeout() {
    return pWaitOnTheChannel(false, TimeOutTestMs, Qor_Error_Qor_TimeOut);
}

bool Qor_OrbNetTestInterface::deviceCloseHisSideOfConnection() {
    return pWaitOnTheChannel(true, ConnectionTestMs,
                             Qor_Error_System_Network_ConnectionResetByPeer);
}

bool Qor_OrbNetTestInterface::closeMySideOfTheConnection() {
    if (!_device) return false;
    Qor_MutexLocker locker(_device);
    if (!_device->startAsyncTcpCommunication()) return false;
    Qor_OrbNetStampedHeaderPacketWaiter waiter(Qor_OrbNetConstant::OpTcpConnect, UnansweredStamp,
                                               false, _device);
    Qor_PacketWaiterRemover remover(&waiter, _device);
    if (!_device->addPacketWaiter(&waiter)) return false;
    _device->closeTcpSocket();
    return pResult(waiter.wait(ConnectionTestMs), Qor_Error_Qor_Network_ConnectionAborted);
}
