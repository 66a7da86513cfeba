#include "OrbDevices/OrbNet/Packets/Qor_OrbNetAckPacketWaiter.h"

#include <algorithm>

#include "OrbDevices/OrbNet/Bus/Qor_OrbNetStreamBuffer.h"
#include "Runtime/Qor_String.h"

Qor_OrbNetAckPacketWaiter::Qor_OrbNetAckPacketWaiter(uint16_t opCode, const void* expected,
                                                     size_t compareLength, size_t replyLength,
                                                     bool stopTcpComWhenDestroyed,
                                                     Qor_OrbNetWaiterDevice* device)
    : Qor_OrbNetAckPacketWaiter("Qor_OrbNetAckPacketWaiter", opCode, expected, compareLength,
                                replyLength, stopTcpComWhenDestroyed, device) {}

Qor_OrbNetAckPacketWaiter::Qor_OrbNetAckPacketWaiter(uint16_t opCode,
                                                     const std::vector<uint8_t>& expected,
                                                     size_t compareLength, size_t replyLength,
                                                     bool stopTcpComWhenDestroyed,
                                                     Qor_OrbNetWaiterDevice* device)
    : Qor_OrbNetAckPacketWaiter(opCode, expected.data(), std::min(compareLength, expected.size()),
                                replyLength, stopTcpComWhenDestroyed, device) {}

Qor_OrbNetAckPacketWaiter::Qor_OrbNetAckPacketWaiter(const std::string& className, uint16_t opCode,
                                                     const void* expected, size_t compareLength,
                                                     size_t replyLength,
                                                     bool stopTcpComWhenDestroyed,
                                                     Qor_OrbNetWaiterDevice* device)
    : Qor_OrbNetAbstractPacketWaiter(className, TypeAck, stopTcpComWhenDestroyed, device),
      _opCode(opCode),
      _compareLength(expected ? compareLength : 0),
      _replyLength(replyLength) {
    const uint8_t* bytes = static_cast<const uint8_t*>(expected);
    if (bytes) _expected.assign(bytes, bytes + compareLength);
    // Only bytes that are read can be compared.
    _compareLength = std::min(_compareLength, _replyLength);
}

std::string Qor_OrbNetAckPacketWaiter::toString() const {
    return Qor_OrbNetAbstractPacketWaiter::toString() + " " +
           Qor_AsciiStringOf(_expected, false, false);
}

bool Qor_OrbNetAckPacketWaiter::headMatches(const uint8_t* head) const {
    return getOpCodeOfDatagram(head) == _opCode && familyMatches(head);
}

bool Qor_OrbNetAckPacketWaiter::pReceive(Qor_OrbNetStreamBuffer& stream, Qor_ErrorCode& code) {
    uint8_t head[sizeof(Header)];
    if (!peekHead(stream, head, headLength())) return false;
    if (!headMatches(head) || _replyLength == 0) return false;
    std::vector<uint8_t> reply;
    if (!takeReply(stream, _replyLength, reply)) return false;
    if (isStale(reply)) return false;
    if (!std::equal(_expected.begin(), _expected.begin() + _compareLength, reply.begin())) {
        code = Qor_Error_Qor_CommunicationError;
        return false;
    }
    setPacket(reply);
    return true;
}
