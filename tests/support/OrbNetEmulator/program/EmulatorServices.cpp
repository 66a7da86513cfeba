#include <algorithm>
#include <sstream>

#include "Emulator.h"

// The device services of the command channel: DMX counters, self test, clock and UPnP.
namespace emu {

namespace {

// Opcodes of the services (as the protocol has them).
constexpr uint16_t OpGetUpnpInfo = 122;
constexpr uint16_t OpDmxSelfTest = 259;
constexpr uint16_t OpGetRtc = 268;
constexpr uint16_t OpSetRtc = 269;

// A versioned reply: the request's header with the reply's own length.
Bytes versionedReply(const Bytes& stamped, uint16_t version, size_t size) {
    Bytes reply = stamped;
    reply.resize(size, 0);
    put16(&reply[18], version);
    put16(&reply[20], uint16_t(size));
    return reply;
}

}  // namespace

Bytes Emulator::initialClock() {
    // 2024-05-17 12:34:56, a Friday, day 138: eight 32-bit slots.
    const uint32_t fields[8] = {56, 34, 12, 17, 5, 2024, 5, 138};
    Bytes clock(32, 0);
    for (int i = 0; i < 8; ++i) put32(&clock[size_t(i) * 4], fields[i]);
    return clock;
}

void Emulator::countDmx(uint16_t universe, bool received) {
    DmxCounters& counters = _dmxCounters[universe];
    if (received)
        ++counters.received;
    else
        ++counters.dropped;
}

// A frame that arrived whole but did not decrypt (or failed its check) was received and
// thrown away: the host then sees it sent, arrived and dropped, never lost twice.
void Emulator::countUnreadDmx(uint16_t universe) {
    DmxCounters& counters = _dmxCounters[universe];
    ++counters.received;
    ++counters.dropped;
}

bool Emulator::handleServiceFrame(Connection& connection, const Bytes& frame) {
    const uint16_t op = get16(&frame[8]);
    const uint8_t* p = frame.data();
    const std::string conn = " conn=" + std::to_string(connection.id);
    switch (op) {
        case OpGetDmxInfo: {
            // The configured record with the live counters of the universe added.
            const uint16_t universe = get16(p + 18);
            Bytes reply = stampedReply(frame, 44);
            std::copy(_config.dmxInfo.begin(), _config.dmxInfo.end(), reply.begin() + 22);
            reply.resize(drune3ReplySize(op, reply.size()));
            const DmxCounters& counters = _dmxCounters[universe];
            put32(&reply[30], get32(&reply[30]) + counters.dropped);
            put64(&reply[34], get64(&reply[34]) + counters.received + uint64_t(counters.extra));
            sendTcp(connection, op, reply, 18);
            return true;
        }
        case OpGetUpnpInfo: {
            Bytes reply = stampedReply(frame, 42);
            std::copy(_upnp.begin(), _upnp.end(), reply.begin() + 22);
            sendTcp(connection, op, reply, 18);
            return true;
        }
        case OpDmxSelfTest: {
            Bytes reply = versionedReply(stampedReply(frame, 18), 1, 29);
            put16(&reply[22], _selfTestUniverse >= 0 ? uint16_t(_selfTestUniverse) : get16(p + 22));
            reply[24] = uint8_t(_selfTestResult);
            record("self-test universe=" + std::to_string(get16(p + 22)) + conn);
            sendTcp(connection, op, reply, 25);
            return true;
        }
        case OpGetRtc: {
            Bytes reply = versionedReply(stampedReply(frame, 18), 1, 58);
            std::copy(_clock.begin(), _clock.end(), reply.begin() + 26);
            sendTcp(connection, op, reply, 22);
            return true;
        }
        case OpSetRtc: {
            _clock.assign(p + 22, p + 54);
            record("clock-set hex=" + toHex(_clock) + conn);
            sendTcp(connection, op, versionedReply(stampedReply(frame, 18), 1, 26), 22);
            return true;
        }
        default:
            return false;
    }
}

bool Emulator::serviceCommand(const std::string& verb, const std::string& rest,
                              std::string& answer) {
    std::istringstream words(rest);
    Bytes bytes;
    if (verb == "dmx-counters") {
        // dmx-counters UNIVERSE EXTRA DROPPED: frames counted beyond (or, negative, short of)
        // those received, and the device's dropped counter.
        long universe = -1, extra = 0;
        unsigned long dropped = 0;
        if (!(words >> universe >> extra >> dropped) || universe < 0 || universe > 0xFFFF) {
            answer = "error dmx-counters UNIVERSE EXTRA DROPPED";
        } else {
            DmxCounters& counters = _dmxCounters[uint16_t(universe)];
            counters.extra = extra;
            counters.dropped = uint32_t(dropped);
            answer = "ok " + std::to_string(counters.received);
        }
        return true;
    }
    if (verb == "upnp") {
        if (!fromHex(rest, bytes) || bytes.size() != 20)
            answer = "error upnp HEX (20 bytes from reply offset 22)";
        else
            _upnp = bytes, answer = "ok";
        return true;
    }
    if (verb == "self-test") {
        // self-test RESULT [UNIVERSE]: the result byte, and a universe the reply names instead.
        int result = 0;
        long universe = -1;
        if (!(words >> result)) {
            answer = "error self-test RESULT [UNIVERSE]";
            return true;
        }
        if (!(words >> universe)) universe = -1;
        _selfTestResult = result;
        _selfTestUniverse = universe;
        answer = "ok";
        return true;
    }
    if (verb == "clock") {
        if (rest.empty()) {
            answer = "ok " + toHex(_clock);
        } else if (!fromHex(rest, bytes) || bytes.size() != 32) {
            answer = "error clock [HEX of 32 bytes]";
        } else {
            _clock = bytes;
            answer = "ok";
        }
        return true;
    }
    return false;
}

}  // namespace emu
