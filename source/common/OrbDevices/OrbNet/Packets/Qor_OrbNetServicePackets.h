#pragma once

// Clock, network, cloud, firmware, AT and USB-tunnel packets.
#include <string>
#include <vector>

#include "OrbDevices/OrbNet/Packets/Qor_OrbNetConstant.h"

#pragma pack(push, 1)

// The device's 32-byte clock record: eight 4-byte slots.
struct Qor_OrbNetConstant::RtcRecord {
    uint32_t seconds;
    uint32_t minutes;
    uint32_t hours;
    uint32_t day;
    uint32_t month;
    uint32_t year;
    uint32_t weekday;
    uint32_t dayOfYear;
};

struct Qor_OrbNetConstant::GetRtcRequest : VersionedStampedHeader {
    GetRtcRequest(NetDeviceType type, uint16_t layoutVersion, uint64_t stamp)
        : VersionedStampedHeader(type, OpGetRtc, stamp, layoutVersion, sizeof(GetRtcRequest)) {}
};

struct Qor_OrbNetConstant::GetRtcReply : VersionedStampedHeader {
    uint32_t status;
    RtcRecord clock;
};

struct Qor_OrbNetConstant::SetRtcRequest : VersionedStampedHeader {
    RtcRecord clock;
    // Sends the low byte of seconds to month and the low 16 bits of the year;
    // weekday and day of the year stay 0.
    SetRtcRequest(NetDeviceType type, uint16_t layoutVersion, uint64_t stamp,
                  const RtcRecord& record);
};

struct Qor_OrbNetConstant::TcpDnsDummyResolveQuery : StampedHeader {
    TcpDnsDummyResolveQuery(NetDeviceType type, uint64_t stamp)
        : StampedHeader(type, OpDnsDummyResolveQuery, stamp) {}
};

struct Qor_OrbNetConstant::TcpGetCurrentIpConfiguration : StampedHeader {
    // The old opcode serves the Drune3A with firmware below 0xFFF.
    TcpGetCurrentIpConfiguration(NetDeviceType type, uint64_t stamp, bool oldOpCode = false)
        : StampedHeader(type, oldOpCode ? OpGetIpConfigurationOld : OpGetCurrentIpConfiguration,
                        stamp) {}
};

// Addresses as four octets in address order.
struct Qor_OrbNetConstant::TcpIpConfigurationReply : StampedHeader {
    uint32_t status;
    uint8_t address[4];
    uint8_t mask[4];
    uint8_t gateway[4];
    uint8_t nameServer[4];
    // Host-order value (first octet most significant) of one of the fields.
    static uint32_t toAddress(const uint8_t octets[4]);
};

struct Qor_OrbNetConstant::TcpGetUpnpInfo : StampedHeader {
    TcpGetUpnpInfo(NetDeviceType type, uint64_t stamp)
        : StampedHeader(type, OpGetUpnpInfo, stamp) {}
};

struct Qor_OrbNetConstant::TcpUpnpInfoReply : StampedHeader {
    uint32_t status;
    uint8_t field0;
    uint8_t field1;
    uint16_t field2;
    uint16_t field3;
    uint16_t field4;
    uint16_t field5;
    uint8_t unused[2];
    uint32_t field6;
    uint8_t field7;
    uint8_t unused2;
    uint16_t field8;
};

struct Qor_OrbNetConstant::TcpGetHWUIDInfo : StampedHeader {
    TcpGetHWUIDInfo(NetDeviceType type, uint64_t stamp)
        : StampedHeader(type, OpGetHwUidInfo, stamp) {}
};

struct Qor_OrbNetConstant::TcpHwUidReply : StampedHeader {
    uint32_t status;
    uint32_t uid[4];
};

struct Qor_OrbNetConstant::TcpGetModuleVersion : StampedHeader {
    uint8_t module;
    TcpGetModuleVersion(NetDeviceType type, uint64_t stamp, uint8_t firmwareModule)
        : StampedHeader(type, OpGetModuleVersion, stamp), module(firmwareModule) {}
};

struct Qor_OrbNetConstant::TcpModuleVersionReply : StampedHeader {
    uint32_t status;
    uint8_t module;
    uint32_t version;
};

