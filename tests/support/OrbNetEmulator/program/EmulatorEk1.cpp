/*
 * Answers the commands of a family 1 device and fills its default configuration record.
 * ek1FrameLength decides how many bytes make up a frame; handleEk1Frame then takes the whole
 * frame, counts and records it, and builds replies of the same fixed size. Configuration reads and
 * writes share the start of _configMemory, which fillEk1Record prepares, while show blocks go to
 * and from _show. The block count that comes with block 0 is held in _ek1Blocks and given back
 * when block 0 is read.
 */
#include <arpa/inet.h>

#include <algorithm>
#include <cstring>

#include "Emulator.h"

// The Ek1 node (family 1, "Ostrel__"): every command frame is 1022 bytes. The 62-byte
// configuration record (kept at configuration memory 0) is read with opcode 11 (answer 12,
// the record at 10) and written with 10 (no answer); the show travels in blocks of 792 bytes
// under the one-byte commands 30 (write, acknowledged by family, 32 and the block index) and
// 31 (read: the block count in the answer to block 0, the byte count in later ones).
namespace emu {

namespace {

constexpr int FamilyEk1 = 1;
constexpr size_t FrameSize = 1022;
constexpr size_t Chunk = 792;
constexpr size_t RecordSize = 62;
constexpr uint16_t OpConfigWrite = 10, OpConfigRead = 11, OpConfigReply = 12;
constexpr uint8_t CmdWrite = 30, CmdRead = 31, CmdAnswer = 32;

void putAddressWords(uint8_t* p, in_addr_t address) {
    const uint32_t host = ntohl(address);
    put16(p, uint16_t(host >> 16));
    put16(p + 2, uint16_t(host));
}

}  // namespace

bool Emulator::isEk1() const { return _config.family == FamilyEk1; }

void Emulator::fillEk1Record() {
    // Configuration bytes given by the test win: nothing is filled in over them, nor into a memory
    // too short for the record.
    if (!isEk1() || !_config.configData.empty() || _configMemory.size() < RecordSize) return;
    uint8_t* r = _configMemory.data();
    std::memcpy(r, _config.name.data(), std::min<size_t>(_config.name.size(), 10));
    std::memcpy(r + 10, _config.devicePassword.data(),
                std::min<size_t>(_config.devicePassword.size(), 10));
    put16(r + 20, uint16_t(_config.firmware));
    put16(r + 22, uint16_t(_config.serial));
    putAddressWords(r + 28, _config.address);
    putAddressWords(r + 32, htonl(0xFFFFFF00u));
    putAddressWords(r + 58, htonl((ntohl(_config.address) & 0xFFFFFF00u) | 1u));
    // Tuesday 2026-12-01 12:34:56.
    const uint16_t clock[] = {2, 1, 12, 26, 12, 34, 56};
    for (size_t i = 0; i < 7; ++i) put16(r + 36 + 2 * i, clock[i]);
}

size_t Emulator::ek1FrameLength(const Bytes& in) const {
    if (!isEk1() || in.size() < 10) return 0;
    const uint16_t op = get16(&in[8]);
    // The show commands are matched on byte 8 alone because byte 9 carries the block index, which
    // a 16-bit compare would mix in.
    if (op != OpConfigWrite && op != OpConfigRead && in[8] != CmdWrite && in[8] != CmdRead)
        return 0;
    return in.size() < FrameSize ? SIZE_MAX : FrameSize;
}

bool Emulator::handleEk1Frame(Connection& connection, const Bytes& frame) {
    if (!isEk1() || frame.size() != FrameSize) return false;
    const uint8_t* p = frame.data();
    const bool show = p[8] == CmdWrite || p[8] == CmdRead;
    const uint16_t op = show ? p[8] : get16(p + 8);
    const std::string conn = " conn=" + std::to_string(connection.id);
    ++_counts[{1, op}];
    record("tcp-in op=" + std::to_string(op) + " len=" + std::to_string(frame.size()) + conn +
           " hex=" + toHex(frame));
    Bytes reply(FrameSize, 0);
    std::memcpy(reply.data(), FamilyIds[_config.family], 8);
    switch (op) {
        case OpConfigWrite:
            std::copy(p + 10, p + 10 + RecordSize, _configMemory.begin());
            record("config-write block=0 length=" + std::to_string(RecordSize) + conn);
            return true;
        case OpConfigRead:
            put16(&reply[8], OpConfigReply);
            std::copy(_configMemory.begin(), _configMemory.begin() + RecordSize,
                      reply.begin() + 10);
            // The reply carries opcode 12, but sendTcp is told the request's 11; the closing 0
            // says the reply has no status field.
            sendTcp(connection, op, reply, 0);
            return true;
        case CmdWrite: {
            const size_t index = p[9];
            const uint16_t count = get16(p + 10);
            const size_t at = index * Chunk;
            // A block is stored whole or not at all: block 2 covers bytes 1584 to 2375, so a show
            // memory of 2000 bytes leaves it out. The acknowledgement is sent either way.
            if (at + Chunk <= _show.size()) std::copy(p + 12, p + 12 + Chunk, _show.begin() + at);
            if (index == 0) _ek1Blocks = count;
            record("show-write index=" + std::to_string(index) + " count=" + std::to_string(count) +
                   conn);
            reply[8] = CmdAnswer;
            reply[9] = uint8_t(index);
            sendTcp(connection, op, reply, 0);
            return true;
        }
        case CmdRead: {
            const size_t index = p[9];
            const size_t at = index * Chunk;
            reply[8] = CmdAnswer;
            reply[9] = uint8_t(index);
            // The last block may be short: with 2000 bytes of show, block 2 starts at 1584 and
            // carries 416.
            const size_t carried = at < _show.size() ? std::min(Chunk, _show.size() - at) : 0;
            put16(&reply[10], index == 0 ? _ek1Blocks : uint16_t(carried));
            std::copy(_show.begin() + long(at), _show.begin() + long(at + carried),
                      reply.begin() + 12);
            record("show-read index=" + std::to_string(index) + conn);
            sendTcp(connection, op, reply, 0);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace emu
