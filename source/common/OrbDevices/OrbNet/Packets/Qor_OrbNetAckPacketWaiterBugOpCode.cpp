#include "OrbDevices/OrbNet/Packets/Qor_OrbNetAckPacketWaiterBugOpCode.h"

#include <algorithm>

Qor_OrbNetAckPacketWaiterBugOpCode::Qor_OrbNetAckPacketWaiterBugOpCode(
    uint8_t opCode, const void* expected, size_t compareLength, size_t replyLength,
    bool stopTcpComWhenDestroyed, Qor_OrbNetWaiterDevice* device)
    : Qor_OrbNetAckPacketWaiter("Qor_OrbNetAckPacketWaiterBugOpCode", opCode, expected,
                                compareLength, replyLength, stopTcpComWhenDestroyed, device) {}

Qor_OrbNetAckPacketWaiterBugOpCode::Qor_OrbNetAckPacketWaiterBugOpCode(
    uint8_t opCode, const std::vector<uint8_t>& expected, size_t compareLength, size_t replyLength,
    bool stopTcpComWhenDestroyed, Qor_OrbNetWaiterDevice* device)
    : Qor_OrbNetAckPacketWaiterBugOpCode(opCode, expected.data(),
                                         std::min(compareLength, expected.size()), replyLength,
                                         stopTcpComWhenDestroyed, device) {}

bool Qor_OrbNetAckPacketWaiterBugOpCode::headMatches(const uint8_t* head) const {
    return head[KemIdSize] == getOpCode() && familyMatches(head);
}
