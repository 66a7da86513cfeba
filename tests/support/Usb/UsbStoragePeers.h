#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/Usb/ScriptedUsbTransfert.h"

// A card image file read and written by sector, standing in for a device's card.
class SectorImage {
public:
    SectorImage(const std::string& path, uint32_t sectorSize);
    ~SectorImage();
    SectorImage(const SectorImage&) = delete;
    SectorImage& operator=(const SectorImage&) = delete;
    bool read(uint64_t sector, uint8_t* out) const;
    bool write(uint64_t sector, const uint8_t* data);
    uint32_t sectorSize() const { return _sectorSize; }
    uint64_t sectorCount() const { return _sectorCount; }

private:
    int _fd = -1;
    uint32_t _sectorSize;
    uint64_t _sectorCount = 0;
};

// A high-speed device's storage behind a scripted connection: drive packets sent on bulk
// OUT 0x01 are answered on bulk IN 0x81 in transfers of at most 512 bytes, from images
// per drive index. Built from the packet tables alone, so it checks the library's
// packets rather than sharing them.
class HsDrivePeer {
public:
    explicit HsDrivePeer(ScriptedUsbTransfert& transfer);
    ~HsDrivePeer();

    void addDrive(uint16_t index, const std::string& imagePath, uint32_t sectorSize);
    // No drive packet is answered.
    std::atomic<bool> silent{false};
    // The read with this number (counted from 0) is answered with one byte too many.
    std::atomic<int> longReadAt{-1};
    // Results the device reports for sector reads and writes.
    std::atomic<uint32_t> readResult{0};
    std::atomic<uint32_t> writeResult{0};
    // The status word of status and init replies.
    std::atomic<uint32_t> status{0};
    // The time the device takes over each drive packet it receives, before it answers.
    std::atomic<unsigned> latencyMs{0};

    unsigned reads() const { return _reads; }
    unsigned writeSectors() const { return _writeSectors; }
    unsigned ioCtls() const { return _ioCtls; }
    // Each write chunk as (offset, data length), in order.
    std::vector<std::pair<uint32_t, uint32_t>> writeChunks() const;

private:
    void pHandle(const uint8_t* data, size_t length);
    void pReply(std::vector<uint8_t> packet);

    ScriptedUsbTransfert& _transfer;
    mutable std::mutex _peerLock;
    std::map<uint16_t, std::unique_ptr<SectorImage>> _drives;
    std::vector<uint8_t> _sector;  // the sector being written
    std::vector<std::pair<uint32_t, uint32_t>> _chunks;
    std::atomic<unsigned> _reads{0}, _writeSectors{0}, _ioCtls{0};
};

// The vendor requests of a single-card device (status, init, sector write in two stages,
// sector read answered on bulk IN 0x8B, control values) over an image.
class VrCardPeer {
public:
    VrCardPeer(ScriptedUsbTransfert& transfer, const std::string& imagePath);
    ~VrCardPeer();
    // The next sector reads fail: the request is refused with a stall.
    std::atomic<int> failReads{0};
    // The next sectors are sent cut to 100 bytes.
    std::atomic<int> shortReads{0};
    // The next read requests are taken and their sectors sent, but the requests stall.
    std::atomic<int> lostReadAcks{0};

private:
    bool pRespond(const ScriptedUsbTransfert::Control& control, ScriptedUsbTransfert::Reply& reply);

    ScriptedUsbTransfert& _transfer;
    SectorImage _image;
    std::mutex _lock;
    uint32_t _writeSector = 0, _writeCount = 0;
};

// The file store that older devices' firmware keeps: files opened by a 32-byte name,
// written in blocks and closed with a CRC, read in 64-byte blocks ending on a stall.
class VrFileStorePeer {
public:
    explicit VrFileStorePeer(ScriptedUsbTransfert& transfer);
    ~VrFileStorePeer();

    std::map<std::string, std::vector<uint8_t>> files() const;
    void setFile(const std::string& name, std::vector<uint8_t> content);
    // The CRC the last close carried and the one of the bytes the store received
    // (CRC-16/CCITT-FALSE).
    uint16_t closedCrc() const { return _closedCrc; }
    uint16_t receivedCrc() const { return _receivedCrc; }
    unsigned formats() const { return _formats; }
    // Content blocks are refused with a stall.
    std::atomic<bool> refuseContent{false};
    // Told before each content block is read, on the reading thread.
    std::function<void()> beforeReadBlock;
    static uint16_t crcCcittFalse(const std::vector<uint8_t>& bytes);

private:
    bool pRespond(const ScriptedUsbTransfert::Control& control, ScriptedUsbTransfert::Reply& reply);

    ScriptedUsbTransfert& _transfer;
    mutable std::mutex _lock;
    std::map<std::string, std::vector<uint8_t>> _files;
    std::string _writing;
    std::vector<uint8_t> _buffer;
    std::string _reading;
    size_t _readAt = 0;
    std::atomic<uint16_t> _closedCrc{0}, _receivedCrc{0};
    std::atomic<unsigned> _formats{0};
};
