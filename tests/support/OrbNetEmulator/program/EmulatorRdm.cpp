#include "EmulatorRdm.h"

#include <random>
#include <sstream>

namespace emu {

bool RdmLine::command(const std::string& verb, const std::string& rest, std::string& answer) {
    std::istringstream in(rest);
    if (verb == "rdm-add") {
        uint64_t uid = 0;
        if (!(in >> std::hex >> uid) || uid > 0xFFFFFFFFFFFEull) {
            answer = "error rdm-add UID (hexadecimal)";
            return true;
        }
        _responders.push_back(std::make_unique<RdmResponder>(uid));
        answer = "ok " + std::to_string(_responders.size());
        return true;
    }
    if (verb == "rdm-random") {
        unsigned count = 0, seed = 0;
        if (!(in >> count >> seed) || count > 4096) {
            answer = "error rdm-random COUNT SEED";
            return true;
        }
        std::mt19937_64 random(seed);
        for (unsigned i = 0; i < count; ++i)
            _responders.push_back(
                std::make_unique<RdmResponder>(0x4D5A00000000ull | (random() & 0xFFFFFFFEull)));
        answer = "ok " + std::to_string(_responders.size());
        return true;
    }
    return false;
}

Bytes RdmLine::answer(const Bytes& request) {
    if (_responders.empty() || request.size() < 278) return {};
    const size_t length = std::min<size_t>(request[276] | request[277] << 8, 256);
    const Bytes frame(request.begin() + 20, request.begin() + 20 + long(length));
    std::vector<Bytes> answers;
    for (auto& responder : _responders)
        if (auto reply = responder->handle(frame)) answers.push_back(*reply);
    Bytes data = RdmResponder::onLine(answers);
    if (data.size() > 256) data.resize(256);
    // Family, opcode 27, no stamp, the universe asked, kind, data, data length.
    Bytes packet(280, 0);
    std::copy(request.begin(), request.begin() + 8, packet.begin());
    packet[8] = 27;
    std::fill(packet.begin() + 10, packet.begin() + 18, 0xFF);
    packet[18] = request[18];
    packet[19] = request[19];
    packet[20] = data.empty() ? 2 : 0;
    std::copy(data.begin(), data.end(), packet.begin() + 22);
    packet[278] = uint8_t(data.size());
    packet[279] = uint8_t(data.size() >> 8);
    return packet;
}

}  // namespace emu
