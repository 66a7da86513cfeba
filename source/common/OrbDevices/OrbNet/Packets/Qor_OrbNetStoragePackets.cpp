#include "OrbDevices/OrbNet/Packets/Qor_OrbNetStoragePackets.h"

#include <cstddef>
#include <cstring>

#include "Runtime/Qor_Object.h"

namespace {

bool refuse(const std::string& what) {
    QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, what);
    return false;
}

// `count` data bytes at `offset` of a packet of `size` received bytes, at most `max`.
bool takeData(const void* data, size_t size, size_t offset, size_t count, size_t max,
              std::vector<uint8_t>& out) {
    if (count > max || offset + count > size)
        return refuse(std::to_string(count) + " data bytes announced in a " + std::to_string(size) +
                      "-byte packet");
    const uint8_t* bytes = static_cast<const uint8_t*>(data) + offset;
    out.assign(bytes, bytes + count);
    return true;
}

// The data of an old-file packet of either form: its count, then the bytes.
template <typename Chunk>
bool readChunkData(const void* data, size_t size, std::vector<uint8_t>& out) {
    out.clear();
    const size_t headSize = sizeof(Chunk) - Qor_OrbNetConstant::MaxChunkSize;
    if (!Qor_OrbNetConstant::checkPacketSize(data, size, headSize)) return false;
    Chunk head;
    std::memcpy(static_cast<void*>(&head), data, headSize);
    return takeData(data, size, headSize, head.dataLength, Qor_OrbNetConstant::MaxChunkSize, out);
}

bool checkFileName(const std::string& name) {
    if (name.size() > Qor_OrbNetConstant::KemFileChunk::NameSize) {
        QOR_SET_ERROR(Qor_Error_UsageError, "file name longer than 32 bytes");
        return false;
    }
    return true;
}

}  // namespace

Qor_OrbNetConstant::TcpMultiDiskRead::TcpMultiDiskRead(NetDeviceType type, uint64_t stamp,
                                                       uint16_t layoutVersion, uint8_t driveIndex)
    : VersionedStampedHeader(type, OpMultiDiskRead, stamp, layoutVersion, sizeof(TcpMultiDiskRead)),
      drive(driveIndex),
      sector(0),
      sectorCount(1),
      sectorSize(0),
      zero(0) {}

void Qor_OrbNetConstant::TcpMultiDiskRead::setSector(uint32_t sectorNumber, uint32_t size) {
    sector = sectorNumber;
    sectorSize = size;
    length = static_cast<uint16_t>(sizeof(TcpMultiDiskRead) + size);
}

Qor_OrbNetConstant::TcpMultiDiskIoCtl::TcpMultiDiskIoCtl()
    : VersionedStampedHeader(), drive(0), command(0), argument(0), zero(0) {}

Qor_OrbNetConstant::TcpMultiDiskIoCtl::TcpMultiDiskIoCtl(NetDeviceType type, uint64_t stamp,
                                                         uint16_t layoutVersion, uint8_t driveIndex)
    : VersionedStampedHeader(type, OpMultiDiskIoCtl, stamp, layoutVersion,
                             sizeof(TcpMultiDiskIoCtl)),
      drive(driveIndex),
      command(0),
      argument(0),
      zero(0) {}

Qor_OrbNetConstant::TcpWriteShow::TcpWriteShow(NetDeviceType type, uint64_t stamp,
                                               uint64_t memoryAddress, const void* chunk,
                                               size_t length)
    : StampedHeader(type, OpWriteShow, stamp), address(memoryAddress), chunkLength(0) {
    chunkLength = static_cast<uint16_t>(copyData(data, sizeof(data), chunk, length));
}

Qor_OrbNetConstant::TcpEraseFile::TcpEraseFile(NetDeviceType type, uint64_t stamp,
                                               const std::string& fileName)
    : StampedHeader(type, OpEraseFile, stamp) {
    copyText(name, sizeof(name), fileName, sizeof(name) - 1);
}

Qor_OrbNetConstant::KemFileChunk::KemFileChunk()
    : Header(), name{}, marker(0), unused(0), dataLength(0), unused2{}, data{} {}

bool Qor_OrbNetConstant::KemFileChunk::fill(NetDeviceType type, uint16_t code,
                                            const std::string& fileName, uint8_t chunkMarker,
                                            const void* chunk, size_t length) {
    if (!checkFileName(fileName)) return false;
    *this = KemFileChunk();
    static_cast<Header&>(*this) = Header(type, code);
    copyText(name, sizeof(name), fileName, sizeof(name));
    marker = chunkMarker;
    dataLength = static_cast<uint16_t>(copyData(data, sizeof(data), chunk, length));
    return true;
}

