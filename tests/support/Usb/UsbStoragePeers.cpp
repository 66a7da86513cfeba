/*
 * Plays the device side of three storage protocols over a scripted USB connection. One peer hooks
 * bulk OUT packets and queues its answers on bulk IN, while the other two answer vendor control
 * requests through a responder. The two sector protocols keep their data in image files through
 * SectorImage, and the file store keeps its files in memory. Each peer installs a callback holding
 * its own address and removes it on destruction, so the connection must outlive the peer and the
 * peer must not move. A mutex in each guards what the callback shares with the test.
 */
#include "support/Usb/UsbStoragePeers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace {
// Copying avoids a misaligned access, as for the 32-bit sector at offset 10. The value is taken in
// the host's byte order and nothing checks the bounds, so callers check the length first.
template <typename T>
T take(const uint8_t* data, size_t at) {
    T value;
    std::memcpy(&value, data + at, sizeof value);
    return value;
}
// The vector must already reach at + sizeof value, since this overwrites bytes and never grows it.
template <typename T>
void put(std::vector<uint8_t>& bytes, size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}
// A reply header: version 1, plain, stamp 0, the type.
std::vector<uint8_t> replyOf(size_t size, uint16_t type) {
    // Fields that a caller leaves unset go out as zero.
    std::vector<uint8_t> bytes(size, 0);
    bytes[0] = 1;
    put<uint16_t>(bytes, 6, type);
    return bytes;
}
constexpr uint8_t OutEndPoint = 0x01;
constexpr uint8_t InEndPoint = 0x81;
// A full chunk makes a packet of 28 + 932 = 960 bytes. The size is both the upper limit and the
// sign that more of the sector follows.
constexpr uint32_t ChunkMax = 932;
}  // namespace

// If the file can't be opened or measured the sector count stays 0, and read() and write() then
// refuse every sector before they touch the descriptor. `sectorSize` must not be zero.
SectorImage::SectorImage(const std::string& path, uint32_t sectorSize) : _sectorSize(sectorSize) {
    _fd = ::open(path.c_str(), O_RDWR);
    struct stat info {};
    // The division drops a partial last sector: 1300 bytes at 512 give 2 sectors.
    if (_fd >= 0 && fstat(_fd, &info) == 0) _sectorCount = uint64_t(info.st_size) / sectorSize;
}

SectorImage::~SectorImage() {
    if (_fd >= 0) ::close(_fd);
}

bool SectorImage::read(uint64_t sector, uint8_t* out) const {
    if (sector >= _sectorCount) return false;
    // The offset is computed in 64 bits, so sectors beyond 4 GiB are reached. Positioned reads
    // leave no shared file position to protect, and a short read counts as a failure.
    return pread(_fd, out, _sectorSize, off_t(sector * _sectorSize)) == ssize_t(_sectorSize);
}

bool SectorImage::write(uint64_t sector, const uint8_t* data) {
    if (sector >= _sectorCount) return false;
    return pwrite(_fd, data, _sectorSize, off_t(sector * _sectorSize)) == ssize_t(_sectorSize);
}

HsDrivePeer::HsDrivePeer(ScriptedUsbTransfert& transfer) : _transfer(transfer) {
    _transfer.setBulkOutHook([this](uint8_t endpoint, const uint8_t* data, size_t length) {
        if (endpoint == OutEndPoint) pHandle(data, length);
    });
}

HsDrivePeer::~HsDrivePeer() { _transfer.setBulkOutHook(nullptr); }

void HsDrivePeer::addDrive(uint16_t index, const std::string& imagePath, uint32_t sectorSize) {
    // Adding an index again replaces its image, which closes the earlier file. The lock keeps that
    // from happening while a packet is using the image.
    std::lock_guard<std::mutex> guard(_peerLock);
    _drives[index] = std::make_unique<SectorImage>(imagePath, sectorSize);
}

std::vector<std::pair<uint32_t, uint32_t>> HsDrivePeer::writeChunks() const {
    std::lock_guard<std::mutex> guard(_peerLock);
    return _chunks;
}

