#include "Tarnwick/RequestParvo7B.h"

#include <algorithm>

#include "OlderDeviceBytes.h"

namespace Tarnwick {

using namespace OlderDeviceBytes;

void RequestParvo7B::dataToRequest(const std::vector<std::uint8_t>& data) {
    opCode = mode = state = dimmerValue = speedValue = 0;
    const std::uint8_t* d = data.data();
    const std::size_t n = data.size();
    // A listener must be able to tell a foreign datagram from the device's own.
    valid = hasIdentifier(d, n, "Parvo_7B");
    if (n < 10) return;
    opCode = static_cast<std::uint16_t>(readLe(d, 8, 2));
    if (opCode != 109 || n < statusSize) return;
    const auto index = static_cast<std::int64_t>(readLe(d, 10, 2));
    currentScene = index % 50;
    currentZone = index / 50;
    stateScene = d[13];
    dimmerValue = std::min<std::uint16_t>(static_cast<std::uint16_t>(readLe(d, 14, 2)), maxLevel);
    speedValue = std::min<std::uint16_t>(static_cast<std::uint16_t>(readLe(d, 16, 2)), maxLevel);
    blueValue = d[20];
    greenValue = d[21];
    redValue = d[22];
    alphaValue = d[23];
}

}  // namespace Tarnwick
