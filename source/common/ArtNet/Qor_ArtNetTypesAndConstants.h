#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What every Art-Net object shares: the packet identifier, the opcodes, the two records read
// or built whole (ArtPollReply and ArtDmx), the style and port-type names and the text form of
// a Port-Address. It holds no data; the bus and the node interface derive from it.
class Qor_ArtNetTypesAndConstants {
public:
    enum StyleCode : int32_t {
        StyleCode_Node = 0,
        StyleCode_Controller = 1,
        StyleCode_MediaServer = 2,
        StyleCode_Route = 3,
        StyleCode_Backup = 4,
        StyleCode_Config = 5,
        StyleCode_Visual = 6
    };
    // A protocol (bits 5..0) possibly with the input (0x40) and output (0x80) flags.
    enum PortType : int32_t {
        PortType_Dmx512 = 0,
        PortType_Midi = 1,
        PortType_Avab = 2,
        PortType_ColortranCmx = 3,
        PortType_Adb625 = 4,
        PortType_ArtNet = 5,
        PortType_ProtocolMask = 0x3F,
        PortType_Input = 0x40,
        PortType_Output = 0x80
    };
    enum OpCode : uint16_t {
        OpPoll = 0x2000,
        OpPollReply = 0x2100,
        OpDmx = 0x5000,
        OpSync = 0x5200,
        OpAddress = 0x6000,
        OpInput = 0x7000,
        OpTimeCode = 0x9700,
        OpIpProg = 0xF800,
        OpIpProgReply = 0xF900
    };

    static constexpr uint16_t UdpPort = 6454;
    static constexpr uint8_t ProtocolVersion = 14;
    static constexpr size_t HeaderSize = 10;
    static constexpr size_t DmxHeaderSize = 18;
    static constexpr size_t DmxChannels = 512;
    static constexpr size_t IpProgReplyMinSize = 34;
    // Per-port fields of a reply exist for this many ports.
    static constexpr unsigned ReplyPorts = 4;

    static const char* const ArtNetId;
    static const std::string _StylesNames[7];
    static const std::string _PortTypeNames[6];

    // The 239 bytes of an ArtPollReply, as received (numbers big-endian but Port).
    struct ArtPollReply {
        uint8_t id[8];
        uint8_t opCode[2];
        uint8_t ip[4];
        uint8_t port[2];
        uint8_t versInfoH;
        uint8_t versInfoL;
        uint8_t netSwitch;
        uint8_t subSwitch;
        uint8_t oemHi;
        uint8_t oem;
        uint8_t ubeaVersion;
        uint8_t status1;
        uint8_t estaManLo;
        uint8_t estaManHi;
        uint8_t shortName[18];
        uint8_t longName[64];
        uint8_t nodeReport[64];
        uint8_t numPortsHi;
        uint8_t numPortsLo;
        uint8_t portTypes[4];
        uint8_t goodInput[4];
        uint8_t goodOutput[4];
        uint8_t swIn[4];
        uint8_t swOut[4];
        uint8_t swVideo;
        uint8_t swMacro;
        uint8_t swRemote;
        uint8_t spare[3];
        uint8_t style;
        uint8_t mac[6];
        uint8_t bindIp[4];
        uint8_t bindIndex;
        uint8_t status2;
        uint8_t filler[26];
    };
    struct ArtDmx {
        uint8_t id[8];
        uint8_t opCode[2];
        uint8_t protVerHi;
        uint8_t protVerLo;
        uint8_t sequence;
        uint8_t physical;
        uint8_t subUni;
        uint8_t net;
        uint8_t lengthHi;
        uint8_t length;
        uint8_t data[512];
    };

    static std::string StyleName(StyleCode code);
    static std::string PortTypeName(PortType type);
    // "net-sub-universe" in lower-case hexadecimal without leading zeros.
    static std::string FormatPortAddress(uint16_t address);

    // At least the identifier and the opcode, and "Art-Net" in the first 7 bytes.
    static bool isArtNetPacket(const uint8_t* bytes, size_t size);
    static uint16_t opCodeOf(const uint8_t* bytes) {
        return static_cast<uint16_t>(bytes[8] | (bytes[9] << 8));
    }
    // Identifier, opcode and (unless a reply) the protocol version into a zeroed packet.
    static void writeHeader(uint8_t* packet, OpCode opCode, bool withVersion = true);
    // The first 239 bytes of a datagram, zero-filled; true when it was shorter.
    static bool readPollReply(const uint8_t* bytes, size_t size, ArtPollReply& reply);
    // A zero-terminated field of at most `width` bytes read as at most width - 1 bytes, in
    // UTF-8 (bytes that are no UTF-8 read as Latin-1).
    static std::string readText(const uint8_t* field, size_t width);
    // An ArtDmx that holds its header and the data its Length declares; the data length.
    static bool dmxLength(const uint8_t* bytes, size_t size, uint32_t& length);
};

inline Qor_ArtNetTypesAndConstants::PortType operator&(Qor_ArtNetTypesAndConstants::PortType a,
                                                       Qor_ArtNetTypesAndConstants::PortType b) {
    return static_cast<Qor_ArtNetTypesAndConstants::PortType>(static_cast<int32_t>(a) &
                                                              static_cast<int32_t>(b));
}

static_assert(sizeof(Qor_ArtNetTypesAndConstants::ArtPollReply) == 239);
static_assert(sizeof(Qor_ArtNetTypesAndConstants::ArtDmx) == 530);