// A read reply of 24 + 512 = 536 bytes goes out as transfers of 512 and 24. A packet of exactly
// 512 bytes is one transfer, with no empty one after it. Callers release _peerLock before they
// come here.
void HsDrivePeer::pReply(std::vector<uint8_t> packet) {
    // The device's IN transfers are 512 bytes at most.
    for (size_t at = 0; at < packet.size(); at += 512)
        _transfer.queueBulkIn(
            InEndPoint, std::vector<uint8_t>(packet.begin() + at,
                                             packet.begin() + std::min(at + 512, packet.size())));
}

void HsDrivePeer::pHandle(const uint8_t* data, size_t length) {
    // Ten bytes are the least that holds the type at 6 and the drive index at 8. The exact length
    // is checked later for each type.
    if (length < 10 || data[0] != 1) return;
    const uint16_t type = take<uint16_t>(data, 6);
    if (type < 5 || type > 9 || silent) return;
    // The wait comes before the lock, so a slow device doesn't block writeChunks() or addDrive()
    // meanwhile.
    if (latencyMs) std::this_thread::sleep_for(std::chrono::milliseconds(latencyMs.load()));
    const uint16_t drive = take<uint16_t>(data, 8);
    // `image` points into _drives, so it is used only until the guard is released.
    std::unique_lock<std::mutex> guard(_peerLock);
    auto found = _drives.find(drive);
    SectorImage* image = found == _drives.end() ? nullptr : found->second.get();
    switch (type) {
        case 5:
        case 6: {
            if (length != 14) return;
            auto reply = replyOf(14, type);
            put<uint16_t>(reply, 8, drive);
            // An unknown drive still gets an answer here, with status 3, whereas sector reads and
            // writes to one get none.
            put<uint32_t>(reply, 10, image ? status.load() : 3u);
            guard.unlock();
            pReply(std::move(reply));
            return;
        }
        case 7: {
            if (length != 24 || !image) return;
            const uint32_t sector = take<uint32_t>(data, 10);
            const uint32_t size = take<uint32_t>(data, 16);
            // The number runs over all drives and counts only well-formed reads of a known one,
            // which is what longReadAt is compared with.
            const int number = int(_reads++);
            auto reply = replyOf(24 + size, 7);
            // Bytes 8 to 19 of the request, with the drive, sector and size, are echoed, and the
            // result follows at 20.
            std::memcpy(reply.data() + 8, data + 8, 12);
            uint32_t result = readResult;
            // A result set by the test skips the image, so the data stays zero. The size is
            // compared first because read() writes a whole sector into the reply, which has room
            // only for `size` bytes.
            if (result == 0 &&
                (size != image->sectorSize() || !image->read(sector, reply.data() + 24)))
                result = 1;
            put<uint32_t>(reply, 20, result);
            // The extra byte isn't reflected in the size field: a 512-byte read then comes as 537
            // bytes that still announce 512.
            if (number == longReadAt) reply.push_back(0);
            guard.unlock();
            pReply(std::move(reply));
            return;
        }
        case 8: {
            if (length < 28 || !image) return;
            const uint32_t offset = take<uint32_t>(data, 10);
            const uint32_t sector = take<uint32_t>(data, 14);
            const uint32_t size = take<uint32_t>(data, 20);
            // The data follows a 28-byte header. A 4096-byte sector comes as four chunks of 932
            // and one of 368, and a 512-byte sector as a single chunk. A sector of an exact
            // multiple of 932 needs an empty chunk to end it.
            const uint32_t chunk = uint32_t(length - 28);
            // Recorded before the checks below, so writeChunks() also shows chunks that are then
            // dropped without an answer.
            _chunks.emplace_back(offset, chunk);
            // Offset 0 starts a new sector and discards whatever was collected before.
            if (offset == 0) _sector.assign(size, 0);
            if (_sector.size() != size || offset + chunk > size || chunk > ChunkMax) return;
            std::memcpy(_sector.data() + offset, data + 28, chunk);
            // A chunk shorter than the largest ends the sector.
            if (chunk == ChunkMax) return;
            ++_writeSectors;
            uint32_t result = writeResult;
            // A result set by the test leaves the image untouched, though the sector is still
            // counted.
            if (result == 0 &&
                (size != image->sectorSize() || !image->write(sector, _sector.data())))
                result = 1;
            auto reply = replyOf(28, 8);
            std::memcpy(reply.data() + 8, data + 8, 16);
            put<uint32_t>(reply, 24, result);
            guard.unlock();
            pReply(std::move(reply));
            return;
        }
        case 9: {
            if (length != 24) return;
            // Requests for unknown drives count too. They are answered with value 0 and result 1.
            ++_ioCtls;
            auto reply = replyOf(24, 9);
            put<uint16_t>(reply, 8, drive);
            // Byte 10 selects the value and is echoed. A selector other than 1, 2 or 3 on a known
            // drive gets value 0 with result 0.
            reply[10] = data[10];
            uint32_t value = 0, result = image ? 0 : 1;
            if (image && data[10] == 1) value = uint32_t(image->sectorCount());
            if (image && data[10] == 2) value = image->sectorSize();
            if (image && data[10] == 3) value = 1;
            put<uint32_t>(reply, 12, value);
            put<uint32_t>(reply, 16, result);
            guard.unlock();
            pReply(std::move(reply));
            return;
        }
    }
}

