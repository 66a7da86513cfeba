#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ObjectModel/Qor_DeviceTypeId.h"

static_assert(std::endian::native == std::endian::little,
              "OrbNet packets are packed little-endian structs laid over the wire bytes");

// Every OrbNet wire type: family ids, opcodes, the three header forms and one
// nested packed struct per packet. Data-less; the bus, the device base, the
// waiters and the network services derive from it to reach the types.
//
// Packet structs are sent as their bytes and read from received bytes with
// readPacket, which checks the length first. The packet groups are defined in
// the headers included at the end of this one.
class Qor_OrbNetConstant {
public:
    enum NetDeviceType : int {
        NetDevice_None = -1,
        NetDevice_All = 0,
        NetDevice_Ek1 = 1,
        NetDevice_Drune1 = 2,
        NetDevice_Drune3A = 3,
        NetDevice_Parvo7B = 4,
        NetDevice_Drune5A = 5,
        NetDevice_Parvo10A = 6,
        NetDevice_Varn1A = 7,
        NetDevice_Parvo11A = 8,
        NetDevice_Parvo11B = 9,
        NetDevice_Parvo11D = 10,
        NetDevice_Varn2A = 11,
    };
    static constexpr int NetDeviceTypeCount = 12;
    friend NetDeviceType operator++(NetDeviceType& type, int) {
        NetDeviceType previous = type;
        type = static_cast<NetDeviceType>(static_cast<int>(type) + 1);
        return previous;
    }

    enum OpCode : uint16_t {
        OpPoll = 0,
        OpDeviceInfoV1 = 1,
        OpSetMode = 5,
        OpTcpConnect = 7,
        OpMasterVersion = 9,
        OpWriteConfiguration = 10,
        OpReadConfiguration = 11,
        OpConfigurationData = 12,
        OpEccKeyExchange = 15,
        OpGetCryptoState = 16,
        OpActivateCrypto = 17,
        OpAlive = 18,
        OpSequencedDmxOutput = 20,
        OpDmxInput = 21,
        OpDmxOutput = 23,
        OpSetDmxIoMode = 24,
        OpCryptDmxOutput = 25,
        OpGetDmxInfo = 26,
        OpRdm = 27,
        OpFormatSdCard = 28,
        OpEraseFile = 29,
        OpWriteFileChunk = 30,
        OpReadFileChunk = 31,
        OpFileAck = 32,
        OpEraseShow = 33,
        OpZoneStatus = 37,
        OpRestart = 45,
        OpFirmwareDate = 46,
        OpEnterBootloader = 47,
        OpUdpPortSubscription = 48,
        OpQuit = 60,
        OpOpConnect = 70,
        OpGetSalt = 71,
        OpAuthenticate = 72,
        OpSendEvent = 101,
        OpSceneState = 109,
        OpDiskWrite = 111,
        OpDiskRead = 112,
        OpDiskIoCtl = 113,
        OpWriteShow = 114,
        OpReadShow = 115,
        OpDiskInit = 116,
        OpDiskStatus = 117,
        OpDnsDummyResolveQuery = 118,
        OpGetIpConfigurationOld = 120,
        OpGetCurrentIpConfiguration = 121,
        OpGetUpnpInfo = 122,
        OpGetHwUidInfo = 123,
        OpUsbOverOrbNet = 124,
        OpAtForwarding = 125,
        OpAtForwardingReply = 126,
        OpAtCommand = 127,
        OpAtData = 128,
        OpPollReply = 201,
        OpDaliCommand = 256,
        OpDaliAnswer = 257,
        OpGetPeripheralUidInfo = 258,
        OpDmxSelfTest = 259,
        OpMultiDiskStatus = 260,
        OpMultiDiskInit = 261,
        OpMultiDiskRead = 262,
        OpMultiDiskWrite = 263,
        OpMultiDiskIoCtl = 264,
        OpIoInputEvent = 265,
        OpRemoteControl = 266,
        OpSceneStatus = 267,
        OpGetRtc = 268,
        OpSetRtc = 269,
        OpFindMeUpdate = 270,
        OpLastFindMeUpdateStamp = 271,
        OpCloudAssociation = 272,
        OpSetIoOutput = 273,
        OpGetModuleVersion = 276,
        OpBootloaderVersion = 280,
        OpBootloaderLaunchUpdate = 281,
    };

    static constexpr size_t KemIdSize = 8;
    static constexpr size_t PollRecordSize = 14;
    static constexpr uint32_t PollRecordValue = 18;
    static constexpr uint64_t NoStamp = ~uint64_t(0);
    static constexpr uint16_t MaxChunkSize = 512;
    static constexpr uint16_t DmxChannelCount = 512;
    // Port a device is reached at when its record predates the direct-connection field.
    static constexpr uint16_t DefaultDirectPort = 2431;

