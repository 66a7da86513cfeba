#pragma once

// Disk, multi-drive, show memory, file and show-transfer packets.
#include <string>
#include <vector>

#include "OrbDevices/OrbNet/Packets/Qor_OrbNetConstant.h"

#pragma pack(push, 1)

struct Qor_OrbNetConstant::TcpDiskInit : StampedHeader {
    TcpDiskInit(NetDeviceType type, uint64_t stamp) : StampedHeader(type, OpDiskInit, stamp) {}
};

struct Qor_OrbNetConstant::TcpDiskStatus : StampedHeader {
    TcpDiskStatus(NetDeviceType type, uint64_t stamp) : StampedHeader(type, OpDiskStatus, stamp) {}
};

struct Qor_OrbNetConstant::TcpDiskRead : StampedHeader {
    uint32_t sector;
    uint8_t sectorCount;
    TcpDiskRead(NetDeviceType type, uint64_t stamp)
        : StampedHeader(type, OpDiskRead, stamp), sector(0), sectorCount(1) {}
};

struct Qor_OrbNetConstant::TcpDiskReadReply : StampedHeader {
    uint32_t status;
    uint8_t data[512];
};

struct Qor_OrbNetConstant::TcpDiskWrite : StampedHeader {
    uint8_t data[512];
    uint32_t sector;
    uint8_t sectorCount;
    TcpDiskWrite(NetDeviceType type, uint64_t stamp)
        : StampedHeader(type, OpDiskWrite, stamp), data{}, sector(0), sectorCount(1) {}
};

struct Qor_OrbNetConstant::TcpDiskIoCtl : StampedHeader {
    uint8_t command;
    uint32_t argument;
    TcpDiskIoCtl(NetDeviceType type, uint64_t stamp)
        : StampedHeader(type, OpDiskIoCtl, stamp), command(0), argument(0) {}
};

struct Qor_OrbNetConstant::TcpDiskIoCtlReply : StampedHeader {
    uint32_t status;
    uint32_t result;
};

// Multi-drive requests; the callers pass version 1.
struct Qor_OrbNetConstant::TcpMultiDiskStatus : VersionedStampedHeader {
    uint8_t drive;
    uint32_t zero;
    TcpMultiDiskStatus(NetDeviceType type, uint64_t stamp, uint16_t layoutVersion,
                       uint8_t driveIndex)
        : VersionedStampedHeader(type, OpMultiDiskStatus, stamp, layoutVersion,
                                 sizeof(TcpMultiDiskStatus)),
          drive(driveIndex),
          zero(0) {}
};

struct Qor_OrbNetConstant::TcpMultiDiskInit : VersionedStampedHeader {
    uint8_t drive;
    uint32_t zero;
    TcpMultiDiskInit(NetDeviceType type, uint64_t stamp, uint16_t layoutVersion, uint8_t driveIndex)
        : VersionedStampedHeader(type, OpMultiDiskInit, stamp, layoutVersion,
                                 sizeof(TcpMultiDiskInit)),
          drive(driveIndex),
          zero(0) {}
};

// Reply of the drive status and init requests.
struct Qor_OrbNetConstant::TcpMultiDiskStateReply : VersionedStampedHeader {
    uint8_t drive;
    uint32_t state;
};

struct Qor_OrbNetConstant::TcpMultiDiskRead : VersionedStampedHeader {
    uint8_t drive;
    uint32_t sector;
    uint8_t sectorCount;
    uint32_t sectorSize;
    uint32_t zero;
    TcpMultiDiskRead(NetDeviceType type, uint64_t stamp, uint16_t layoutVersion,
                     uint8_t driveIndex);
    // The length field becomes 36 + sector size: the reply's length for a read,
    // the request's for a write.
    void setSector(uint32_t sectorNumber, uint32_t size);
};

// Head of the read reply (data follow) and the whole write reply.
struct Qor_OrbNetConstant::TcpMultiDiskReadReply : VersionedStampedHeader {
    uint8_t drive;
    uint32_t sector;
    uint8_t sectorCount;
    uint32_t sectorSize;
    uint32_t status;
    // The sector data of a read reply: error 34 unless the length field, the
    // sector size and the received bytes agree. The status is left to the caller.
    static bool readSector(const void* data, size_t size, TcpMultiDiskReadReply& head,
                           std::vector<uint8_t>& sector);
};

