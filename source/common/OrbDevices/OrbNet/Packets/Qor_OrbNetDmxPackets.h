#pragma once

// DMX, RDM, DALI, port and remote-control packets.
#include <vector>

#include "OrbDevices/OrbNet/Packets/Qor_OrbNetConstant.h"

#pragma pack(push, 1)

// Plain DMX datagram, opcode 23 to the device or 21 from it.
struct Qor_OrbNetConstant::KemDmx2 : Header {
    uint16_t zero;
    uint16_t universe;
    uint16_t channelCount;
    uint8_t dmx[DmxChannelCount];

    KemDmx2() : zero(0), universe(0), channelCount(0), dmx{} {}
    // Carries at most 512 channels.
    KemDmx2(NetDeviceType type, uint16_t opCode, uint16_t universeIndex, const uint8_t* values,
            size_t length);
};

// The Ek1 node's DMX datagram.
struct Qor_OrbNetConstant::KemSequencedDmx : Header {
    uint16_t sequence;
    uint16_t channelCount;
    uint8_t dmx[DmxChannelCount];

    // Carries the smaller of the channel count and the buffer length, at most 512.
    KemSequencedDmx(NetDeviceType type, uint16_t sequenceNumber, uint16_t universeChannels,
                    const uint8_t* values, size_t length);
    // The counter's value, then the counter advances; past 0xFFFF it goes on at 1,
    // so 0 is only ever sent first.
    static uint16_t takeSequence(uint16_t& counter);
};

// Encrypted DMX datagram. Bytes 32 to 575 are enciphered in place by encrypt.
struct Qor_OrbNetConstant::DatagramSendCryptDmx : StampedHeader {
    static constexpr size_t EncryptedOffset = 32;
    static constexpr size_t EncryptedSize = 544;

    uint16_t universe;
    uint16_t channelCount;
    uint8_t fixedByte;
    uint8_t frameCounter;
    uint64_t random;
    uint64_t stampCopy;
    uint64_t randomCopy;
    uint8_t zero[15];
    uint8_t trailer;
    uint8_t dmx[DmxChannelCount];

    // Opcode 25, no family, stamp 0.
    DatagramSendCryptDmx();
    // Takes the frame counter's value and advances it (255 wraps to 0). The random
    // value is drawn from the system's random device.
    DatagramSendCryptDmx(NetDeviceType type, uint64_t stamp, uint16_t universeIndex, uint8_t fixed,
                         uint8_t& counter, uint8_t trailerByte, const uint8_t* values,
                         size_t length);
    // Same with a given random value.
    DatagramSendCryptDmx(NetDeviceType type, uint64_t stamp, uint16_t universeIndex, uint8_t fixed,
                         uint8_t& counter, uint8_t trailerByte, const uint8_t* values,
                         size_t length, uint64_t randomValue);

    uint8_t* encryptedPart() { return reinterpret_cast<uint8_t*>(this) + EncryptedOffset; }
    // Cipher: a device-link cipher with encryptFrames(buffers, count, length) -> bool, which
    // never waits for the link. False when there is none or the link was not ready (the
    // bytes then stay clear).
    template <typename Cipher>
    bool encrypt(Cipher* cipher) {
        uint8_t* part = encryptedPart();
        return cipher && cipher->encryptFrames(&part, 1, EncryptedSize);
    }
};

struct Qor_OrbNetConstant::TcpSetDmxIoMode : Header {
    uint16_t universe;
    uint16_t ioMode;
    TcpSetDmxIoMode(NetDeviceType type, uint16_t universeIndex, uint16_t mode)
        : Header(type, OpSetDmxIoMode), universe(universeIndex), ioMode(mode) {}
};

// A universe's counters on the device.
struct Qor_OrbNetConstant::DmxInfo {
    uint64_t value0;
    uint32_t droppedFrames;
    uint64_t receivedFrames;
    uint16_t value3;
};

struct Qor_OrbNetConstant::TcpGetDmxInfo : StampedHeader {
    uint16_t universe;
    TcpGetDmxInfo(NetDeviceType type, uint64_t stamp, uint16_t universeIndex)
        : StampedHeader(type, OpGetDmxInfo, stamp), universe(universeIndex) {}
};

struct Qor_OrbNetConstant::TcpGetDmxInfoReply : StampedHeader {
    uint32_t status;
    DmxInfo info;
};

struct Qor_OrbNetConstant::TcpRdmSendOverOrbNet : StampedHeader {
    static constexpr size_t MaxFrameSize = 256;
    uint16_t universe;
    uint8_t frame[MaxFrameSize];
    uint16_t frameLength;
    // A frame longer than 256 bytes is not cut: the packet then carries no
    // frame (count 0) and error 23 is raised. Check with fits before sending.
    TcpRdmSendOverOrbNet(NetDeviceType type, uint64_t stamp, uint16_t universeIndex,
                         const std::vector<uint8_t>& rdm);
    // False with error 23 for a frame the packet cannot carry whole.
    static bool fits(size_t frameSize);
};