// Sent as these 23 bytes although its length field says 40.
struct Qor_OrbNetConstant::TcpGetPeripheralUIDInfo : VersionedStampedHeader {
    uint8_t component;
    TcpGetPeripheralUIDInfo(NetDeviceType type, uint64_t stamp, uint16_t layoutVersion,
                            uint8_t componentIndex)
        : VersionedStampedHeader(type, OpGetPeripheralUidInfo, stamp, layoutVersion, 40),
          component(componentIndex) {}
};

struct Qor_OrbNetConstant::TcpPeripheralUidReply : VersionedStampedHeader {
    static constexpr size_t MaxIdentifiers = 64;
    uint8_t component;
    uint32_t status;
    uint8_t count;
    // Identifiers of a reply for the component asked; error 34 for another
    // component, a count above 64 or identifiers past the received bytes, and
    // the status raised when it is not 0.
    static bool readIdentifiers(const void* data, size_t size, uint8_t askedComponent,
                                std::vector<uint32_t>& identifiers);
};

struct Qor_OrbNetConstant::FindMeUpdateRequest : VersionedStampedHeader {
    FindMeUpdateRequest(NetDeviceType type, uint64_t stamp)
        : VersionedStampedHeader(type, OpFindMeUpdate, stamp, 0, sizeof(FindMeUpdateRequest)) {}
};

struct Qor_OrbNetConstant::LastFindMeUpdateStampRequest : VersionedStampedHeader {
    LastFindMeUpdateStampRequest(NetDeviceType type, uint64_t stamp)
        : VersionedStampedHeader(type, OpLastFindMeUpdateStamp, stamp, 0,
                                 sizeof(LastFindMeUpdateStampRequest)) {}
};

struct Qor_OrbNetConstant::LastFindMeUpdateStampReply : VersionedStampedHeader {
    uint32_t status;
    uint64_t lastUpdateStamp;
};

struct Qor_OrbNetConstant::CloudAssociationRequest : VersionedStampedHeader {
    static constexpr size_t BlockSize = 32;
    static constexpr size_t AccountSize = 32;
    uint8_t block[BlockSize];
    uint32_t number;
    char account[AccountSize];
    uint8_t accountLength;
    uint16_t value;
    uint8_t flag;
    uint8_t zero[6];
    // The account name in UTF-8, at most its first 32 bytes.
    CloudAssociationRequest(NetDeviceType type, uint16_t layoutVersion, uint64_t stamp,
                            const uint8_t associationBlock[BlockSize], uint32_t numeric,
                            const std::string& accountName, uint16_t argument, uint8_t flagValue);
};

struct Qor_OrbNetConstant::CloudAssociationReply : VersionedStampedHeader {
    uint32_t status;
    uint8_t result[64];
};

struct Qor_OrbNetConstant::BootloaderVersionRequest : VersionedStampedHeader {
    BootloaderVersionRequest(NetDeviceType type, uint16_t layoutVersion, uint64_t stamp)
        : VersionedStampedHeader(type, OpBootloaderVersion, stamp, layoutVersion,
                                 sizeof(BootloaderVersionRequest)) {}
};

struct Qor_OrbNetConstant::BootloaderVersionReply : VersionedStampedHeader {
    uint32_t status;
    uint16_t bootloaderVersion;
};

struct Qor_OrbNetConstant::BootloaderLaunchUpdateRequest : VersionedStampedHeader {
    BootloaderLaunchUpdateRequest(NetDeviceType type, uint16_t layoutVersion, uint64_t stamp)
        : VersionedStampedHeader(type, OpBootloaderLaunchUpdate, stamp, layoutVersion,
                                 sizeof(BootloaderLaunchUpdateRequest)) {}
};

struct Qor_OrbNetConstant::TcpAtForwarding : StampedHeader {
    uint8_t on;
    TcpAtForwarding(NetDeviceType type, uint64_t stamp, bool forward)
        : StampedHeader(type, OpAtForwarding, stamp), on(forward ? 1 : 0) {}
};

struct Qor_OrbNetConstant::TcpAtCommand : StampedHeader {
    static constexpr size_t TextSize = 256;
    uint32_t timeMs;
    char text[TextSize];

    // Opcode 127, no family, stamp 0.
    TcpAtCommand();
    // At most 256 characters of the command.
    TcpAtCommand(NetDeviceType type, uint64_t stamp, const std::string& command, uint32_t time);
    // Bytes are sent as their printable text, control bytes included.
    TcpAtCommand(NetDeviceType type, uint64_t stamp, const std::vector<uint8_t>& command,
                 uint32_t time);
};

