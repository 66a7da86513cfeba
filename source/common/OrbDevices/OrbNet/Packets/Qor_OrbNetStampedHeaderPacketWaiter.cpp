#include "OrbDevices/OrbNet/Packets/Qor_OrbNetStampedHeaderPacketWaiter.h"

#include <cstring>

#include "OrbDevices/OrbNet/Bus/Qor_OrbNetStreamBuffer.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetWaiterDevice.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetPacketSizes.h"

Qor_OrbNetStampedHeaderPacketWaiter::Qor_OrbNetStampedHeaderPacketWaiter(
    uint16_t opCode, uint64_t stamp, Qor_OrbNetWaiterDevice* device)
    : Qor_OrbNetStampedHeaderPacketWaiter(opCode, stamp, true, device) {}

Qor_OrbNetStampedHeaderPacketWaiter::Qor_OrbNetStampedHeaderPacketWaiter(
    uint16_t opCode, uint64_t stamp, bool stopTcpComWhenDestroyed, Qor_OrbNetWaiterDevice* device)
    : Qor_OrbNetAbstractPacketWaiter("Qor_OrbNetStampedHeaderPacketWaiter", TypeStampedHeader,
                                     stopTcpComWhenDestroyed, device),
      _opCode(opCode),
      _stamp(stamp) {}

Qor_OrbNetStampedHeaderPacketWaiter::Qor_OrbNetStampedHeaderPacketWaiter(
    uint16_t opCode, uint64_t stamp, const void* prefix, size_t prefixLength, Qor_TcpSocket* socket)
    : Qor_OrbNetAbstractPacketWaiter("Qor_OrbNetStampedHeaderPacketWaiter", TypeStampedHeader,
                                     prefix, prefixLength, socket),
      _opCode(opCode),
      _stamp(stamp) {}

Qor_OrbNetStampedHeaderPacketWaiter::Qor_OrbNetStampedHeaderPacketWaiter(
    const Qor_OrbNetConstant::StampedHeader& request, Qor_OrbNetWaiterDevice* device)
    : Qor_OrbNetStampedHeaderPacketWaiter(request.opCode, request.stamp, true, device) {}

Qor_OrbNetStampedHeaderPacketWaiter::Qor_OrbNetStampedHeaderPacketWaiter(
    const Qor_OrbNetConstant::StampedHeader& request, bool stopTcpComWhenDestroyed,
    Qor_OrbNetWaiterDevice* device)
    : Qor_OrbNetStampedHeaderPacketWaiter(request.opCode, request.stamp, stopTcpComWhenDestroyed,
                                          device) {}

std::string Qor_OrbNetStampedHeaderPacketWaiter::toString() const {
    return Qor_OrbNetAbstractPacketWaiter::toString() + " OpCode " + std::to_string(_opCode) +
           ", stamp " + std::to_string(_stamp);
}

bool Qor_OrbNetStampedHeaderPacketWaiter::pAnyFamily() const {
    size_t compareLength = 0;
    const char* expected = expectedKemId(compareLength);
    return expected && compareLength >= KemIdSize &&
           std::memcmp(expected, getKemId(NetDevice_All), KemIdSize) == 0;
}

std::string_view Qor_OrbNetStampedHeaderPacketWaiter::leadingBytes() const {
    return pAnyFamily() ? std::string_view() : familyLead();
}

bool Qor_OrbNetStampedHeaderPacketWaiter::pReceive(Qor_OrbNetStreamBuffer& stream, Qor_ErrorCode&) {
    uint8_t bytes[sizeof(StampedHeader)];
    if (!peekHead(stream, bytes, sizeof(bytes))) return false;
    StampedHeader head;
    std::memcpy(&head, bytes, sizeof(head));
    if (head.opCode != _opCode || head.stamp != _stamp) return false;
    if (!pAnyFamily() && !familyMatches(bytes)) return false;
    size_t length = getDevice() ? getDevice()->getPacketSize(_opCode, true)
                                : Qor_OrbNetPacketSizes::getPacketSizeStatic(_opCode, true);
    if (length == 0) return false;
    return takeAndStore(stream, length);
}
