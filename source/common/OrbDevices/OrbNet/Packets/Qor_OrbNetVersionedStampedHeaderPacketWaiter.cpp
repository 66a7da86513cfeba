#include "OrbDevices/OrbNet/Packets/Qor_OrbNetVersionedStampedHeaderPacketWaiter.h"

#include <cstring>

#include "OrbDevices/OrbNet/Bus/Qor_OrbNetStreamBuffer.h"

Qor_OrbNetVersionedStampedHeaderPacketWaiter::Qor_OrbNetVersionedStampedHeaderPacketWaiter(
    uint16_t opCode, uint64_t stamp, Qor_OrbNetWaiterDevice* device)
    : Qor_OrbNetVersionedStampedHeaderPacketWaiter(opCode, stamp, true, device) {}

Qor_OrbNetVersionedStampedHeaderPacketWaiter::Qor_OrbNetVersionedStampedHeaderPacketWaiter(
    uint16_t opCode, uint64_t stamp, bool stopTcpComWhenDestroyed, Qor_OrbNetWaiterDevice* device)
    : Qor_OrbNetAbstractPacketWaiter("Qor_OrbNetVersionedStampedHeaderPacketWaiter",
                                     TypeVersionedStampedHeader, stopTcpComWhenDestroyed, device),
      _opCode(opCode),
      _stamp(stamp) {}

Qor_OrbNetVersionedStampedHeaderPacketWaiter::Qor_OrbNetVersionedStampedHeaderPacketWaiter(
    const Qor_OrbNetConstant::VersionedStampedHeader& request, Qor_OrbNetWaiterDevice* device)
    : Qor_OrbNetVersionedStampedHeaderPacketWaiter(request.opCode, request.stamp, true, device) {}

Qor_OrbNetVersionedStampedHeaderPacketWaiter::Qor_OrbNetVersionedStampedHeaderPacketWaiter(
    const Qor_OrbNetConstant::VersionedStampedHeader& request, bool stopTcpComWhenDestroyed,
    Qor_OrbNetWaiterDevice* device)
    : Qor_OrbNetVersionedStampedHeaderPacketWaiter(request.opCode, request.stamp,
                                                   stopTcpComWhenDestroyed, device) {}

std::string Qor_OrbNetVersionedStampedHeaderPacketWaiter::toString() const {
    return Qor_OrbNetAbstractPacketWaiter::toString() + " OpCode " + std::to_string(_opCode) +
           ", stamp " + std::to_string(_stamp);
}

bool Qor_OrbNetVersionedStampedHeaderPacketWaiter::pReceive(Qor_OrbNetStreamBuffer& stream,
                                                            Qor_ErrorCode&) {
    uint8_t bytes[sizeof(VersionedStampedHeader)];
    if (!peekHead(stream, bytes, sizeof(bytes))) return false;
    VersionedStampedHeader head;
    std::memcpy(&head, bytes, sizeof(head));
    if (head.opCode != _opCode || head.stamp != _stamp) return false;
    // A length that does not even cover the header (0 among them) is no reply.
    if (head.length < sizeof(VersionedStampedHeader)) return false;
    if (!getDevice() || !familyMatches(bytes)) return false;
    return takeAndStore(stream, head.length);
}
