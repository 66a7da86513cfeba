#include <arpa/inet.h>

#include <cstring>

#include "Emulator.h"

// What the Drune3A (family 3) does by firmware: the record forms and DMX information sizes of
// the older generations, the current IP configuration answered under opcode 120 with its 38
// bytes, and the 14-byte remote event request (101) recorded.
namespace emu {

namespace {

constexpr uint16_t OpRemoteEvent = 101;
constexpr uint16_t OpCurrentIpConf = 121;
constexpr uint16_t OpCurrentIpConfOld = 120;
constexpr size_t RemoteEventSize = 14;

void putAddress(uint8_t* p, in_addr_t address) { std::memcpy(p, &address, 4); }

}  // namespace

bool Emulator::isDrune3A() const { return _config.family == 3; }

void Emulator::gateDrune3A() {
    // The firmware is the decimal of the record (210 is 2.10). Only the default form follows
    // it; a test that asked for an older form keeps it.
    if (!isDrune3A() || _config.recordVersion != 4) return;
    static const size_t pollSizes[] = {0, 42, 51, 56, 58};
    const bool defaultPoll = _config.pollReplySize == pollSizes[4];
    if (_config.firmware < 103)
        _config.recordVersion = 2;
    else if (_config.firmware < 200)
        _config.recordVersion = 3;
    if (defaultPoll) _config.pollReplySize = pollSizes[_config.recordVersion];
}

size_t Emulator::drune3ReplySize(uint16_t op, size_t size) const {
    // Before 2.20 the DMX information ends after the frame counter.
    if (isDrune3A() && op == OpGetDmxInfo && _config.firmware < 220) return 42;
    return size;
}

size_t Emulator::drune3FrameLength(const Bytes& in) const {
    return isDrune3A() && get16(&in[8]) == OpRemoteEvent ? RemoteEventSize : 0;
}

bool Emulator::handleDrune3Frame(Connection& connection, const Bytes& frame) {
    if (!isDrune3A()) return false;
    const uint16_t op = get16(&frame[8]);
    const std::string conn = " conn=" + std::to_string(connection.id);
    if (op == OpRemoteEvent && frame.size() == RemoteEventSize) {
        record("remote-event id=" + std::to_string(frame[10]) + " type=" +
               std::to_string(frame[11]) + " value=" + std::to_string(get16(&frame[12])) + conn);
        return true;
    }
    if (op == OpCurrentIpConf) {
        // A record firmware (at most 9.99) is always below 0x0FFF, which alone answers 121.
        Bytes reply = stampedReply(frame, 38);
        put16(&reply[8], OpCurrentIpConfOld);
        putAddress(&reply[22], _currentIp.address);
        putAddress(&reply[26], _currentIp.mask);
        putAddress(&reply[30], _currentIp.gateway);
        putAddress(&reply[34], _currentIp.dns);
        record("current-ip op=120" + conn);
        sendTcp(connection, op, reply, 18);
        return true;
    }
    return false;
}

}  // namespace emu