VrCardPeer::VrCardPeer(ScriptedUsbTransfert& transfer, const std::string& imagePath)
    : _transfer(transfer), _image(imagePath, 512) {
    _transfer.setResponder(
        [this](const ScriptedUsbTransfert::Control& control, ScriptedUsbTransfert::Reply& reply) {
            return pRespond(control, reply);
        });
}

VrCardPeer::~VrCardPeer() { _transfer.setResponder(nullptr); }

bool VrCardPeer::pRespond(const ScriptedUsbTransfert::Control& control,
                          ScriptedUsbTransfert::Reply& reply) {
    std::lock_guard<std::mutex> guard(_lock);
    switch (control.request) {
        case 0x51:
        case 0x52:
            reply.data = {0};
            return true;
        case 0x33:
            // The first stage only notes the start and the count. The second must then carry
            // exactly that many sectors, so a count of 3 needs 1536 bytes.
            if (control.value == 0 && control.data.size() == 8) {
                _writeSector = take<uint32_t>(control.data.data(), 0);
                _writeCount = take<uint32_t>(control.data.data(), 4);
            } else if (control.value == 1 && control.data.size() == size_t(_writeCount) * 512) {
                // The loop goes on after a failed sector, so a range running past the end of the
                // card stalls but has its earlier sectors written.
                for (uint32_t i = 0; i < _writeCount; ++i)
                    if (!_image.write(_writeSector + i, control.data.data() + 512 * i))
                        reply.error = Qor_Error_Qor_InternalUsbPipeError;
            } else {
                reply.error = Qor_Error_Qor_InternalUsbPipeError;
            }
            return true;
        case 0x34: {
            if (control.data.size() != 8 || failReads > 0) {
                // A malformed request also uses up one of the failures the test asked for.
                if (failReads > 0) --failReads;
                reply.error = Qor_Error_Qor_InternalUsbPipeError;
                return true;
            }
            std::vector<uint8_t> sector(512, 0);
            if (!_image.read(take<uint32_t>(control.data.data(), 0), sector.data())) {
                reply.error = Qor_Error_Qor_InternalUsbPipeError;
                return true;
            }
            if (shortReads > 0) {
                --shortReads;
                sector.resize(100);
            }
            // Queued before the outcome of the request is settled, so with lostReadAcks the sector
            // is already waiting on the bulk endpoint although the request stalls.
            _transfer.queueBulkIn(0x8B, std::move(sector));
            if (lostReadAcks > 0) {
                --lostReadAcks;
                reply.error = Qor_Error_Qor_InternalUsbPipeError;
            }
            return true;
        }
        case 0x35: {
            uint32_t value = 0;
            if (control.value == 1) value = uint32_t(_image.sectorCount());
            if (control.value == 2) value = 512;
            if (control.value == 3) value = 1;
            reply.data.resize(4);
            std::memcpy(reply.data.data(), &value, 4);
            return true;
        }
        default:
            return false;
    }
}

VrFileStorePeer::VrFileStorePeer(ScriptedUsbTransfert& transfer) : _transfer(transfer) {
    _transfer.setResponder(
        [this](const ScriptedUsbTransfert::Control& control, ScriptedUsbTransfert::Reply& reply) {
            return pRespond(control, reply);
        });
}

VrFileStorePeer::~VrFileStorePeer() { _transfer.setResponder(nullptr); }

