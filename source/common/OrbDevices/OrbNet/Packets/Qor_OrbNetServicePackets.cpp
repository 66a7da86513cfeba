#include "OrbDevices/OrbNet/Packets/Qor_OrbNetServicePackets.h"

#include <cstring>

#include "Runtime/Qor_Object.h"
#include "Runtime/Qor_String.h"

Qor_OrbNetConstant::SetRtcRequest::SetRtcRequest(NetDeviceType type, uint16_t layoutVersion,
                                                 uint64_t stamp, const RtcRecord& record)
    : VersionedStampedHeader(type, OpSetRtc, stamp, layoutVersion, sizeof(SetRtcRequest)), clock{} {
    clock.seconds = record.seconds & 0xFF;
    clock.minutes = record.minutes & 0xFF;
    clock.hours = record.hours & 0xFF;
    clock.day = record.day & 0xFF;
    clock.month = record.month & 0xFF;
    clock.year = record.year & 0xFFFF;
}

uint32_t Qor_OrbNetConstant::TcpIpConfigurationReply::toAddress(const uint8_t octets[4]) {
    return uint32_t(octets[0]) << 24 | uint32_t(octets[1]) << 16 | uint32_t(octets[2]) << 8 |
           octets[3];
}

bool Qor_OrbNetConstant::TcpPeripheralUidReply::readIdentifiers(
    const void* data, size_t size, uint8_t askedComponent, std::vector<uint32_t>& identifiers) {
    identifiers.clear();
    TcpPeripheralUidReply head;
    if (!checkVersionedPacket(data, size, sizeof(head))) return false;
    readPacket(data, size, head);
    if (head.component != askedComponent) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError,
                      "identifiers of component " + std::to_string(head.component));
        return false;
    }
    if (!checkStatus(head.status)) return false;
    if (head.count > MaxIdentifiers || sizeof(head) + head.count * sizeof(uint32_t) > head.length) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, std::to_string(head.count) +
                                                            " identifiers in a " +
                                                            std::to_string(size) + "-byte reply");
        return false;
    }
    identifiers.resize(head.count);
    if (head.count)
        std::memcpy(identifiers.data(), static_cast<const uint8_t*>(data) + sizeof(head),
                    head.count * sizeof(uint32_t));
    return true;
}

Qor_OrbNetConstant::CloudAssociationRequest::CloudAssociationRequest(
    NetDeviceType type, uint16_t layoutVersion, uint64_t stamp,
    const uint8_t associationBlock[BlockSize], uint32_t numeric, const std::string& accountName,
    uint16_t argument, uint8_t flagValue)
    : VersionedStampedHeader(type, OpCloudAssociation, stamp, layoutVersion,
                             sizeof(CloudAssociationRequest)),
      block{},
      number(numeric),
      account{},
      accountLength(0),
      value(argument),
      flag(flagValue),
      zero{} {
    copyData(block, sizeof(block), associationBlock, BlockSize);
    accountLength =
        static_cast<uint8_t>(copyText(account, sizeof(account), accountName, AccountSize));
}

Qor_OrbNetConstant::TcpAtCommand::TcpAtCommand()
    : StampedHeader(NetDevice_None, OpAtCommand, 0), timeMs(0), text{} {}

Qor_OrbNetConstant::TcpAtCommand::TcpAtCommand(NetDeviceType type, uint64_t stamp,
                                               const std::string& command, uint32_t time)
    : StampedHeader(type, OpAtCommand, stamp), timeMs(time), text{} {
    copyText(text, sizeof(text), command, TextSize);
}

Qor_OrbNetConstant::TcpAtCommand::TcpAtCommand(NetDeviceType type, uint64_t stamp,
                                               const std::vector<uint8_t>& command, uint32_t time)
    : TcpAtCommand(type, stamp, std::string(Qor_AsciiStringOf(command, true)), time) {}

std::string Qor_OrbNetConstant::TcpAtText::readText(const void* data, size_t size) {
    const size_t offset = sizeof(StampedHeader) + sizeof(uint32_t);
    if (!data || size <= offset) return std::string();
    const char* text = static_cast<const char*>(data) + offset;
    return std::string(text, strnlen(text, size - offset));
}

Qor_OrbNetConstant::TcpUsbOverOrbNet::TcpUsbOverOrbNet(NetDeviceType type, uint64_t stamp,
                                                       uint32_t transferKind, uint8_t r0,
                                                       uint8_t r1, uint8_t bmRequestType,
                                                       uint8_t bRequest, uint16_t wValue,
                                                       uint16_t wIndex, const void* dataOut,
                                                       uint16_t wLength)
    : StampedHeader(type, OpUsbOverOrbNet, stamp),
      kind(transferKind),
      reserved0(r0),
      reserved1(r1),
      requestType(bmRequestType),
      request(bRequest),
      value(wValue),
      index(wIndex),
      data{},
      length(wLength) {
    if (!fits(bmRequestType, wLength)) {
        length = 0;
        return;
    }
    copyData(data, sizeof(data), dataOut, wLength);
}

bool Qor_OrbNetConstant::TcpUsbOverOrbNet::fits(uint8_t bmRequestType, uint16_t wLength) {
    if ((bmRequestType & 0x80) || wLength <= MaxDataSize) return true;
    QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter,
                  "USB transfer of " + std::to_string(wLength) + " bytes out, 256 at most");
    return false;
}
