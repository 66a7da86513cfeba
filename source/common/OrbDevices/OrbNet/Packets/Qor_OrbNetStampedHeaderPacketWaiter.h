#pragma once

#include "OrbDevices/OrbNet/Packets/Qor_OrbNetAbstractPacketWaiter.h"

// Waits for the reply to a stamped request: same opcode, same stamp and the
// expected family id ("VORN_ALL" accepts any family, as the login replies need).
class Qor_OrbNetStampedHeaderPacketWaiter : public Qor_OrbNetAbstractPacketWaiter {
public:
    Qor_OrbNetStampedHeaderPacketWaiter(uint16_t opCode, uint64_t stamp,
                                        Qor_OrbNetWaiterDevice* device);
    Qor_OrbNetStampedHeaderPacketWaiter(uint16_t opCode, uint64_t stamp,
                                        bool stopTcpComWhenDestroyed,
                                        Qor_OrbNetWaiterDevice* device);
    Qor_OrbNetStampedHeaderPacketWaiter(uint16_t opCode, uint64_t stamp, const void* prefix,
                                        size_t prefixLength, Qor_TcpSocket* socket);
    Qor_OrbNetStampedHeaderPacketWaiter(const Qor_OrbNetConstant::StampedHeader& request,
                                        Qor_OrbNetWaiterDevice* device);
    Qor_OrbNetStampedHeaderPacketWaiter(const Qor_OrbNetConstant::StampedHeader& request,
                                        bool stopTcpComWhenDestroyed,
                                        Qor_OrbNetWaiterDevice* device);

    uint16_t getOpCode() const { return _opCode; }
    uint64_t getStamp() const { return _stamp; }
    std::string toString() const override;
    std::string_view leadingBytes() const override;
    int32_t leadingOpCode() const override { return _opCode; }

protected:
    bool pReceive(Qor_OrbNetStreamBuffer& stream, Qor_ErrorCode& code) override;

private:
    // "VORN_ALL" expected: a reply of any family.
    bool pAnyFamily() const;

    uint16_t _opCode;
    uint64_t _stamp;
};
