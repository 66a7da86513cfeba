#pragma once

#include <cstdint>

#include "OrbDevices/OrbNet/Device/Qor_OrbNetWaiterDevice.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetConstant.h"
#include "Runtime/Qor_ErrorCode.h"

class Qor_TcpSocket;
class Qor_OrbNetAbstractPacketWaiter;

// What a request on a device's command channel needs of the device, beyond
// what its waiters need: stamps, the family, the channel and the recovery.
// The OrbNet device base implements it.
class Qor_OrbNetLinkDevice : public Qor_OrbNetWaiterDevice {
public:
    virtual uint64_t getStamp() = 0;
    virtual Qor_OrbNetConstant::NetDeviceType getOrbNetDeviceType() const = 0;
    virtual bool addPacketWaiter(Qor_OrbNetAbstractPacketWaiter* waiter) = 0;
    // Takes the command channel without waiting: the socket, or null with
    // error 63 when another caller holds it (null socket: the channel is taken).
    virtual Qor_TcpSocket* startTcpCommunication() = 0;
    // Hands a failed send or wait to the network error recovery.
    virtual void catchNetworkError(Qor_ErrorCode code) = 0;
};