uint8_t Qor_OrbNetConstant::KemFileChunk::writeMarker(unsigned chunkIndex) {
    if (chunkIndex == 0) return 0;
    return static_cast<uint8_t>((chunkIndex % 64) * 2 + 1);
}

Qor_OrbNetConstant::KemFileChunkBugOpCode::KemFileChunkBugOpCode()
    : kemId{}, opCode(0), name{}, marker(0), dataLength(0), data{} {}

bool Qor_OrbNetConstant::KemFileChunkBugOpCode::fill(NetDeviceType type, uint8_t code,
                                                     const std::string& fileName,
                                                     uint8_t chunkMarker, const void* chunk,
                                                     size_t length) {
    if (!checkFileName(fileName)) return false;
    *this = KemFileChunkBugOpCode();
    Header header(type, code);
    std::memcpy(kemId, header.kemId, sizeof(kemId));
    opCode = code;
    copyText(name, sizeof(name), fileName, sizeof(name));
    marker = chunkMarker;
    dataLength = static_cast<uint16_t>(copyData(data, sizeof(data), chunk, length));
    return true;
}

Qor_OrbNetConstant::Ek1ShowFrame::Ek1ShowFrame(NetDeviceType type, uint8_t code, uint8_t index,
                                               const void* show, size_t showLength)
    : kemId{},
      opCode(code),
      chunkIndex(index),
      chunkCount(show ? chunkCountOf(showLength) : 0),
      data{},
      zero{} {
    Header header(type, code);
    std::memcpy(kemId, header.kemId, sizeof(kemId));
    size_t start = size_t(index) * ChunkSize;
    if (show && start < showLength)
        copyData(data, sizeof(data), static_cast<const uint8_t*>(show) + start, showLength - start);
}

uint16_t Qor_OrbNetConstant::Ek1ShowFrame::chunkCountOf(size_t showLength) {
    return static_cast<uint16_t>(showLength / ChunkSize + 1);
}

bool Qor_OrbNetConstant::TcpMultiDiskReadReply::readSector(const void* data, size_t size,
                                                           TcpMultiDiskReadReply& head,
                                                           std::vector<uint8_t>& sector) {
    sector.clear();
    if (!checkVersionedPacket(data, size, sizeof(head))) return false;
    readPacket(data, size, head);
    if (uint64_t(head.sectorSize) + sizeof(head) != head.length)
        return refuse("sector size " + std::to_string(head.sectorSize) + " in a reply of length " +
                      std::to_string(head.length));
    return takeData(data, size, sizeof(head), head.sectorSize, head.sectorSize, sector);
}

bool Qor_OrbNetConstant::TcpReadShowReply::readData(const void* data, size_t size, uint16_t wanted,
                                                    TcpReadShowReply& head,
                                                    std::vector<uint8_t>& out) {
    out.clear();
    const size_t headSize = sizeof(TcpReadShowReply) - MaxChunkSize;
    if (!checkPacketSize(data, size, headSize)) return false;
    std::memset(static_cast<void*>(&head), 0, sizeof(head));
    std::memcpy(static_cast<void*>(&head), data, headSize);
    if (!takeData(data, size, headSize, head.returnedLength, MaxChunkSize, out)) return false;
    if (out.size() > wanted) out.resize(wanted);
    if (!out.empty()) std::memcpy(head.data, out.data(), out.size());
    return true;
}

bool Qor_OrbNetConstant::KemFileChunk::readData(const void* data, size_t size,
                                                std::vector<uint8_t>& out) {
    return readChunkData<KemFileChunk>(data, size, out);
}

bool Qor_OrbNetConstant::KemFileChunkBugOpCode::readData(const void* data, size_t size,
                                                         std::vector<uint8_t>& out) {
    return readChunkData<KemFileChunkBugOpCode>(data, size, out);
}

bool Qor_OrbNetConstant::Ek1ShowFrame::readAnswer(const void* data, size_t size, bool first,
                                                  uint16_t& chunkCount, std::vector<uint8_t>& out) {
    out.clear();
    const size_t headSize = sizeof(kemId) + 4;
    if (!checkPacketSize(data, size, headSize)) return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    const uint16_t value = static_cast<uint16_t>(bytes[10] | bytes[11] << 8);
    if (first) {
        chunkCount = value;
        return takeData(data, size, headSize, ChunkSize, ChunkSize, out);
    }
    return takeData(data, size, headSize, value, ChunkSize, out);
}