    // One family id per NetDeviceType (8 characters, no terminator on the wire).
    // The models' own family-id constants are taken from this table.
    static constexpr char KemIds[NetDeviceTypeCount][KemIdSize + 1] = {
        "VORN_ALL", "Ostrel__", "Drune_U1", "Drune_3A", "Parvo_7B", "Drune_5A",
        "PARVO10A", "Varn__1A", "Parvo11A", "Parvo11B", "Parvo11D", "Varn__2A"};
    // Ready-made discovery poll records: family id, u16 opcode 0, u32 18.
    static const std::array<std::array<uint8_t, PollRecordSize>, NetDeviceTypeCount> OrbPoolBuffer;

    // Family id of a type; callers pass 0 to 11.
    static const char* getKemId(NetDeviceType type);
    // The secrets-file name of a family's value: "<family id in lower case>.<what>".
    static std::string secretName(NetDeviceType type, const char* what);
    // Family of received bytes (at least 10 of them), -1 for none or null.
    static NetDeviceType getNetDeviceTypeOfDatagram(const void* data);
    // Same, refusing data shorter than a header.
    static NetDeviceType getNetDeviceTypeOfDatagram(const void* data, size_t size);
    static Qor_DeviceTypeId DeviceTypeIdFromNetDeviceType(NetDeviceType type);
    static bool performStaticTest() { return true; }

    // Opcode of received bytes, little-endian at 8; the caller checked the size.
    static uint16_t getOpCodeOfDatagram(const void* data);

    // Copies a received packet into out when at least sizeof(T) bytes are there;
    // otherwise error 34 ("short packet") or 28 (null data) and false.
    template <typename T>
    static bool readPacket(const void* data, size_t size, T& out) {
        if (!checkPacketSize(data, size, sizeof(T))) return false;
        copyBytes(&out, data, sizeof(T));
        return true;
    }
    static bool checkPacketSize(const void* data, size_t size, size_t needed);
    // A packet head followed by data bytes, as one buffer to send.
    template <typename T>
    static std::vector<uint8_t> appendData(const T& head, const void* data, size_t size) {
        std::vector<uint8_t> frame(sizeof(T) + (data ? size : 0));
        copyBytes(frame.data(), &head, sizeof(T));
        if (data && size) copyBytes(frame.data() + sizeof(T), data, size);
        return frame;
    }
    // Raises a reply's status word as the last error; true for 0.
    static bool checkStatus(uint32_t status);

    // Zero-fills a send buffer and writes the family id and opcode at its start:
    // the frames that travel at the model's send-buffer size (keep-alive, quit,
    // restart, erase show).
    static bool fillSendBufferFrame(void* buffer, size_t size, NetDeviceType type, uint16_t opCode);

    // Copies text into a zero-padded field of width bytes, keeping at most
    // maxBytes of it; returns the number of bytes kept.
    static size_t copyText(char* field, size_t width, const std::string& text, size_t maxBytes);
    // Copies at most width bytes of data into a zero-padded field; returns the count kept.
    static size_t copyData(void* field, size_t width, const void* data, size_t size);

#pragma pack(push, 1)
    struct Header {
        char kemId[KemIdSize];
        uint16_t opCode;

        Header();
        Header(NetDeviceType type, uint16_t opCode);
        // Family id cut at a zero byte, "#", opcode in decimal.
        std::string toString() const;
        // The 10 header bytes as a zero-terminated text.
        std::string toRawString() const;
        NetDeviceType getNetDeviceType() const;
    };

    struct StampedHeader : Header {
        uint64_t stamp;

        StampedHeader();
        StampedHeader(NetDeviceType type, uint16_t opCode, uint64_t stamp);
    };

    struct VersionedStampedHeader : StampedHeader {
        uint16_t version;
        uint16_t length;

        VersionedStampedHeader();
        VersionedStampedHeader(NetDeviceType type, uint16_t opCode, uint64_t stamp,
                               uint16_t version, uint16_t length);
    };

    // Replies made of a header and the status word.
    struct TcpStatusReply : StampedHeader {
        uint32_t status;
        TcpStatusReply() : status(0) {}
    };
    struct VersionedStatusReply : VersionedStampedHeader {
        uint32_t status;
        VersionedStatusReply() : status(0) {}
    };
#pragma pack(pop)

    // A versioned packet whose length field lies within the received bytes and
    // covers at least the fixed head; error 34 otherwise.
    static bool checkVersionedPacket(const void* data, size_t size, size_t headSize);

