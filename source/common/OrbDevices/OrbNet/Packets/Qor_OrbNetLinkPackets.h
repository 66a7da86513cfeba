#pragma once

// Discovery, login, connection, configuration and link-cipher packets.
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetConstant.h"

class Qor_HostAddress;

#pragma pack(push, 1)

// Discovery poll: one row of OrbPoolBuffer.
struct Qor_OrbNetConstant::PollRecord : Header {
    uint32_t value;
    explicit PollRecord(NetDeviceType type) : Header(type, OpPoll), value(PollRecordValue) {}
};

// Oldest device-information record (32 bytes).
struct Qor_OrbNetConstant::DeviceInfo {
    char name[10];
    char password[10];
    uint8_t firmwareVersion;
    uint8_t hwProductCode;
    uint16_t serialNumber;
    uint16_t addressWordA;
    uint16_t addressWordB;
    uint16_t reserved;
    uint16_t memorySizeKiB;
};

struct Qor_OrbNetConstant::DeviceInfo2 {
    char name[10];
    char password[10];
    uint16_t firmwareVersion;
    uint32_t hwProductCode;
    uint32_t serialNumber;
    uint16_t addressWordA;
    uint16_t addressWordB;
    uint16_t reserved;
    uint32_t memorySizeKiB;
    uint8_t busy;

    DeviceInfo2& operator=(const DeviceInfo& old);
};

// DeviceInfo2 followed by the adapter id (which conversions do not keep) and
// the protocol version (46 bytes).
struct Qor_OrbNetConstant::DeviceInfo3 : DeviceInfo2 {
    uint8_t adapterId;
    uint32_t protocolVersion;

    DeviceInfo3& operator=(const DeviceInfo2& old);
    DeviceInfo3& operator=(const DeviceInfo& old);
};

// The form every other version is converted to (48 bytes). The firmware
// version is in decimal digits on the wire: 123 is 1.2.3.
struct Qor_OrbNetConstant::DeviceInfo4 : DeviceInfo3 {
    uint16_t directPort;

    DeviceInfo4& operator=(const DeviceInfo3& old);
    DeviceInfo4& operator=(const DeviceInfo2& old);
    DeviceInfo4& operator=(const DeviceInfo& old);

    // Reads the record of a poll reply (header included) by its opcode and
    // total length; error 34 for a reply that carries no record.
    bool readPollReply(const void* data, size_t size);
    // 123 -> 0x123, as the device base keeps firmware versions.
    uint16_t getBcdFirmwareVersion() const;
    // Address of the record, first octet most significant; 0 unless both words are set.
    uint32_t getAddress() const;
    // For logs: name, firmware, product, serial, address, port and busy flag.
    // The password field is never part of it.
    std::string toString() const;
};

// Frames of 42 bytes made of a header and zeros: TCP poll, ping, firmware
// date request and enter bootloader.
struct Qor_OrbNetConstant::TcpCommand42 : Header {
    uint8_t zero[32];
    TcpCommand42(NetDeviceType type, uint16_t opCode) : Header(type, opCode), zero{} {}
};

// UDP request to connect back to the host.
struct Qor_OrbNetConstant::TcpConnect : Header {
    uint16_t hostWordA;
    uint16_t hostWordB;
    uint16_t hostPort;
    // Address in host order, first octet most significant.
    TcpConnect(NetDeviceType type, uint32_t hostAddress, uint16_t port);
    TcpConnect(NetDeviceType type, const Qor_HostAddress& hostAddress, uint16_t port);
};

struct Qor_OrbNetConstant::TcpOpConnect : Header {
    uint32_t zero;
    explicit TcpOpConnect(NetDeviceType type) : Header(type, OpOpConnect), zero(0) {}
};

struct Qor_OrbNetConstant::TcpMasterVersion : Header {
    uint32_t backEndVersion;
    TcpMasterVersion(NetDeviceType type, uint32_t version)
        : Header(type, OpMasterVersion), backEndVersion(version) {}
};

struct Qor_OrbNetConstant::TcpSetMode : Header {
    uint16_t mode;
    TcpSetMode(NetDeviceType type, uint16_t deviceMode)
        : Header(type, OpSetMode), mode(deviceMode) {}
};

struct Qor_OrbNetConstant::TcpAlive : StampedHeader {
    TcpAlive() = default;
    TcpAlive(NetDeviceType type, uint64_t stamp) : StampedHeader(type, OpAlive, stamp) {}
};

struct Qor_OrbNetConstant::TcpFirmwareDateReply : Header {
    uint64_t firmwareDate;
};

struct Qor_OrbNetConstant::TcpGetSalt : StampedHeader {
    explicit TcpGetSalt(uint64_t stamp) : StampedHeader(NetDevice_All, OpGetSalt, stamp) {}
};

struct Qor_OrbNetConstant::TcpSaltReply : StampedHeader {
    uint32_t status;
    uint8_t salt[32];
};

