#include "Tarnwick/RequestDrune1.h"

#include "OlderDeviceBytes.h"

namespace Tarnwick {

using namespace OlderDeviceBytes;

void RequestDrune1::dataToRequest(const std::vector<std::uint8_t>& data) {
    opCode = mode = state = 0;
    const std::size_t n = data.size();
    // Per datagram, so a listener can tell a foreign one from the device's own.
    valid = n >= 10 && hasIdentifier(data.data(), n, "Drune_U1");
    if (n < 10) return;
    opCode = static_cast<std::uint16_t>(readLe(data.data(), 8, 2));
    if (n < 12) return;
    mode = static_cast<std::uint16_t>(readLe(data.data(), 10, 2));
    if (n < 14) return;
    state = static_cast<std::uint16_t>(readLe(data.data(), 12, 2));
}

}  // namespace Tarnwick