    // Discovery, login, connection, configuration and link-cipher packets.
    struct PollRecord;
    struct DeviceInfo;
    struct DeviceInfo2;
    struct DeviceInfo3;
    struct DeviceInfo4;
    struct TcpCommand42;
    struct TcpConnect;
    struct TcpOpConnect;
    struct TcpMasterVersion;
    struct TcpSetMode;
    struct TcpAlive;
    struct TcpFirmwareDateReply;
    struct TcpGetSalt;
    struct TcpSaltReply;
    struct TcpAuthenticate;
    struct TcpWriteConfiguration;
    struct TcpReadConfiguration;
    struct TcpReadConfigurationReply;
    struct TcpEccKeyExchange;
    struct TcpEccKeyExchangeReply;
    struct TcpGetCryptoState;
    struct TcpActivateCrypto;

    // DMX, RDM, DALI, port and remote-control packets.
    struct KemDmx2;
    struct KemSequencedDmx;
    struct DatagramSendCryptDmx;
    struct TcpSetDmxIoMode;
    struct DmxInfo;
    struct TcpGetDmxInfo;
    struct TcpGetDmxInfoReply;
    struct TcpRdmSendOverOrbNet;
    struct TcpRdmAnswer;
    struct TcpDaliCommmand;
    struct TcpDaliAnswer;
    struct TcpDmxSelftest;
    struct TcpDmxSelftestReply;
    struct TcpIoPort;
    struct TcpSetIoOutput;
    struct KemRemoteControlUnsized;
    struct SceneStatusRequestUnsized;
    struct SceneStatusReplyUnsized;
    struct KemTriggerScene;
    struct KemSendEvent;
    struct DatagramGetZoneStatus;
    struct ZoneStatusReply;
    struct UdpSubscribeUdpPort;

    // Storage and show packets.
    struct TcpDiskInit;
    struct TcpDiskStatus;
    struct TcpDiskRead;
    struct TcpDiskReadReply;
    struct TcpDiskWrite;
    struct TcpDiskIoCtl;
    struct TcpDiskIoCtlReply;
    struct TcpMultiDiskStatus;
    struct TcpMultiDiskInit;
    struct TcpMultiDiskStateReply;
    struct TcpMultiDiskRead;
    struct TcpMultiDiskReadReply;
    struct TcpMultiDiskWrite;
    struct TcpMultiDiskIoCtl;
    struct TcpWriteShow;
    struct TcpReadShow;
    struct TcpReadShowReply;
    struct KemShowFile;
    struct TcpEraseFile;
    struct TcpFormatSdCard;
    struct KemFileChunk;
    struct KemFileChunkBugOpCode;
    struct Ek1ShowFrame;

    // Clock, network, cloud, firmware, AT and USB-tunnel packets.
    struct RtcRecord;
    struct GetRtcRequest;
    struct GetRtcReply;
    struct SetRtcRequest;
    struct TcpDnsDummyResolveQuery;
    struct TcpGetCurrentIpConfiguration;
    struct TcpIpConfigurationReply;
    struct TcpGetUpnpInfo;
    struct TcpUpnpInfoReply;
    struct TcpGetHWUIDInfo;
    struct TcpHwUidReply;
    struct TcpGetModuleVersion;
    struct TcpModuleVersionReply;
    struct TcpGetPeripheralUIDInfo;
    struct TcpPeripheralUidReply;
    struct FindMeUpdateRequest;
    struct LastFindMeUpdateStampRequest;
    struct LastFindMeUpdateStampReply;
    struct CloudAssociationRequest;
    struct CloudAssociationReply;
    struct BootloaderVersionRequest;
    struct BootloaderVersionReply;
    struct BootloaderLaunchUpdateRequest;
    struct TcpAtForwarding;
    struct TcpAtCommand;
    struct TcpAtText;
    struct TcpUsbOverOrbNet;
    struct TcpUsbOverOrbNetReply;

private:
    static void copyBytes(void* target, const void* source, size_t size);
};

static_assert(sizeof(Qor_OrbNetConstant::Header) == 10);
static_assert(sizeof(Qor_OrbNetConstant::StampedHeader) == 18);
static_assert(sizeof(Qor_OrbNetConstant::VersionedStampedHeader) == 22);
static_assert(sizeof(Qor_OrbNetConstant::TcpStatusReply) == 22);
static_assert(sizeof(Qor_OrbNetConstant::VersionedStatusReply) == 26);

#include "OrbDevices/OrbNet/Packets/Qor_OrbNetDmxPackets.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetLinkPackets.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetServicePackets.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetStoragePackets.h"
