#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Wire.h"

namespace emu {

struct Config;

// Settings of the storage (disk-image +, disk-sector-size, disk-status, disk-record,
// file-close-ack, file +): whether a key is one, and whether its value is good.
bool isStorageKey(const std::string& key);
bool checkStorageSetting(const std::string& key, const std::string& value, std::string& error);

// The device's storage: FAT images behind the disk commands (multi-drive 260-264, one
// drive with the older 111-117) and the files the older models keep themselves (28-32,
// in the current layout and in the older one with a one-byte opcode). Images are read
// and written in place, so a test checks them with the FAT tools afterwards.
class Storage {
public:
    struct Answer {
        uint16_t requestOp = 0;
        size_t statusOffset = 0;  // where a status fault writes, 0 for none
        Bytes reply;
        bool send = true;
        std::string record;  // a record line, empty for none
    };

    explicit Storage(const Config& config) : _config(config) {}
    ~Storage();
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    // Length of a storage frame at the start of in: 0 when it is none, SIZE_MAX when
    // more bytes are needed. The caller saw at least 10 bytes.
    static size_t frameLength(const Bytes& in);
    // False when the frame is not a storage request.
    bool handle(const Bytes& frame, Answer& answer);
    // Control commands: set of a storage key, disk-refuse, file, file-put, files, eject.
    bool command(const std::string& verb, const std::string& rest, std::string& answer);
    // Copies every drive's image beside it with the suffix (what the bootloader found);
    // the number of copies made.
    size_t snapshot(const std::string& suffix);

private:
    struct Drive {
        std::string path;
        int fd = -1;
    };
    struct Writing {
        std::string name;
        int lastSequence = -1;
        size_t lastLength = 0;
        bool open = false;
    };
    void pOpen();
    // Writes in when given, else reads into out.
    bool pSector(size_t drive, uint64_t sector, uint32_t size, const uint8_t* in, uint8_t* out);
    // The status of a sector request; an applied write is counted.
    uint32_t pRefusal(uint64_t sector, bool write);
    void pMultiDisk(const Bytes& frame, Answer& answer);
    void pSingleDisk(const Bytes& frame, Answer& answer);
    void pFileWrite(const Bytes& frame, bool old, Answer& answer);
    void pFileRead(const Bytes& frame, bool old, Answer& answer);
    uint32_t pControl(size_t drive, uint8_t command, uint32_t value);
    Bytes pHeader(const Bytes& request, size_t size) const;

    const Config& _config;
    bool _opened = false;
    std::vector<Drive> _drives;
    uint32_t _sectorSize = 512;
    uint32_t _status = 0;
    bool _recordSectors = true;
    bool _closeAck = true;
    std::map<uint64_t, uint32_t> _refused;  // sector -> status
    // Sector writes applied so far; after a cut of N, the (N+1)th write and every sector
    // request after it answer status 3 and change nothing, as a card that lost power.
    uint64_t _sectorWrites = 0;
    long long _cutAfter = -1;
    std::map<std::string, Bytes> _files;
    Writing _writing;
    std::string _reading;
    size_t _readAt = 0;
};

}  // namespace emu
