#include "OrbDevices/OrbNet/Packets/Qor_OrbNetHeaderWaiter.h"

#include "OrbDevices/OrbNet/Bus/Qor_OrbNetStreamBuffer.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetWaiterDevice.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetPacketSizes.h"

Qor_OrbNetHeaderWaiter::Qor_OrbNetHeaderWaiter(uint16_t opCode, Qor_OrbNetWaiterDevice* device)
    : Qor_OrbNetHeaderWaiter(opCode, true, device) {}

Qor_OrbNetHeaderWaiter::Qor_OrbNetHeaderWaiter(uint16_t opCode, bool stopTcpComWhenDestroyed,
                                               Qor_OrbNetWaiterDevice* device)
    : Qor_OrbNetAbstractPacketWaiter("Qor_OrbNetHeaderWaiter", TypeHeader, stopTcpComWhenDestroyed,
                                     device),
      _opCode(opCode) {}

Qor_OrbNetHeaderWaiter::Qor_OrbNetHeaderWaiter(uint16_t opCode, const void* prefix,
                                               size_t prefixLength, Qor_TcpSocket* socket)
    : Qor_OrbNetAbstractPacketWaiter("Qor_OrbNetHeaderWaiter", TypeHeader, prefix, prefixLength,
                                     socket),
      _opCode(opCode) {}

Qor_OrbNetHeaderWaiter::Qor_OrbNetHeaderWaiter(uint16_t opCode, NetDeviceType expectedType,
                                               Qor_TcpSocket* socket, Type type)
    : Qor_OrbNetAbstractPacketWaiter("Qor_OrbNetHeaderWaiter", type, expectedType, socket),
      _opCode(opCode) {}

std::string Qor_OrbNetHeaderWaiter::toString() const {
    return Qor_OrbNetAbstractPacketWaiter::toString() + " OpCode " + std::to_string(_opCode);
}

size_t Qor_OrbNetHeaderWaiter::replyLength() const {
    if (getDevice()) return getDevice()->getPacketSize(_opCode, true);
    return Qor_OrbNetPacketSizes::getPacketSizeStatic(_opCode, true);
}

bool Qor_OrbNetHeaderWaiter::pReceive(Qor_OrbNetStreamBuffer& stream, Qor_ErrorCode&) {
    uint8_t head[sizeof(Header)];
    if (!peekHead(stream, head, sizeof(head))) return false;
    if (getOpCodeOfDatagram(head) != _opCode || !familyMatches(head)) return false;
    size_t length = replyLength();
    if (length == 0) return false;
    return takeAndStore(stream, length);
}
