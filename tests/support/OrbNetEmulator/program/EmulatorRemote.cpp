#include "EmulatorRemote.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "Config.h"

namespace emu {

namespace {

constexpr uint16_t OpZoneStatus = 37;
constexpr uint16_t OpSceneCommand = 109;
constexpr uint16_t OpCommand = 266;
constexpr uint16_t OpSceneStatus = 267;
constexpr size_t ZoneStatusSize = 22;

}  // namespace

size_t RemotePlayer::frameLength(const Bytes& in) {
    switch (get16(&in[8])) {
        case OpZoneStatus:
            return 20;
        case OpSceneCommand:
            return 24;
        default:
            return 0;
    }
}

Bytes RemotePlayer::pHeader(const Bytes& request, size_t size) const {
    Bytes reply(size, 0);
    std::memcpy(reply.data(), FamilyIds[_config.family], 8);
    std::copy(request.begin() + 8, request.begin() + std::min<size_t>(18, request.size()),
              reply.begin() + 8);
    return reply;
}

bool RemotePlayer::handle(const Bytes& frame, Answer& answer) {
    const uint8_t* p = frame.data();
    const uint16_t op = get16(p + 8);
    answer.requestOp = op;
    switch (op) {
        case OpZoneStatus: {
            if (frame.size() < 20) return false;
            const uint16_t index = get16(p + 18);
            answer.reply = pHeader(frame, 18 + ZoneStatusSize);
            if (index < _zones.size()) {
                std::copy(_zones[index].begin(), _zones[index].end(), answer.reply.begin() + 18);
            } else {
                std::fill(answer.reply.begin() + 18, answer.reply.end(), 0xFF);
            }
            answer.record = "zone-status index=" + std::to_string(index) +
                            " stamp=" + std::to_string(get64(p + 10));
            return true;
        }
        case OpSceneStatus: {
            if (frame.size() < 24) return false;
            const uint16_t index = get16(p + 22);
            const auto it = _scenes.find(index);
            const Bytes tail = it != _scenes.end() ? it->second : Bytes{0};
            answer.reply = pHeader(frame, 24 + tail.size());
            put16(&answer.reply[18], 1);
            put16(&answer.reply[20], uint16_t(answer.reply.size()));
            put16(&answer.reply[22], it != _scenes.end() ? index : 0xFFFF);
            std::copy(tail.begin(), tail.end(), answer.reply.begin() + 24);
            answer.record = "scene-status index=" + std::to_string(index) +
                            " stamp=" + std::to_string(get64(p + 10));
            return true;
        }
        case OpSceneCommand:
            if (frame.size() < 24) return false;
            answer.record = "scene-command scene=" + std::to_string(get16(p + 10)) +
                            " action=" + std::to_string(p[13]) +
                            " a=" + std::to_string(get16(p + 14)) +
                            " b=" + std::to_string(get16(p + 16)) +
                            " c=" + std::to_string(get32(p + 20)) + " hex=" + toHex(frame);
            return true;
        case OpCommand:
            if (frame.size() < 24) return false;
            answer.record =
                "remote-command cmd=" + std::to_string(p[22]) + " size=" + std::to_string(p[23]) +
                " len=" + std::to_string(frame.size()) + " stamp=" + std::to_string(get64(p + 10)) +
                " version=" + std::to_string(get16(p + 18)) +
                " data=" + toHex(p + 24, frame.size() - 24);
            return true;
        default:
            return false;
    }
}

bool RemotePlayer::command(const std::string& verb, const std::string& rest, std::string& answer) {
    std::istringstream words(rest);
    std::string first, second;
    words >> first;
    // The hex may hold blanks between bytes.
    std::getline(words, second);
    if (verb == "remote-zones") {
        Bytes bytes;
        if (!fromHex(first, bytes) || bytes.size() % ZoneStatusSize != 0) {
            answer = "error remote-zones HEX (22 bytes per zone)";
            return true;
        }
        _zones.clear();
        for (size_t at = 0; at < bytes.size(); at += ZoneStatusSize)
            _zones.emplace_back(bytes.begin() + long(at),
                                bytes.begin() + long(at + ZoneStatusSize));
        answer = "ok " + std::to_string(_zones.size());
        return true;
    }
    if (verb == "remote-scene") {
        Bytes bytes;
        unsigned long index = 0;
        try {
            index = std::stoul(first);
        } catch (...) {
            index = 0x10000;
        }
        if (index > 0xFFFE || !fromHex(second, bytes) || bytes.empty() || bytes.size() > 4000) {
            answer = "error remote-scene INDEX HEX (count byte and entries)";
            return true;
        }
        _scenes[uint16_t(index)] = bytes;
        answer = "ok";
        return true;
    }
    if (verb == "remote-clear") {
        _zones.clear();
        _scenes.clear();
        answer = "ok";
        return true;
    }
    return false;
}

}  // namespace emu
