#pragma once

#include "OrbDevices/OrbNet/Packets/Qor_OrbNetAckPacketWaiter.h"

// The acknowledgement of older firmware, whose opcode is a single byte at 8
// (a 9-byte head).
class Qor_OrbNetAckPacketWaiterBugOpCode : public Qor_OrbNetAckPacketWaiter {
public:
    Qor_OrbNetAckPacketWaiterBugOpCode(uint8_t opCode, const void* expected, size_t compareLength,
                                       size_t replyLength, bool stopTcpComWhenDestroyed,
                                       Qor_OrbNetWaiterDevice* device);
    Qor_OrbNetAckPacketWaiterBugOpCode(uint8_t opCode, const std::vector<uint8_t>& expected,
                                       size_t compareLength, size_t replyLength,
                                       bool stopTcpComWhenDestroyed,
                                       Qor_OrbNetWaiterDevice* device);

protected:
    size_t headLength() const override { return KemIdSize + 1; }
    bool headMatches(const uint8_t* head) const override;
};