// The module's answer text (opcode 127, stamp 0) and the unsolicited output
// (opcode 128, all-ones stamp) share this reading.
struct Qor_OrbNetConstant::TcpAtText {
    // The zero-terminated text from offset 22, never past the received bytes.
    static std::string readText(const void* data, size_t size);
};

struct Qor_OrbNetConstant::TcpUsbOverOrbNet : StampedHeader {
    static constexpr size_t MaxDataSize = 256;
    uint32_t kind;
    uint8_t reserved0;
    uint8_t reserved1;
    uint8_t requestType;
    uint8_t request;
    uint16_t value;
    uint16_t index;
    uint8_t data[MaxDataSize];
    uint16_t length;
    // Data out beyond 256 bytes is not cut: a host-to-device transfer that
    // does not fit carries no data and length 0, and error 23 is raised.
    // Check with fits before sending.
    TcpUsbOverOrbNet(NetDeviceType type, uint64_t stamp, uint32_t transferKind, uint8_t r0,
                     uint8_t r1, uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue,
                     uint16_t wIndex, const void* dataOut, uint16_t wLength);
    // False with error 23 for a host-to-device transfer of more than 256 bytes.
    static bool fits(uint8_t bmRequestType, uint16_t wLength);
};

struct Qor_OrbNetConstant::TcpUsbOverOrbNetReply : StampedHeader {
    uint32_t status;
    uint8_t data[256];
    uint8_t count;
};

#pragma pack(pop)

static_assert(sizeof(Qor_OrbNetConstant::RtcRecord) == 32);
static_assert(sizeof(Qor_OrbNetConstant::GetRtcRequest) == 22);
static_assert(sizeof(Qor_OrbNetConstant::GetRtcReply) == 58);
static_assert(sizeof(Qor_OrbNetConstant::SetRtcRequest) == 54);
static_assert(sizeof(Qor_OrbNetConstant::TcpDnsDummyResolveQuery) == 18);
static_assert(sizeof(Qor_OrbNetConstant::TcpGetCurrentIpConfiguration) == 18);
static_assert(sizeof(Qor_OrbNetConstant::TcpIpConfigurationReply) == 38);
static_assert(sizeof(Qor_OrbNetConstant::TcpGetUpnpInfo) == 18);
static_assert(sizeof(Qor_OrbNetConstant::TcpUpnpInfoReply) == 42);
static_assert(sizeof(Qor_OrbNetConstant::TcpGetHWUIDInfo) == 18);
static_assert(sizeof(Qor_OrbNetConstant::TcpHwUidReply) == 38);
static_assert(sizeof(Qor_OrbNetConstant::TcpGetModuleVersion) == 19);
static_assert(sizeof(Qor_OrbNetConstant::TcpModuleVersionReply) == 27);
static_assert(sizeof(Qor_OrbNetConstant::TcpGetPeripheralUIDInfo) == 23);
static_assert(sizeof(Qor_OrbNetConstant::TcpPeripheralUidReply) == 28);
static_assert(sizeof(Qor_OrbNetConstant::FindMeUpdateRequest) == 22);
static_assert(sizeof(Qor_OrbNetConstant::LastFindMeUpdateStampRequest) == 22);
static_assert(sizeof(Qor_OrbNetConstant::LastFindMeUpdateStampReply) == 34);
static_assert(sizeof(Qor_OrbNetConstant::CloudAssociationRequest) == 100);
static_assert(sizeof(Qor_OrbNetConstant::CloudAssociationReply) == 90);
static_assert(sizeof(Qor_OrbNetConstant::BootloaderVersionRequest) == 22);
static_assert(sizeof(Qor_OrbNetConstant::BootloaderVersionReply) == 28);
static_assert(sizeof(Qor_OrbNetConstant::BootloaderLaunchUpdateRequest) == 22);
static_assert(sizeof(Qor_OrbNetConstant::TcpAtForwarding) == 19);
static_assert(sizeof(Qor_OrbNetConstant::TcpAtCommand) == 278);
static_assert(sizeof(Qor_OrbNetConstant::TcpUsbOverOrbNet) == 288);
static_assert(sizeof(Qor_OrbNetConstant::TcpUsbOverOrbNetReply) == 279);