// Head of the write request, the read request's fields under opcode 263; the
// sector data follow (appendData).
struct Qor_OrbNetConstant::TcpMultiDiskWrite : TcpMultiDiskRead {
    TcpMultiDiskWrite(NetDeviceType type, uint64_t stamp, uint16_t layoutVersion,
                      uint8_t driveIndex)
        : TcpMultiDiskRead(type, stamp, layoutVersion, driveIndex) {
        opCode = OpMultiDiskWrite;
    }
};

// Request, reply and drive-change notice (drive, low byte of argument = new state).
struct Qor_OrbNetConstant::TcpMultiDiskIoCtl : VersionedStampedHeader {
    uint8_t drive;
    uint8_t command;
    uint32_t argument;
    uint32_t zero;
    TcpMultiDiskIoCtl();
    TcpMultiDiskIoCtl(NetDeviceType type, uint64_t stamp, uint16_t layoutVersion,
                      uint8_t driveIndex);
};

struct Qor_OrbNetConstant::TcpWriteShow : StampedHeader {
    uint64_t address;
    uint16_t chunkLength;
    uint8_t data[MaxChunkSize];
    // Keeps at most 512 bytes.
    TcpWriteShow(NetDeviceType type, uint64_t stamp, uint64_t memoryAddress, const void* chunk,
                 size_t length);
};

struct Qor_OrbNetConstant::TcpReadShow : StampedHeader {
    uint64_t address;
    uint16_t wantedLength;
    TcpReadShow(NetDeviceType type, uint64_t stamp, uint64_t memoryAddress, uint16_t length)
        : StampedHeader(type, OpReadShow, stamp), address(memoryAddress), wantedLength(length) {}
};

struct Qor_OrbNetConstant::TcpReadShowReply : StampedHeader {
    uint32_t status;
    uint16_t returnedLength;
    uint8_t data[MaxChunkSize];
    // The smaller of the returned and the wanted length of data; error 34 when
    // the returned length exceeds 512 or the received bytes. The status is
    // left to the caller.
    static bool readData(const void* data, size_t size, uint16_t wanted, TcpReadShowReply& head,
                         std::vector<uint8_t>& out);
};

// Head of show-chunk and old-file packets.
struct Qor_OrbNetConstant::KemShowFile : Header {
    KemShowFile(NetDeviceType type, uint16_t opCode) : Header(type, opCode) {}
};

struct Qor_OrbNetConstant::TcpEraseFile : StampedHeader {
    char name[64];
    // Keeps at most the first 63 bytes of the name.
    TcpEraseFile(NetDeviceType type, uint64_t stamp, const std::string& fileName);
};

struct Qor_OrbNetConstant::TcpFormatSdCard : StampedHeader {
    TcpFormatSdCard(NetDeviceType type, uint64_t stamp)
        : StampedHeader(type, OpFormatSdCard, stamp) {}
};

// Old file protocol, 16-bit opcode form.
struct Qor_OrbNetConstant::KemFileChunk : Header {
    static constexpr size_t NameSize = 32;
    static constexpr uint8_t CloseMarker = 255;
    char name[NameSize];
    uint8_t marker;
    uint8_t unused;
    uint16_t dataLength;
    uint8_t unused2[2];
    uint8_t data[MaxChunkSize];

    KemFileChunk();
    // False with error 24 for a name longer than 32 bytes; data beyond 512 bytes are cut.
    bool fill(NetDeviceType type, uint16_t opCode, const std::string& fileName, uint8_t chunkMarker,
              const void* chunk, size_t length);
    // Marker of chunk n of a write: 0 first, then (n mod 64) * 2 + 1.
    static uint8_t writeMarker(unsigned chunkIndex);
    // The data of a received packet; error 34 when its count exceeds 512 or
    // the bytes received.
    static bool readData(const void* data, size_t size, std::vector<uint8_t>& out);
};