struct Qor_OrbNetConstant::TcpRdmAnswer : StampedHeader {
    uint16_t universe;
    uint16_t kind;
    uint8_t frame[256];
    uint16_t frameLength;
    // The answer bytes, at most 256 whatever the count field says.
    std::vector<uint8_t> getFrame() const;
    // Reads an answer from received bytes: error 34 when they are short or
    // the count field says more than the 256 bytes the answer holds.
    static bool read(const void* data, size_t size, TcpRdmAnswer& answer,
                     std::vector<uint8_t>& rdm);
};

struct Qor_OrbNetConstant::TcpDaliCommmand : VersionedStampedHeader {
    static constexpr size_t EncryptedOffset = 24;
    static constexpr size_t EncryptedSize = 16;

    uint16_t zero;
    uint16_t address;
    uint16_t value;
    uint8_t command;
    uint8_t padding[11];

    TcpDaliCommmand(NetDeviceType type, uint16_t layoutVersion, uint64_t stamp,
                    uint16_t daliAddress, uint8_t daliCommand, const uint16_t& daliValue);
    template <typename Cipher>
    bool encrypt(Cipher* cipher) {
        return cipher && cipher->encryptBuffer(reinterpret_cast<uint8_t*>(this) + EncryptedOffset,
                                               EncryptedSize);
    }
};

struct Qor_OrbNetConstant::TcpDaliAnswer : VersionedStampedHeader {
    uint8_t answer;
    uint8_t padding;
    uint16_t address;
    uint32_t status;
    // True for status 0 and 143 (a "NO" answer) with the answer byte for the
    // address asked; 144 and 145 are raised, another address is error 34, any
    // other status fails without an error.
    bool evaluate(uint16_t askedAddress, uint8_t& answerByte) const;
};

struct Qor_OrbNetConstant::TcpDmxSelftest : VersionedStampedHeader {
    uint16_t universe;
    uint8_t zero[5];
    TcpDmxSelftest(NetDeviceType type, uint64_t stamp, uint16_t universeIndex);
};

struct Qor_OrbNetConstant::TcpDmxSelftestReply : VersionedStampedHeader {
    uint16_t universe;
    uint8_t result;
    uint32_t status;
};

// Header of port frames; the input-port event carries the port bytes after it.
struct Qor_OrbNetConstant::TcpIoPort : VersionedStampedHeader {
    TcpIoPort() = default;
    // The port bytes of an input event (length field - 22 bytes); error 34 when
    // the length field does not fit the received bytes.
    static bool readInputEvent(const void* data, size_t size, std::vector<uint8_t>& portData);
};

struct Qor_OrbNetConstant::TcpSetIoOutput : VersionedStampedHeader {
    uint16_t outputCount;
    // The n output bytes follow the 24-byte head (see appendData).
    TcpSetIoOutput(NetDeviceType type, uint64_t stamp, uint16_t n);
};

struct Qor_OrbNetConstant::KemRemoteControlUnsized : VersionedStampedHeader {
    uint8_t command;
    uint8_t dataLength;
    KemRemoteControlUnsized(NetDeviceType type, uint16_t layoutVersion, uint64_t stamp,
                            uint8_t remoteCommand, uint8_t n);

    // Data of a command, little-endian: the index and the priority (commands 0
    // to 3) or the mode (4 to 7 and 10 to 12), then the command's values (red,
    // green, blue for 7; the low three bytes of the hue for 11); nothing for 8,
    // 9 and unknown commands.
    static std::vector<uint8_t> commandData(uint8_t remoteCommand, uint16_t index,
                                            uint8_t priorityOrMode, uint32_t value1 = 0,
                                            uint16_t value2 = 0, uint16_t value3 = 0);
    // Head and data as one frame to send.
    static std::vector<uint8_t> frame(NetDeviceType type, uint16_t layoutVersion, uint64_t stamp,
                                      uint8_t remoteCommand, const std::vector<uint8_t>& data);
};

struct Qor_OrbNetConstant::SceneStatusRequestUnsized : VersionedStampedHeader {
    uint16_t selector;
    SceneStatusRequestUnsized(NetDeviceType type, uint16_t layoutVersion, uint64_t stamp,
                              uint16_t identifier);
};

struct Qor_OrbNetConstant::SceneStatusReplyUnsized : VersionedStampedHeader {
    static constexpr uint16_t NoIdentifier = 0xFFFF;
    uint16_t identifier;
    uint8_t entryCount;

