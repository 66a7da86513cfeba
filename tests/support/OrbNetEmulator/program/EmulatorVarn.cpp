#include <arpa/inet.h>

#include <algorithm>
#include <cstring>

#include "Emulator.h"

// What the Varn network models add: their configuration records (321 bytes for the 1A,
// 259 for the 2A) and the screen status (opcode 35) a test pushes with screen-status.
// The current IP configuration, outputs and port state are the Parvo 11's.
namespace emu {

namespace {

constexpr int FamilyVarn1A = 7;
constexpr int FamilyVarn2A = 11;
constexpr uint16_t OpScreenStatus = 35;

// Offsets of the fields that differ between the two records.
struct VarnLayout {
    size_t size, timeZone, latitude, logsType, internetPort, ethernet, ntpEnabled, syslogServer,
        syslogPort, parameters;
};
constexpr VarnLayout Varn1A{321, 0x58, 0x60, 0x75, 0x76, 0x80, 0x9C, 0xA0, 0x98, 0x105};
constexpr VarnLayout Varn2A{259, 0x40, 0x48, 0x5D, 0x5E, 0x68, 0x84, 0xE9, 0xED, 0};

void putAddress(uint8_t* p, in_addr_t address) { std::memcpy(p, &address, 4); }
void putDouble(uint8_t* p, double value) { std::memcpy(p, &value, 8); }

}  // namespace

bool Emulator::isVarn() const {
    return _config.family == FamilyVarn1A || _config.family == FamilyVarn2A;
}

void Emulator::fillVarnRecord() {
    const VarnLayout& l = _config.family == FamilyVarn1A ? Varn1A : Varn2A;
    // Only when the test gave no configuration bytes of its own.
    if (!isVarn() || !_config.configData.empty() || _configMemory.size() < l.size) return;
    uint8_t* r = _configMemory.data();
    put32(r + 0, _config.serial);
    put32(r + 4, _config.productCode);
    std::memcpy(r + 12, _config.name.data(), std::min<size_t>(_config.name.size(), 10));
    std::memcpy(r + 22, _config.devicePassword.data(),
                std::min<size_t>(_config.devicePassword.size(), 10));
    r[32] = 31, r[33] = 3, r[34] = 27, r[35] = 10;
    const size_t universes = _config.family == FamilyVarn1A ? 6 : 3;
    for (size_t u = 0; u < universes; ++u) {
        put16(r + 36 + 8 * u, 100);
        put16(r + 38 + 8 * u, 18);
        put16(r + 40 + 8 * u, 2);
    }
    put32(r + l.timeZone, 60);
    putDouble(r + l.latitude, 43.6);
    putDouble(r + l.latitude + 8, 3.883);
    put16(r + l.internetPort, 2430);
    r[l.ethernet] = 1;
    r[l.ethernet + 1] = 1;  // DHCP
    putAddress(r + l.ethernet + 2, _config.address);
    putAddress(r + l.ethernet + 6, _currentIp.mask);
    putAddress(r + l.ethernet + 10, _currentIp.gateway);
    putAddress(r + l.ethernet + 20, _currentIp.dns);
    r[l.ntpEnabled] = 1;
    r[l.ntpEnabled + 1] = 1;  // internet
    r[l.ntpEnabled + 3] = 1;  // LAN
    put32(r + l.syslogServer, 0xFFFFFFFFu);
    put16(r + l.syslogPort, 514);
    if (l.parameters) {
        const uint32_t words[14] = {15625, 18, 42, 72, 18, 6, 60, 60, 72, 12, 1, 3, 51, 9};
        uint32_t sum = 0;
        for (int i = 0; i < 14; ++i) {
            put32(r + l.parameters + 4 * i, words[i]);
            sum += words[i];
        }
        put32(r + l.parameters + 56, 255u - sum);
    }
}

bool Emulator::varnCommand(const std::string& verb, const std::string& rest, std::string& answer) {
    if (verb != "screen-status") return false;
    // screen-status HEX: the 27 bytes after the opcode (version, authenticated, scene and
    // zone names), as the controller pushes them on its links.
    Bytes body;
    if (!fromHex(rest, body) || body.size() > 64) {
        answer = "error screen-status HEX (at most 64 bytes)";
        return true;
    }
    Bytes frame(10 + body.size(), 0);
    std::memcpy(frame.data(), FamilyIds[_config.family], 8);
    put16(&frame[8], OpScreenStatus);
    std::copy(body.begin(), body.end(), frame.begin() + 10);
    std::vector<int> ids;
    for (const Connection& connection : _connections)
        if (connection.authenticated) ids.push_back(connection.id);
    size_t sent = 0;
    for (int id : ids)
        if (Connection* connection = findConnection(id))
            sent += rawSendTcp(*connection, frame) ? 1 : 0;
    answer = "ok " + std::to_string(sent);
    return true;
}

}  // namespace emu