// Old file protocol of older firmware: 8-bit opcode, no gaps.
struct Qor_OrbNetConstant::KemFileChunkBugOpCode {
    char kemId[KemIdSize];
    uint8_t opCode;
    char name[KemFileChunk::NameSize];
    uint8_t marker;
    uint16_t dataLength;
    uint8_t data[MaxChunkSize];

    KemFileChunkBugOpCode();
    bool fill(NetDeviceType type, uint8_t code, const std::string& fileName, uint8_t chunkMarker,
              const void* chunk, size_t length);
    // As KemFileChunk::readData, for the older form.
    static bool readData(const void* data, size_t size, std::vector<uint8_t>& out);
};

// The Ek1 node's show transfer frame (the node's 1022-byte send buffer).
struct Qor_OrbNetConstant::Ek1ShowFrame {
    static constexpr size_t ChunkSize = 792;
    char kemId[KemIdSize];
    uint8_t opCode;
    uint8_t chunkIndex;
    uint16_t chunkCount;
    uint8_t data[ChunkSize];
    uint8_t zero[218];

    // Chunk index of a show: its bytes from index * 792, zeros past the end. Without
    // a show (a read request) the chunk count is 0.
    Ek1ShowFrame(NetDeviceType type, uint8_t code, uint8_t index, const void* show,
                 size_t showLength);
    // length / 792 + 1: a show whose length is a multiple of 792 ends with an empty chunk.
    static uint16_t chunkCountOf(size_t showLength);
    // An answer of a show read: the first gives the chunk count at 10 and a
    // whole chunk; a later one the number of its bytes at 10 (at most 792).
    // Error 34 for a short answer or a count past the chunk.
    static bool readAnswer(const void* data, size_t size, bool first, uint16_t& chunkCount,
                           std::vector<uint8_t>& out);
};

#pragma pack(pop)

static_assert(sizeof(Qor_OrbNetConstant::TcpDiskInit) == 18);
static_assert(sizeof(Qor_OrbNetConstant::TcpDiskStatus) == 18);
static_assert(sizeof(Qor_OrbNetConstant::TcpDiskRead) == 23);
static_assert(sizeof(Qor_OrbNetConstant::TcpDiskReadReply) == 534);
static_assert(sizeof(Qor_OrbNetConstant::TcpDiskWrite) == 535);
static_assert(sizeof(Qor_OrbNetConstant::TcpDiskIoCtl) == 23);
static_assert(sizeof(Qor_OrbNetConstant::TcpDiskIoCtlReply) == 26);
static_assert(sizeof(Qor_OrbNetConstant::TcpMultiDiskStatus) == 27);
static_assert(sizeof(Qor_OrbNetConstant::TcpMultiDiskInit) == 27);
static_assert(sizeof(Qor_OrbNetConstant::TcpMultiDiskStateReply) == 27);
static_assert(sizeof(Qor_OrbNetConstant::TcpMultiDiskRead) == 36);
static_assert(sizeof(Qor_OrbNetConstant::TcpMultiDiskReadReply) == 36);
static_assert(sizeof(Qor_OrbNetConstant::TcpMultiDiskWrite) == 36);
static_assert(sizeof(Qor_OrbNetConstant::TcpMultiDiskIoCtl) == 32);
static_assert(sizeof(Qor_OrbNetConstant::TcpWriteShow) == 540);
static_assert(sizeof(Qor_OrbNetConstant::TcpReadShow) == 28);
static_assert(sizeof(Qor_OrbNetConstant::TcpReadShowReply) == 536);
static_assert(sizeof(Qor_OrbNetConstant::KemShowFile) == 10);
static_assert(sizeof(Qor_OrbNetConstant::TcpEraseFile) == 82);
static_assert(sizeof(Qor_OrbNetConstant::TcpFormatSdCard) == 18);
static_assert(sizeof(Qor_OrbNetConstant::KemFileChunk) == 560);
static_assert(sizeof(Qor_OrbNetConstant::KemFileChunkBugOpCode) == 556);
static_assert(sizeof(Qor_OrbNetConstant::Ek1ShowFrame) == 1022);
