#pragma once

#include <vector>

#include "OrbDevices/OrbNet/Packets/Qor_OrbNetAbstractPacketWaiter.h"

// Waits for an acknowledgement: a frame with the opcode and the family id,
// read at its given length, whose first bytes must equal the expected ones
// (error 34 otherwise).
class Qor_OrbNetAckPacketWaiter : public Qor_OrbNetAbstractPacketWaiter {
public:
    Qor_OrbNetAckPacketWaiter(uint16_t opCode, const void* expected, size_t compareLength,
                              size_t replyLength, bool stopTcpComWhenDestroyed,
                              Qor_OrbNetWaiterDevice* device);
    Qor_OrbNetAckPacketWaiter(uint16_t opCode, const std::vector<uint8_t>& expected,
                              size_t compareLength, size_t replyLength,
                              bool stopTcpComWhenDestroyed, Qor_OrbNetWaiterDevice* device);

    std::string toString() const override;
    std::string_view leadingBytes() const override { return familyLead(); }

protected:
    Qor_OrbNetAckPacketWaiter(const std::string& className, uint16_t opCode, const void* expected,
                              size_t compareLength, size_t replyLength,
                              bool stopTcpComWhenDestroyed, Qor_OrbNetWaiterDevice* device);
    bool pReceive(Qor_OrbNetStreamBuffer& stream, Qor_ErrorCode& code) override;
    // Bytes peeked, and whether they are the head of this acknowledgement; the head's family
    // is always asked (familyMatches), which the stream's skipping relies on.
    virtual size_t headLength() const { return sizeof(Header); }
    virtual bool headMatches(const uint8_t* head) const;
    // A reply read whole that answers an earlier request: dropped, the wait goes on.
    virtual bool isStale(const std::vector<uint8_t>&) const { return false; }
    uint16_t getOpCode() const { return _opCode; }

private:
    uint16_t _opCode;
    std::vector<uint8_t> _expected;
    size_t _compareLength;
    size_t _replyLength;
};
