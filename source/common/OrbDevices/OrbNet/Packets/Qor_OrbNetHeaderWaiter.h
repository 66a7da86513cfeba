#pragma once

#include "OrbDevices/OrbNet/Packets/Qor_OrbNetAbstractPacketWaiter.h"

// Waits for a frame with a given opcode and the expected family id; reads the
// opcode's reply size in one receive call.
class Qor_OrbNetHeaderWaiter : public Qor_OrbNetAbstractPacketWaiter {
public:
    Qor_OrbNetHeaderWaiter(uint16_t opCode, Qor_OrbNetWaiterDevice* device);
    Qor_OrbNetHeaderWaiter(uint16_t opCode, bool stopTcpComWhenDestroyed,
                           Qor_OrbNetWaiterDevice* device);
    Qor_OrbNetHeaderWaiter(uint16_t opCode, const void* prefix, size_t prefixLength,
                           Qor_TcpSocket* socket);
    Qor_OrbNetHeaderWaiter(uint16_t opCode, NetDeviceType expectedType, Qor_TcpSocket* socket,
                           Type type = TypeHeader);

    uint16_t getOpCode() const { return _opCode; }
    std::string toString() const override;
    std::string_view leadingBytes() const override { return familyLead(); }
    int32_t leadingOpCode() const override { return _opCode; }

protected:
    bool pReceive(Qor_OrbNetStreamBuffer& stream, Qor_ErrorCode& code) override;
    // Bytes read for a matched head: the device's size for the opcode, or the
    // static table for socket-bound waiters.
    virtual size_t replyLength() const;

private:
    uint16_t _opCode;
};