    struct Entry {
        uint8_t tag;
        // The value little-endian, widened; tag 7 keeps its four bytes in raw.
        uint64_t value;
        uint8_t raw[4];
    };
    // Width of a tag's value; 0 for tags above 9.
    static size_t valueWidth(uint8_t tag);
    // Reads the entries of a reply; error 34 when the length field or an entry
    // runs past the received bytes (the entries read before it are kept).
    static bool readEntries(const void* data, size_t size, std::vector<Entry>& entries);
};

// Trigger a scene on the remote-control link.
struct Qor_OrbNetConstant::KemTriggerScene : Header {
    uint16_t scene;
    uint8_t zero;
    uint8_t action;
    uint16_t dimmer;
    uint16_t speed;
    uint16_t zero2;
    uint32_t colour;
    KemTriggerScene(NetDeviceType type, uint32_t sceneIndex, uint8_t sceneAction,
                    uint16_t dimmerValue, uint16_t speedValue, uint32_t colourValue);
};

struct Qor_OrbNetConstant::KemSendEvent : Header {
    uint8_t event;
    uint8_t eventType;
    uint16_t value;
    KemSendEvent(NetDeviceType type, uint8_t eventNumber, uint8_t kind, uint16_t eventValue)
        : Header(type, OpSendEvent), event(eventNumber), eventType(kind), value(eventValue) {}
};

struct Qor_OrbNetConstant::DatagramGetZoneStatus : StampedHeader {
    uint16_t zone;
    DatagramGetZoneStatus(NetDeviceType type, uint64_t stamp, uint16_t zoneNumber)
        : StampedHeader(type, OpZoneStatus, stamp), zone(zoneNumber) {}
};

struct Qor_OrbNetConstant::ZoneStatusReply : StampedHeader {
    static constexpr uint16_t NoZone = 0xFFFF;
    uint16_t zone;
    uint16_t identifier;
    uint16_t status0;
    uint16_t status1;
    uint16_t status2;
    uint32_t status3;
    uint16_t status5;
    uint16_t status7[3];
};

struct Qor_OrbNetConstant::UdpSubscribeUdpPort : StampedHeader {
    uint16_t port;
    UdpSubscribeUdpPort(NetDeviceType type, uint64_t stamp, uint16_t hostPort)
        : StampedHeader(type, OpUdpPortSubscription, stamp), port(hostPort) {}
};

#pragma pack(pop)

static_assert(sizeof(Qor_OrbNetConstant::KemDmx2) == 528);
static_assert(sizeof(Qor_OrbNetConstant::KemSequencedDmx) == 526);
static_assert(sizeof(Qor_OrbNetConstant::DatagramSendCryptDmx) == 576);
static_assert(sizeof(Qor_OrbNetConstant::TcpSetDmxIoMode) == 14);
static_assert(sizeof(Qor_OrbNetConstant::DmxInfo) == 22);
static_assert(sizeof(Qor_OrbNetConstant::TcpGetDmxInfo) == 20);
static_assert(sizeof(Qor_OrbNetConstant::TcpGetDmxInfoReply) == 44);
static_assert(sizeof(Qor_OrbNetConstant::TcpRdmSendOverOrbNet) == 278);
static_assert(sizeof(Qor_OrbNetConstant::TcpRdmAnswer) == 280);
static_assert(sizeof(Qor_OrbNetConstant::TcpDaliCommmand) == 40);
static_assert(sizeof(Qor_OrbNetConstant::TcpDaliAnswer) == 30);
static_assert(sizeof(Qor_OrbNetConstant::TcpDmxSelftest) == 29);
static_assert(sizeof(Qor_OrbNetConstant::TcpDmxSelftestReply) == 29);
static_assert(sizeof(Qor_OrbNetConstant::TcpIoPort) == 22);
static_assert(sizeof(Qor_OrbNetConstant::TcpSetIoOutput) == 24);
static_assert(sizeof(Qor_OrbNetConstant::KemRemoteControlUnsized) == 24);
static_assert(sizeof(Qor_OrbNetConstant::SceneStatusRequestUnsized) == 24);
static_assert(sizeof(Qor_OrbNetConstant::SceneStatusReplyUnsized) == 25);
static_assert(sizeof(Qor_OrbNetConstant::KemTriggerScene) == 24);
static_assert(sizeof(Qor_OrbNetConstant::KemSendEvent) == 14);
static_assert(sizeof(Qor_OrbNetConstant::DatagramGetZoneStatus) == 20);
static_assert(sizeof(Qor_OrbNetConstant::ZoneStatusReply) == 40);
static_assert(sizeof(Qor_OrbNetConstant::UdpSubscribeUdpPort) == 20);
