#pragma once

#include <string>

namespace Tarnwick {

// The host's own IPv4 address and broadcast address on the interface the
// settings name (OlderDeviceSettings::interfaceName; empty: the first up,
// non-loopback IPv4 interface with a broadcast address). A named interface
// whose adapter is down counts as having no address.
class NetworkUtility {
public:
    // Dotted text, or "error" when there is no such interface.
    static std::string getLocalAddress();
    // Dotted text, or "255.255.255.255" when there is none.
    static std::string getNetworkIPBroadcast();
    // The settings name an interface with IPv4 addresses whose adapter is down.
    static bool isNamedInterfaceDown();
    // The broadcast address and the named adapter's state from one reading of the host's
    // interfaces, which a change between two readings cannot set against each other.
    struct Reading {
        std::string broadcast;
        bool namedDown = false;
    };
    static Reading read();
    static bool isValidIpAddress(const std::string& text);
};

}  // namespace Tarnwick
