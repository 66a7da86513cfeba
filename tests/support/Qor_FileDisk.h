#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "FatFs/Qor_IoDiskInterface.h"

// A raw disk over an image file, standing in for a device's memory card: the five
// primitives read and write the file, every request is counted, and a test can add
// latency, fail requests, take the card out or swap it for another image.
class Qor_FileDisk : public Qor_IoDiskInterface {
public:
    enum Primitive { Read = 0, Write = 1, Status = 2, Init = 3, IoCtl = 4, PrimitiveCount = 5 };

    struct Request {
        Primitive primitive;
        uint64_t sector;
        uint64_t count;
    };

    Qor_FileDisk(const std::string& imagePath, uint32_t sectorSize);
    ~Qor_FileDisk() override;

    uint8_t diskInit() override;
    DRESULT diskIoCtl(uint8_t command, void* buffer) override;
    uint32_t sectorSize() override { return _sectorSize; }
    DRESULT p_diskWrite(const uint8_t* data, uint64_t sector, uint64_t count) override;
    DRESULT p_diskRead(uint8_t* buffer, uint64_t sector, uint64_t count) override;
    uint8_t p_diskStatus() override;

    // Another card in the slot (same sector size).
    bool swapImage(const std::string& imagePath);
    // Status bits the card reports (0 ready, 2 no medium, 4 write protected).
    void setStatus(uint8_t status) { _status = status; }
    void setLatencyMicroseconds(uint32_t latency) { _latency = latency; }
    // The next `times` requests of the primitive fail with the result.
    void failNext(Primitive primitive, int times, DRESULT result = RES_ERROR);
    // After `allowed` more requests of the primitive, every one fails as a card that lost
    // power would; a negative value ends the cut.
    void cutAfter(Primitive primitive, int64_t allowed) { _cut[primitive] = allowed; }
    // The sector size the disk answers to control request 2 (0: the real one).
    void setReportedSectorSize(uint64_t size) { _reportedSectorSize = size; }

    uint64_t requests(Primitive primitive) const { return _requests[primitive]; }
    uint64_t sectorsWritten() const { return _sectorsWritten; }
    uint64_t sectorsRead() const { return _sectorsRead; }
    // Control requests 23 (is a medium present).
    uint64_t mediumRequests() const { return _mediumRequests; }
    const std::vector<Request>& log() const { return _log; }
    void resetCounters();

private:
    bool pFails(Primitive primitive, DRESULT* result);
    void pDelay() const;

    std::string _path;
    int _fd = -1;
    uint32_t _sectorSize;
    uint64_t _reportedSectorSize = 0;
    uint8_t _status = 0;
    uint32_t _latency = 0;
    uint64_t _requests[PrimitiveCount] = {};
    int _failures[PrimitiveCount] = {};
    int64_t _cut[PrimitiveCount] = {-1, -1, -1, -1, -1};
    DRESULT _failResult[PrimitiveCount] = {};
    uint64_t _sectorsWritten = 0;
    uint64_t _sectorsRead = 0;
    uint64_t _mediumRequests = 0;
    std::vector<Request> _log;
};
