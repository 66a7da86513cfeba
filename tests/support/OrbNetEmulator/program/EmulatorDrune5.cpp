#include <cstring>

#include "Emulator.h"

// What the Drune5A (family 5) adds: its 208-byte configuration record and the 14-byte remote
// event request (101), recorded.
namespace emu {

namespace {

constexpr uint16_t OpRemoteEvent = 101;
constexpr size_t RemoteEventSize = 14;
constexpr size_t RecordSize = 208;

void putDouble(uint8_t* p, double value) { std::memcpy(p, &value, 8); }

}  // namespace

bool Emulator::isDrune5A() const { return _config.family == 5; }

void Emulator::fillDrune5ARecord() {
    // Only when the test gave no configuration bytes of its own.
    if (!isDrune5A() || !_config.configData.empty() || _configMemory.size() < RecordSize) return;
    uint8_t* r = _configMemory.data();
    put32(r + 0, _config.serial);
    put32(r + 4, _config.productCode);
    std::memcpy(r + 12, _config.name.data(), std::min<size_t>(_config.name.size(), 10));
    std::memcpy(r + 22, _config.devicePassword.data(),
                std::min<size_t>(_config.devicePassword.size(), 10));
    r[32] = 31, r[33] = 3, r[34] = 27, r[35] = 10;
    for (int line = 0; line < 3; ++line) {
        put16(r + 36 + 8 * line, 100);
        put16(r + 38 + 8 * line, 18);
        put16(r + 40 + 8 * line, 2);
        put16(r + 42 + 8 * line, 1);
    }
    put32(r + 64, uint32_t(-300));
    putDouble(r + 72, 40.75);
    putDouble(r + 80, -73.95);
    r[90] = 2;          // colour and dimmer per scene
    put16(r + 94, 52);  // scene LED level
    r[96] = 3;          // RGB LED live and stand-alone
    r[98] = 1;          // Wi-Fi on
    r[100] = 1;         // NTP on
    r[133] = 1;         // internet on
    r[134] = 1;         // LAN on
    put16(r + 201, 2430);
    put16(r + 203, 2431);
    put16(r + 205, 2431);
    r[207] = 1;
}

size_t Emulator::drune5FrameLength(const Bytes& in) const {
    return isDrune5A() && get16(&in[8]) == OpRemoteEvent ? RemoteEventSize : 0;
}

bool Emulator::handleDrune5Frame(Connection& connection, const Bytes& frame) {
    if (!isDrune5A() || get16(&frame[8]) != OpRemoteEvent || frame.size() != RemoteEventSize)
        return false;
    record("remote-event id=" + std::to_string(frame[10]) + " type=" + std::to_string(frame[11]) +
           " value=" + std::to_string(get16(&frame[12])) +
           " conn=" + std::to_string(connection.id));
    return true;
}

}  // namespace emu
