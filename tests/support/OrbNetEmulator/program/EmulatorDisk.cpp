#include "EmulatorDisk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "Config.h"

namespace emu {

namespace {

constexpr uint32_t MaxSector = 4096;
constexpr size_t Chunk = 512;

bool parseNumber(const std::string& text, unsigned long& out) {
    try {
        size_t used = 0;
        out = std::stoul(text, &used, 0);
        return used == text.size() && !text.empty();
    } catch (...) {
        return false;
    }
}

// A zero-padded name field.
std::string nameAt(const uint8_t* field, size_t width) {
    size_t length = 0;
    while (length < width && field[length]) ++length;
    return std::string(reinterpret_cast<const char*>(field), length);
}

// Where the fields of a file packet lie in either layout.
struct FileLayout {
    size_t name, flag, length, data, size;
};
constexpr FileLayout Current{10, 42, 44, 48, 560};
constexpr FileLayout Old{9, 41, 42, 44, 556};

}  // namespace

bool isStorageKey(const std::string& key) {
    return key == "disk-image" || key == "disk-sector-size" || key == "disk-status" ||
           key == "disk-record" || key == "file-close-ack";
}

bool checkStorageSetting(const std::string& key, const std::string& value, std::string& error) {
    unsigned long number = 0;
    bool ok = true;
    if (key == "disk-image")
        ok = !value.empty();
    else if (key == "disk-record" || key == "file-close-ack")
        ok = value == "0" || value == "1";
    else
        ok = parseNumber(value, number) && number <= 0xFFFFFFFFul;
    if (!ok) error = "bad value for " + key + ": " + value;
    return ok;
}

Storage::~Storage() {
    for (Drive& drive : _drives)
        if (drive.fd >= 0) close(drive.fd);
}

void Storage::pOpen() {
    if (_opened) return;
    _opened = true;
    for (const auto& [key, value] : _config.storage) {
        unsigned long number = 0;
        if (key == "disk-image") {
            // One drive per path; a comma separates the paths of further drives.
            std::istringstream paths(value);
            for (std::string path; std::getline(paths, path, ',');) {
                _drives.push_back({path, open(path.c_str(), O_RDWR | O_CLOEXEC)});
                if (_drives.back().fd < 0)
                    std::fprintf(stderr, "orbnet-emulator: cannot open %s\n", path.c_str());
            }
        } else if (key == "disk-sector-size" && parseNumber(value, number)) {
            _sectorSize = uint32_t(number);
        } else if (key == "disk-status" && parseNumber(value, number)) {
            _status = uint32_t(number);
        } else if (key == "disk-record") {
            _recordSectors = value == "1";
        } else if (key == "file-close-ack") {
            _closeAck = value == "1";
        }
    }
}

size_t Storage::frameLength(const Bytes& in) {
    // The older file layout: a one-byte opcode, then the name's first character.
    if ((in[8] == 30 || in[8] == 31) && in[9] != 0) return Old.size;
    switch (get16(&in[8])) {
        case 28:
        case 116:
        case 117:
            return 18;
        case 29:
            return 82;
        case 30:
        case 31:
            return Current.size;
        case 111:
            return 535;
        case 112:
        case 113:
            return 23;
        case 260:
        case 261:
            return 27;
        case 262:
            return 36;
        case 264:
            return 32;
        case 263: {
            if (in.size() < 22) return SIZE_MAX;
            const uint16_t length = get16(&in[20]);
            return length > 36 && length <= 36 + MaxSector ? length : 0;
        }
        default:
            return 0;
    }
}

Bytes Storage::pHeader(const Bytes& request, size_t size) const {
    Bytes reply(size, 0);
    std::memcpy(reply.data(), FamilyIds[_config.family], 8);
    std::copy(request.begin() + 8, request.begin() + std::min<size_t>(18, request.size()),
              reply.begin() + 8);
    return reply;
}

uint32_t Storage::pRefusal(uint64_t sector, bool write) {
    if (_cutAfter >= 0 && (long long)_sectorWrites >= _cutAfter) return 3;
    const auto it = _refused.find(sector);
    const uint32_t status = it == _refused.end() ? 0 : it->second;
    if (write && status == 0) ++_sectorWrites;
    return status;
}

bool Storage::pSector(size_t drive, uint64_t sector, uint32_t size, const uint8_t* in,
                      uint8_t* out) {
    if (drive >= _drives.size() || _drives[drive].fd < 0 || size == 0 || size > MaxSector)
        return false;
    struct stat info {};
    if (fstat(_drives[drive].fd, &info) != 0) return false;
    const uint64_t offset = sector * size;
    if (offset + size > uint64_t(info.st_size)) return false;
    const ssize_t moved = in ? pwrite(_drives[drive].fd, in, size, off_t(offset))
                             : pread(_drives[drive].fd, out, size, off_t(offset));
    return moved == ssize_t(size);
}

uint32_t Storage::pControl(size_t drive, uint8_t command, uint32_t) {
    struct stat info {};
    const bool present =
        drive < _drives.size() && _drives[drive].fd >= 0 && fstat(_drives[drive].fd, &info) == 0;
    switch (command) {
        case 0:
            if (present) fsync(_drives[drive].fd);
            return 0;
        case 1:
            return present ? uint32_t(uint64_t(info.st_size) / 512) : 0;
        case 2:
            return _sectorSize;
        case 3:
            return 1;
        default:
            return 0;
    }
}

bool Storage::handle(const Bytes& frame, Answer& answer) {
    pOpen();
    const uint8_t* p = frame.data();
    if ((p[8] == 30 || p[8] == 31) && p[9] != 0) {
        if (p[8] == 30)
            pFileWrite(frame, true, answer);
        else
            pFileRead(frame, true, answer);
        return true;
    }
    const uint16_t op = get16(p + 8);
    switch (op) {
        case 260:
        case 261:
        case 262:
        case 263:
        case 264:
            pMultiDisk(frame, answer);
            return true;
        case 111:
        case 112:
        case 113:
        case 116:
        case 117:
            pSingleDisk(frame, answer);
            return true;
        case 30:
            pFileWrite(frame, false, answer);
            return true;
        case 31:
            pFileRead(frame, false, answer);
            return true;
        case 28:
            _files.clear();
            answer = {op, 18, pHeader(frame, 22), true, "format"};
            return true;
        case 29: {
            const std::string name = nameAt(p + 18, 64);
            const bool erased = _files.erase(name) > 0;
            // Erasing a file that is not there is no failure for the device.
            answer = {op, 18, pHeader(frame, 22), true,
                      "file-erase name=" + name + " found=" + (erased ? "1" : "0")};
            return true;
        }
        default:
            return false;
    }
}

void Storage::pMultiDisk(const Bytes& frame, Answer& answer) {
    const uint8_t* p = frame.data();
    const uint16_t op = get16(p + 8);
    const size_t drive = p[22];
    answer.requestOp = op;
    if (op == 260 || op == 261) {
        answer.reply = pHeader(frame, 27);
        std::copy(p + 18, p + 20, answer.reply.begin() + 18);
        put16(&answer.reply[20], 27);
        answer.reply[22] = p[22];
        const bool present = drive < _drives.size() && _drives[drive].fd >= 0;
        put32(&answer.reply[23], present ? _status : 0x02);
        answer.statusOffset = 23;
        return;
    }
    if (op == 264) {
        answer.reply = Bytes(p, p + 32);
        std::memcpy(answer.reply.data(), FamilyIds[_config.family], 8);
        put32(&answer.reply[24], pControl(drive, p[23], get32(p + 24)));
        if (_recordSectors)
            answer.record =
                "disk op=264 drive=" + std::to_string(drive) + " command=" + std::to_string(p[23]);
        return;
    }
    const uint64_t sector = get32(p + 23);
    const uint32_t size = get32(p + 28);
    uint32_t status = pRefusal(sector, op == 263);
    Bytes data(size <= MaxSector ? size : 0, 0);
    if (op == 263 && status == 0) {
        if (frame.size() != 36 + size || !pSector(drive, sector, size, &frame[36], nullptr))
            status = 1;
    } else if (status == 0 && !pSector(drive, sector, size, nullptr, data.data())) {
        status = 1;
    }
    const bool withData = op == 262 && status == 0;
    answer.reply = pHeader(frame, 36 + (withData ? size : 0));
    std::copy(p + 18, p + 32, answer.reply.begin() + 18);
    put16(&answer.reply[20], uint16_t(answer.reply.size()));
    put32(&answer.reply[32], status);
    if (withData) std::copy(data.begin(), data.end(), answer.reply.begin() + 36);
    answer.statusOffset = 32;
    if (_recordSectors)
        answer.record = "disk op=" + std::to_string(op) + " drive=" + std::to_string(drive) +
                        " sector=" + std::to_string(sector) + " size=" + std::to_string(size) +
                        " status=" + std::to_string(status);
}

void Storage::pSingleDisk(const Bytes& frame, Answer& answer) {
    const uint8_t* p = frame.data();
    const uint16_t op = get16(p + 8);
    answer.requestOp = op;
    answer.statusOffset = 18;
    if (op == 116 || op == 117) {
        answer.reply = pHeader(frame, 22);
        put32(&answer.reply[18], !_drives.empty() && _drives[0].fd >= 0 ? _status : 0x02);
        return;
    }
    if (op == 113) {
        answer.reply = pHeader(frame, 26);
        put32(&answer.reply[22], pControl(0, p[18], get32(p + 19)));
        if (_recordSectors) answer.record = "disk op=113 command=" + std::to_string(p[18]);
        return;
    }
    const uint64_t sector = op == 111 ? get32(p + 530) : get32(p + 18);
    uint32_t status = pRefusal(sector, op == 111);
    answer.reply = pHeader(frame, op == 111 ? 22 : 534);
    if (status == 0) {
        Bytes data(p + 18, p + 18 + (op == 111 ? 512 : 0));
        data.resize(512, 0);
        if (!pSector(0, sector, 512, op == 111 ? data.data() : nullptr, data.data()))
            status = 1;
        else if (op == 112)
            std::copy(data.begin(), data.end(), answer.reply.begin() + 22);
    }
    put32(&answer.reply[18], status);
    if (_recordSectors)
        answer.record = "disk op=" + std::to_string(op) + " sector=" + std::to_string(sector) +
                        " status=" + std::to_string(status);
}

void Storage::pFileWrite(const Bytes& frame, bool old, Answer& answer) {
    const FileLayout& at = old ? Old : Current;
    const uint8_t* p = frame.data();
    const std::string name = nameAt(p + at.name, 32);
    const uint8_t sequence = p[at.flag];
    const size_t length = std::min<size_t>(get16(p + at.length), Chunk);
    const Bytes data(p + at.data, p + at.data + length);
    std::string outcome = "1";
    if (sequence == 0) {
        _files[name] = data;
        _writing = {name, 0, length, true};
    } else if (!_writing.open || _writing.name != name) {
        outcome = "0";
    } else if (sequence == 255) {
        _writing.open = false;
    } else if (sequence != _writing.lastSequence) {
        // A packet sent again after a lost acknowledgement carries the same sequence.
        Bytes& file = _files[name];
        file.insert(file.end(), data.begin(), data.end());
        _writing.lastSequence = sequence;
        _writing.lastLength = length;
    } else {
        outcome = "again";
    }
    answer.requestOp = 30;
    answer.record = (sequence == 255 ? "file-close name=" : "file-write name=") + name +
                    " seq=" + std::to_string(sequence) + " len=" + std::to_string(length) +
                    " layout=" + (old ? "old" : "current") + " ok=" + outcome;
    if (sequence == 255) {
        answer.record += " size=" + std::to_string(_files[name].size());
        answer.send = _closeAck;
    }
    if (old) {
        answer.reply = Bytes(Old.size, 0);
        std::memcpy(answer.reply.data(), FamilyIds[_config.family], 8);
        answer.reply[8] = 32;
        std::copy(p + at.name, p + at.name + 32, answer.reply.begin() + at.name);
    } else {
        answer.reply = Bytes(14, 0);
        std::memcpy(answer.reply.data(), FamilyIds[_config.family], 8);
        put16(&answer.reply[8], 32);
    }
}

void Storage::pFileRead(const Bytes& frame, bool old, Answer& answer) {
    const FileLayout& at = old ? Old : Current;
    const uint8_t* p = frame.data();
    const std::string name = nameAt(p + at.name, 32);
    const uint8_t request = p[at.flag];
    if (request == 0) {
        _reading = name;
        _readAt = 0;
    }
    answer.requestOp = 31;
    answer.reply = Bytes(at.size, 0);
    std::memcpy(answer.reply.data(), FamilyIds[_config.family], 8);
    if (old)
        answer.reply[8] = 32;
    else
        put16(&answer.reply[8], 32);
    std::copy(p + at.name, p + at.name + 32, answer.reply.begin() + at.name);
    const auto it = _files.find(name);
    uint8_t flag = 0;
    size_t length = 0;
    if (it != _files.end() && _reading == name) {
        const Bytes& file = it->second;
        length = std::min(Chunk, file.size() - std::min(_readAt, file.size()));
        std::copy(file.begin() + long(_readAt), file.begin() + long(_readAt + length),
                  answer.reply.begin() + at.data);
        _readAt += length;
        flag = _readAt < file.size() ? 1 : 2;
    }
    answer.reply[at.flag] = flag;
    put16(&answer.reply[at.length], uint16_t(length));
    answer.record = "file-read name=" + name + " request=" + std::to_string(request) +
                    " flag=" + std::to_string(flag) + " len=" + std::to_string(length) +
                    " layout=" + (old ? "old" : "current");
}

bool Storage::command(const std::string& verb, const std::string& rest, std::string& answer) {
    pOpen();
    std::istringstream words(rest);
    std::string first, second;
    words >> first >> second;
    if (verb == "set" && isStorageKey(first) && first != "disk-image") {
        std::string error;
        if (!checkStorageSetting(first, second, error)) {
            answer = "error " + error;
            return true;
        }
        unsigned long number = 0;
        parseNumber(second, number);
        if (first == "disk-sector-size") _sectorSize = uint32_t(number);
        if (first == "disk-status") _status = uint32_t(number);
        if (first == "disk-record") _recordSectors = number == 1;
        if (first == "file-close-ack") _closeAck = number == 1;
        answer = "ok";
        return true;
    }
    if (verb == "disk-cut") {
        unsigned long writes = 0;
        if (first == "clear") {
            _cutAfter = -1;
            answer = "ok";
        } else if (parseNumber(first, writes)) {
            _cutAfter = (long long)(_sectorWrites + writes);
            answer = "ok";
        } else {
            answer = "error disk-cut WRITES | clear";
        }
        return true;
    }
    if (verb == "disk-writes") {
        answer = "ok " + std::to_string(_sectorWrites);
        return true;
    }
    if (verb == "disk-refuse") {
        unsigned long sector = 0, status = 0;
        if (first == "clear") {
            _refused.clear();
            answer = "ok";
        } else if (parseNumber(first, sector) && parseNumber(second, status)) {
            _refused[sector] = uint32_t(status);
            answer = "ok";
        } else {
            answer = "error disk-refuse SECTOR STATUS | clear";
        }
        return true;
    }
    if (verb == "file") {
        const auto it = _files.find(first);
        answer = it == _files.end() ? "error no file " + first : "ok " + toHex(it->second);
        return true;
    }
    if (verb == "file-put") {
        Bytes bytes;
        if (first.empty() || first.size() > 32 || !fromHex(second, bytes)) {
            answer = "error file-put NAME HEX";
            return true;
        }
        _files[first] = bytes;
        answer = "ok";
        return true;
    }
    if (verb == "file-fill") {
        // file-fill NAME SIZE: SIZE bytes counting up from 0, for files too long for a line.
        unsigned long size = 0;
        if (first.empty() || first.size() > 32 || !parseNumber(second, size) ||
            size > (64ul << 20)) {
            answer = "error file-fill NAME SIZE";
            return true;
        }
        Bytes bytes(size);
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i);
        _files[first] = std::move(bytes);
        answer = "ok";
        return true;
    }
    if (verb == "eject") {
        // eject DRIVE: the card is pulled; the drive answers "no disk" from now on.
        unsigned long drive = 0;
        if (!parseNumber(first, drive) || drive >= _drives.size()) {
            answer = "error eject DRIVE";
            return true;
        }
        if (_drives[drive].fd >= 0) close(_drives[drive].fd);
        _drives[drive].fd = -1;
        answer = "ok";
        return true;
    }
    if (verb == "files") {
        answer = "ok";
        for (const auto& [name, bytes] : _files)
            answer += " " + name + "=" + std::to_string(bytes.size());
        return true;
    }
    return false;
}

size_t Storage::snapshot(const std::string& suffix) {
    pOpen();
    size_t copies = 0;
    for (const Drive& drive : _drives) {
        if (drive.fd < 0) continue;
        std::ifstream in(drive.path, std::ios::binary);
        std::ofstream out(drive.path + suffix, std::ios::binary | std::ios::trunc);
        out << in.rdbuf();
        copies += out.good() ? 1 : 0;
    }
    return copies;
}

}  // namespace emu
