#pragma once

#include <cstdint>
#include <vector>

namespace Tarnwick {

// A Parvo7B status datagram: opcode 109 with the current scene (zone x 50 +
// scene), its state, dimmer, speed and colour in its first 24 bytes.
class RequestParvo7B {
public:
    static constexpr std::size_t statusSize = 24;
    static constexpr std::uint16_t maxLevel = 1000;

    // Whether the last datagram started with the device's identifier.
    bool valid = false;
    std::uint16_t opCode = 0;
    std::uint16_t mode = 0;
    std::uint16_t state = 0;
    std::vector<std::int8_t> name;
    std::int64_t currentScene = 0;
    std::int64_t currentZone = 0;
    std::uint8_t stateScene = 0;
    std::uint16_t dimmerValue = 0;
    std::uint16_t speedValue = 0;
    std::uint8_t redValue = 0, greenValue = 0, blueValue = 0, alphaValue = 0;

    // The scene fields are read only from a whole status; others keep their values.
    void dataToRequest(const std::vector<std::uint8_t>& data);
};

}  // namespace Tarnwick
