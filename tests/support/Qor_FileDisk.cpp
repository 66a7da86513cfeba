/*
 * Serves sector requests from an image file through one descriptor, _fd. The five primitives all
 * go through pFails, which counts the request, waits out the latency and decides whether it has to
 * fail; only then do the medium, the protection and the file matter. Counters and injected
 * failures belong to the disk object, so they outlive a swapImage.
 */
#include "support/Qor_FileDisk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

Qor_FileDisk::Qor_FileDisk(const std::string& imagePath, uint32_t sectorSize)
    : _sectorSize(sectorSize) {
    swapImage(imagePath);
}

Qor_FileDisk::~Qor_FileDisk() {
    if (_fd >= 0) close(_fd);
}

// The old descriptor is closed first, so a failed open leaves the slot empty: _fd is -1 and reads
// and writes answer RES_NOTRDY until a later swap succeeds.
bool Qor_FileDisk::swapImage(const std::string& imagePath) {
    if (_fd >= 0) close(_fd);
    _path = imagePath;
    _fd = open(imagePath.c_str(), O_RDWR);
    return _fd >= 0;
}

void Qor_FileDisk::failNext(Primitive primitive, int times, DRESULT result) {
    _failures[primitive] = times;
    _failResult[primitive] = result;
}

void Qor_FileDisk::resetCounters() {
    for (auto& count : _requests) count = 0;
    _sectorsWritten = _sectorsRead = _mediumRequests = 0;
    _log.clear();
}

// The cut comes before the single failures. After cutAfter(Write, 2) two writes get past it and
// the count drops to 0, where it stays and stops every later write; a negative count cuts nothing.
// A request stopped by the cut uses up no failNext count.
bool Qor_FileDisk::pFails(Primitive primitive, DRESULT* result) {
    ++_requests[primitive];
    pDelay();
    if (_cut[primitive] == 0) {
        *result = RES_ERROR;
        return true;
    }
    if (_cut[primitive] > 0) --_cut[primitive];
    if (_failures[primitive] <= 0) return false;
    --_failures[primitive];
    *result = _failResult[primitive];
    return true;
}

void Qor_FileDisk::pDelay() const {
    if (_latency == 0) return;
    // 1500000 microseconds become 1 s and 500000000 ns, as nanosleep refuses a nanosecond part of
    // a full second.
    timespec pause{time_t(_latency / 1000000), long(_latency % 1000000) * 1000};
    nanosleep(&pause, nullptr);
}

uint8_t Qor_FileDisk::diskInit() {
    DRESULT failed;
    if (pFails(Init, &failed)) return 1;
    return _fd >= 0 ? _status : 3;
}

uint8_t Qor_FileDisk::p_diskStatus() {
    DRESULT failed;
    if (pFails(Status, &failed)) return 1;
    return _fd >= 0 ? _status : 3;
}

Qor_IoDiskInterface::DRESULT Qor_FileDisk::diskIoCtl(uint8_t command, void* buffer) {
    DRESULT failed;
    // Counted ahead of pFails, so requests made to fail are included.
    if (command == 23) ++_mediumRequests;
    if (pFails(IoCtl, &failed)) return failed;
    uint64_t* value = static_cast<uint64_t*>(buffer);
    struct stat info {};
    switch (command) {
        case 0:
            return RES_OK;
        // A partial last sector is left out: 1300 bytes in sectors of 512 give 2.
        case 1:
            if (_fd < 0 || fstat(_fd, &info) != 0 || !value) return RES_ERROR;
            *value = uint64_t(info.st_size) / _sectorSize;
            return RES_OK;
        // Only this answer can be changed by a test; transfers keep using _sectorSize.
        case 2:
            if (!value) return RES_PARERR;
            *value = _reportedSectorSize ? _reportedSectorSize : _sectorSize;
            return RES_OK;
        case 3:
            if (!value) return RES_PARERR;
            *value = 1;
            return RES_OK;
        case 23:
            if (!value) return RES_PARERR;
            *value = (_status & 2) ? 0 : 1;
            return RES_OK;
        default:
            return RES_PARERR;
    }
}

Qor_IoDiskInterface::DRESULT Qor_FileDisk::p_diskWrite(const uint8_t* data, uint64_t sector,
                                                       uint64_t count) {
    DRESULT failed;
    // Logged before it can fail, whereas _sectorsWritten grows only after a complete write.
    _log.push_back({Write, sector, count});
    if (pFails(Write, &failed)) return failed;
    if (_fd < 0 || (_status & 2)) return RES_NOTRDY;
    if (_status & 4) return RES_WRPRT;
    const size_t length = size_t(count * _sectorSize);
    if (pwrite(_fd, data, length, off_t(sector * _sectorSize)) != ssize_t(length)) return RES_ERROR;
    _sectorsWritten += count;
    return RES_OK;
}

Qor_IoDiskInterface::DRESULT Qor_FileDisk::p_diskRead(uint8_t* buffer, uint64_t sector,
                                                      uint64_t count) {
    DRESULT failed;
    _log.push_back({Read, sector, count});
    if (pFails(Read, &failed)) return failed;
    if (_fd < 0 || (_status & 2)) return RES_NOTRDY;
    const size_t length = size_t(count * _sectorSize);
    // A read reaching past the end of the image comes back short and is an error.
    if (pread(_fd, buffer, length, off_t(sector * _sectorSize)) != ssize_t(length))
        return RES_ERROR;
    _sectorsRead += count;
    return RES_OK;
}
