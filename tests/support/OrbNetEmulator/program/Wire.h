#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Little-endian field access and the family table of the device side, kept
// apart from the library on purpose: a layout mistake made twice would pass.
namespace emu {

using Bytes = std::vector<uint8_t>;

inline uint16_t get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint64_t get64(const uint8_t* p) {
    return uint64_t(get32(p)) | uint64_t(get32(p + 4)) << 32;
}
inline void put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
inline void put64(uint8_t* p, uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = uint8_t(v >> (8 * i));
}

// Family ids by device type; type 0 addresses every family.
constexpr int FamilyCount = 12;
extern const char* const FamilyIds[FamilyCount];
// The type of an 8-byte id, -1 when it is none of the table.
int familyOfId(const uint8_t* id);
// A type given as its number (0-11) or as its 8-character id; -1 when neither.
int familyFromText(const std::string& text);

// Opcodes the emulator serves (names as the protocol has them).
enum Op : uint16_t {
    OpPoll = 0,
    OpDeviceInfoV1 = 1,
    OpSetMode = 5,
    OpTcpConnect = 7,
    OpMasterVersion = 9,
    OpWriteConfiguration = 10,
    OpReadConfiguration = 11,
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
    OpEraseShow = 33,
    OpRestart = 45,
    OpFirmwareDate = 46,
    OpEnterBootloader = 47,
    OpUdpPortSubscription = 48,
    OpQuit = 60,
    OpOpConnect = 70,
    OpGetSalt = 71,
    OpAuthenticate = 72,
    OpWriteShow = 114,
    OpReadShow = 115,
    OpDiskInit = 116,
    OpDiskStatus = 117,
    OpDnsDummyResolveQuery = 118,
    OpGetHwUidInfo = 123,
    OpUsbOverOrbNet = 124,
    OpPollReply = 201,
    OpGetModuleVersion = 276,
};

// Size of a request the host sends on TCP, by opcode, when it is fixed; 0 when
// the opcode is unknown here. Versioned requests without a fixed size are read
// by the length field of their header (see Device::frameLength).
size_t tcpRequestSize(uint16_t opCode);

std::string toHex(const uint8_t* data, size_t size);
inline std::string toHex(const Bytes& data) { return toHex(data.data(), data.size()); }
// Hex digits, blanks and colons allowed between bytes; false on anything else.
bool fromHex(const std::string& text, Bytes& out);
// The id as text, cut at the first zero byte; other non-printable bytes as '.'.
std::string idText(const uint8_t* id);

}  // namespace emu
