#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Wire.h"

namespace emu {

struct Config;

// The stand-alone player behind remote control: zone statuses (37), scene statuses of
// the newer players (267), and the scene commands (109) and commands (266) it records.
// Both come over the command channel or as datagrams; files (31/32) are the storage's.
class RemotePlayer {
public:
    struct Answer {
        uint16_t requestOp = 0;
        Bytes reply;  // empty: nothing to send
        std::string record;
    };

    explicit RemotePlayer(const Config& config) : _config(config) {}

    // Length of a remote frame at the start of in: 0 when it is none, SIZE_MAX when more
    // bytes are needed.
    static size_t frameLength(const Bytes& in);
    // False when the frame is not a remote-control request.
    bool handle(const Bytes& frame, Answer& answer);
    // remote-zones HEX (22-byte statuses), remote-scene INDEX HEX (count and entries),
    // remote-clear.
    bool command(const std::string& verb, const std::string& rest, std::string& answer);

private:
    Bytes pHeader(const Bytes& request, size_t size) const;

    const Config& _config;
    std::vector<Bytes> _zones;
    std::map<uint16_t, Bytes> _scenes;
};

}  // namespace emu