struct Qor_OrbNetConstant::TcpAuthenticate : StampedHeader {
    static constexpr size_t LoginSize = 32;
    static constexpr size_t SaltSize = 32;
    static constexpr size_t SignedSize = 82;

    char login[LoginSize];
    uint8_t salt[SaltSize];
    uint8_t hmac[32];

    // Name and length of the login key prefix in the secrets file (Qor_Secrets):
    // a fixed secret shared with the devices' firmware, provisioned by the user.
    static constexpr const char* KeyPrefixSecret = "login_key_prefix";
    static constexpr size_t KeyPrefixSize = 15;

    TcpAuthenticate();
    // Signs with the provisioned prefix; without one the HMAC stays zero and
    // the last error says what is missing (create tells it by its answer).
    TcpAuthenticate(uint64_t stamp, const uint8_t saltBytes[SaltSize], const std::string& loginText,
                    const std::wstring& password);
    // The same, false when the packet could not be signed.
    static bool create(uint64_t stamp, const uint8_t saltBytes[SaltSize],
                       const std::string& loginText, const std::wstring& password,
                       TcpAuthenticate& out);

private:
    bool sign(const std::wstring& password);
};

struct Qor_OrbNetConstant::TcpWriteConfiguration : StampedHeader {
    uint16_t chunkIndex;
    uint16_t chunkLength;
    uint8_t data[MaxChunkSize];
    // Keeps at most 512 bytes; the length field tells how many.
    TcpWriteConfiguration(NetDeviceType type, uint64_t stamp, uint16_t index, uint16_t length,
                          const void* chunk);
};

struct Qor_OrbNetConstant::TcpReadConfiguration : StampedHeader {
    uint16_t chunkIndex;
    TcpReadConfiguration(NetDeviceType type, uint64_t stamp, uint16_t index)
        : StampedHeader(type, OpReadConfiguration, stamp), chunkIndex(index) {}
};

struct Qor_OrbNetConstant::TcpReadConfigurationReply : StampedHeader {
    uint32_t status;
    uint8_t unused[4];
    uint8_t data[MaxChunkSize];
};

struct Qor_OrbNetConstant::TcpEccKeyExchange : StampedHeader {
    uint8_t publicKey[64];
    TcpEccKeyExchange(NetDeviceType type, uint64_t stamp, const uint8_t key[64]);
};

struct Qor_OrbNetConstant::TcpEccKeyExchangeReply : StampedHeader {
    uint8_t unused[4];
    uint8_t publicKey[64];
};

struct Qor_OrbNetConstant::TcpGetCryptoState : StampedHeader {
    TcpGetCryptoState(NetDeviceType type, uint64_t stamp)
        : StampedHeader(type, OpGetCryptoState, stamp) {}
};

struct Qor_OrbNetConstant::TcpActivateCrypto : StampedHeader {
    TcpActivateCrypto(NetDeviceType type, uint64_t stamp)
        : StampedHeader(type, OpActivateCrypto, stamp) {}
};

#pragma pack(pop)

static_assert(sizeof(Qor_OrbNetConstant::PollRecord) == Qor_OrbNetConstant::PollRecordSize);
static_assert(sizeof(Qor_OrbNetConstant::DeviceInfo) == 32);
static_assert(sizeof(Qor_OrbNetConstant::DeviceInfo2) == 41);
static_assert(sizeof(Qor_OrbNetConstant::DeviceInfo3) == 46);
static_assert(sizeof(Qor_OrbNetConstant::DeviceInfo4) == 48);
static_assert(sizeof(Qor_OrbNetConstant::TcpCommand42) == 42);
static_assert(sizeof(Qor_OrbNetConstant::TcpConnect) == 16);
static_assert(sizeof(Qor_OrbNetConstant::TcpOpConnect) == 14);
static_assert(sizeof(Qor_OrbNetConstant::TcpMasterVersion) == 14);
static_assert(sizeof(Qor_OrbNetConstant::TcpSetMode) == 12);
static_assert(sizeof(Qor_OrbNetConstant::TcpAlive) == 18);
static_assert(sizeof(Qor_OrbNetConstant::TcpFirmwareDateReply) == 18);
static_assert(sizeof(Qor_OrbNetConstant::TcpGetSalt) == 18);
static_assert(sizeof(Qor_OrbNetConstant::TcpSaltReply) == 54);
static_assert(sizeof(Qor_OrbNetConstant::TcpAuthenticate) == 114);
static_assert(sizeof(Qor_OrbNetConstant::TcpWriteConfiguration) == 534);
static_assert(sizeof(Qor_OrbNetConstant::TcpReadConfiguration) == 20);
static_assert(sizeof(Qor_OrbNetConstant::TcpReadConfigurationReply) == 538);
static_assert(sizeof(Qor_OrbNetConstant::TcpEccKeyExchange) == 82);
static_assert(sizeof(Qor_OrbNetConstant::TcpEccKeyExchangeReply) == 86);
static_assert(sizeof(Qor_OrbNetConstant::TcpGetCryptoState) == 18);
static_assert(sizeof(Qor_OrbNetConstant::TcpActivateCrypto) == 18);
