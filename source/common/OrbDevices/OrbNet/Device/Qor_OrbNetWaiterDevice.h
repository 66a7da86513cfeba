#pragma once

#include <cstdint>

class Qor_TcpSocket;
class Qor_OrbNetAbstractPacketWaiter;

// What the packet waiters need of the device whose command connection they
// watch. The OrbNet device base implements it.
class Qor_OrbNetWaiterDevice {
public:
    virtual ~Qor_OrbNetWaiterDevice() = default;

    // The device's 8-byte family id.
    virtual const char* getKemID() const = 0;
    // Reply (or request) size of an opcode for this model; 0 when it has none.
    virtual uint32_t getPacketSize(uint16_t opCode, bool reply) const = 0;
    virtual Qor_TcpSocket* getWaiterSocket() const = 0;
    // A permanent waiter received a frame; runs on the dispatcher's thread and
    // must neither add or remove waiters nor wait for another reply.
    virtual bool dispatchTcpFrame(Qor_OrbNetAbstractPacketWaiter* waiter) = 0;
    // Gives the command channel back (a reply waiter made with the release flag).
    virtual void stopTcpCommunication() = 0;
    virtual bool removePacketWaiter(Qor_OrbNetAbstractPacketWaiter* waiter) = 0;
};
