#include <arpa/inet.h>

#include <algorithm>
#include <sstream>

#include "Emulator.h"

// What the Parvo 11 network models add: the 284-byte configuration record, the current
// IP configuration (121), the panel outputs (273) and the pushed port and button state
// (265) a test triggers with the control command io-state.
namespace emu {

namespace {

constexpr uint16_t OpCurrentIpConf = 121;
constexpr uint16_t OpIoInputEvent = 265;
constexpr uint16_t OpSetIoOutput = 273;
constexpr size_t RecordSize = 284;

void putAddress(uint8_t* p, in_addr_t address) { std::memcpy(p, &address, 4); }

}  // namespace

bool Emulator::isParvo11() const { return _config.family >= 8 && _config.family <= 10; }

void Emulator::fillParvo11Record() {
    // Only when the test gave no configuration bytes of its own.
    if (!isParvo11() || !_config.configData.empty() || _configMemory.size() < RecordSize) return;
    uint8_t* r = _configMemory.data();
    put32(r + 0, _config.serial);
    put32(r + 4, _config.productCode);
    std::memcpy(r + 12, _config.name.data(), std::min<size_t>(_config.name.size(), 10));
    std::memcpy(r + 22, _config.devicePassword.data(),
                std::min<size_t>(_config.devicePassword.size(), 10));
    r[32] = 31, r[33] = 3, r[34] = 27, r[35] = 10;
    put32(r + 104, 60);
    put16(r + 134, 2430);
    r[144] = 1;  // Ethernet enabled
    r[145] = 1;  // DHCP
    putAddress(r + 146, _config.address);
    putAddress(r + 150, _currentIp.mask);
    putAddress(r + 154, _currentIp.gateway);
    putAddress(r + 164, _currentIp.dns);
    put32(r + 168, uint32_t(_show.size()));
    r[172] = 1;
    r[173] = 1;
    r[175] = 1;
    put32(r + 274, 0xFFFFFFFFu);
    put16(r + 278, 514);
}

void Emulator::defaultCurrentIp() {
    const in_addr_t host = ntohl(_config.address);
    _currentIp.address = _config.address;
    _currentIp.mask = htonl(0xFFFFFF00u);
    _currentIp.gateway = htonl((host & 0xFFFFFF00u) | 1);
    _currentIp.dns = htonl((host & 0xFFFFFF00u) | 53);
}

bool Emulator::handleParvo11Frame(Connection& connection, const Bytes& frame) {
    const uint16_t op = get16(&frame[8]);
    const std::string conn = " conn=" + std::to_string(connection.id);
    if (op == OpCurrentIpConf) {
        Bytes reply = stampedReply(frame, 38);
        putAddress(&reply[22], _currentIp.address);
        putAddress(&reply[26], _currentIp.mask);
        putAddress(&reply[30], _currentIp.gateway);
        putAddress(&reply[34], _currentIp.dns);
        record("current-ip" + conn);
        sendTcp(connection, op, reply, 18);
        return true;
    }
    if (op == OpSetIoOutput) {
        // Count at 22, the values from 24; the length field counts them all.
        const uint16_t length = get16(&frame[20]);
        const uint16_t count = frame.size() >= 24 ? get16(&frame[22]) : 0;
        const bool sound = frame.size() >= 24 && length == frame.size() && count + 24u == length;
        record("outputs len=" + std::to_string(frame.size()) + " count=" + std::to_string(count) +
               " ok=" + (sound ? "1" : "0") +
               " hex=" + (sound ? toHex(frame.data() + 24, count) : std::string()) + conn);
        Bytes reply = stampedReply(frame, 26);
        put16(&reply[18], 1);
        put16(&reply[20], 26);
        put32(&reply[22], sound ? 0 : 23);
        sendTcp(connection, op, reply, 22);
        return true;
    }
    return false;
}

bool Emulator::parvo11Command(const std::string& verb, const std::string& rest,
                              std::string& answer) {
    if (verb == "io-state") {
        // io-state HEX: the port and button bytes as the device pushes them, unasked.
        Bytes state;
        if (!fromHex(rest, state) || state.size() > 64) {
            answer = "error io-state HEX (at most 64 bytes)";
            return true;
        }
        // Sized whole up front: gcc 12 misreads an append after the header as out of bounds.
        Bytes frame(22 + state.size(), 0);
        std::memcpy(frame.data(), FamilyIds[_config.family], 8);
        put16(&frame[8], OpIoInputEvent);
        put64(&frame[10], ~uint64_t(0));  // unasked: no stamp of a request
        put16(&frame[18], 1);
        put16(&frame[20], uint16_t(22 + state.size()));
        std::copy(state.begin(), state.end(), frame.begin() + 22);
        size_t sent = 0;
        std::vector<int> ids;
        for (const Connection& connection : _connections)
            if (connection.authenticated) ids.push_back(connection.id);
        for (int id : ids)
            if (Connection* connection = findConnection(id))
                sent += rawSendTcp(*connection, frame) ? 1 : 0;
        answer = "ok " + std::to_string(sent);
        return true;
    }
    if (verb == "current-ip") {
        // current-ip ADDRESS MASK GATEWAY DNS: what the next 121 answers.
        std::istringstream words(rest);
        std::string text[4];
        in_addr_t values[4] = {};
        bool ok = true;
        for (int i = 0; i < 4; ++i)
            ok = ok && (words >> text[i]) && parseAddress(text[i], values[i]);
        if (!ok) {
            answer = "error current-ip ADDRESS MASK GATEWAY DNS";
            return true;
        }
        _currentIp = {values[0], values[1], values[2], values[3]};
        answer = "ok";
        return true;
    }
    return false;
}

}  // namespace emu
