#pragma once

#include <string>

namespace Tarnwick {

// The host's own IPv4 address and broadcast address on the interface the
// settings name (OlderDeviceSettings::interfaceName; empty: the first up,
// non-loopback IPv4 interface with a broadcast address).
class NetworkUtility {
public:
    // Dotted text, or "error" when there is no such interface.
    static std::string getLocalAddress();
    // Dotted text, or "255.255.255.255" when there is none.
    static std::string getNetworkIPBroadcast();
    static bool isValidIpAddress(const std::string& text);
};

}  // namespace Tarnwick