std::map<std::string, std::vector<uint8_t>> VrFileStorePeer::files() const {
    // The result is a copy made under the lock, so the test may inspect it while requests go on.
    std::lock_guard<std::mutex> guard(_lock);
    return _files;
}

void VrFileStorePeer::setFile(const std::string& name, std::vector<uint8_t> content) {
    std::lock_guard<std::mutex> guard(_lock);
    _files[name] = std::move(content);
}

// The high bit goes first and no final inversion is applied, so an empty file has the CRC 0xFFFF.
// The casts drop the bits that integer promotion would keep above 16.
uint16_t VrFileStorePeer::crcCcittFalse(const std::vector<uint8_t>& bytes) {
    uint16_t crc = 0xFFFF;
    for (uint8_t byte : bytes) {
        crc ^= uint16_t(byte) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
    }
    return crc;
}

bool VrFileStorePeer::pRespond(const ScriptedUsbTransfert::Control& control,
                               ScriptedUsbTransfert::Reply& reply) {
    std::lock_guard<std::mutex> guard(_lock);
    const bool in = (control.requestType & 0x80) != 0;
    // The name ends at the first zero byte or at the end of the data, so one that fills its whole
    // field needs no terminator.
    auto nameOf = [&control] {
        return std::string(
            reinterpret_cast<const char*>(control.data.data()),
            strnlen(reinterpret_cast<const char*>(control.data.data()), control.data.size()));
    };
    switch (control.request) {
        case 0x03:
            if (control.value == 0 && control.data.size() == 32) {
                // Content gathers in _buffer and reaches _files only at the close, so files()
                // shows the earlier version until then. Opening again discards an unfinished file.
                _writing = nameOf();
                _buffer.clear();
            } else if (control.value == 1 && !_writing.empty() && !refuseContent) {
                _buffer.insert(_buffer.end(), control.data.begin(), control.data.end());
            } else if (control.value == 0xFFFF && nameOf() == _writing) {
                _closedCrc = control.index;
                _receivedCrc = crcCcittFalse(_buffer);
                // On a mismatch the name and buffer are kept and the stored file isn't replaced,
                // so a further close with the right CRC can still succeed.
                if (control.index != _receivedCrc) {
                    reply.error = Qor_Error_Qor_InternalUsbPipeError;
                    return true;
                }
                _files[_writing] = _buffer;
                _writing.clear();
            } else {
                reply.error = Qor_Error_Qor_InternalUsbPipeError;
            }
            return true;
        case 0x04:
            // The direction bit separates the two stages: the name is sent to the device and the
            // blocks are fetched from it.
            if (!in && control.value == 0 && control.data.size() == 32) {
                _reading = nameOf();
                _readAt = 0;
                // The name is kept even when the file is missing, and block reads then stall until
                // a file of that name exists.
                if (!_files.count(_reading)) reply.error = Qor_Error_Qor_InternalUsbPipeError;
                return true;
            }
            if (in && control.value == 1 && _files.count(_reading)) {
                // Runs with _lock held, and std::mutex isn't recursive, so the callback must not
                // call files() or setFile() on this peer.
                if (beforeReadBlock) beforeReadBlock();
                const auto& content = _files[_reading];
                // After the last byte the read stalls.
                if (_readAt >= content.size()) {
                    reply.error = Qor_Error_Qor_InternalUsbPipeError;
                    return true;
                }
                // A 150-byte file read in blocks of 64 gives 64, 64 and 22 bytes, and then the
                // stall.
                const size_t count = std::min<size_t>(control.length, content.size() - _readAt);
                reply.data.assign(content.begin() + long(_readAt),
                                  content.begin() + long(_readAt + count));
                _readAt += count;
                return true;
            }
            reply.error = Qor_Error_Qor_InternalUsbPipeError;
            return true;
        case 0x18:
            // Deletion takes its name in a 64-byte field, not the 32 bytes used for opening.
            // erase() returns 0 for an unknown name, which ends in the stall below.
            if (control.data.size() == 64 && _files.erase(nameOf())) return true;
            reply.error = Qor_Error_Qor_InternalUsbPipeError;
            return true;
        case 0x17:
            // Only stored files go: one still being written keeps its buffer and can be closed
            // afterwards.
            _files.clear();
            ++_formats;
            return true;
        default:
            return false;
    }
}
