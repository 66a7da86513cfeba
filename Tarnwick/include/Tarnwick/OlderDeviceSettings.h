#pragma once

#include <string>

namespace Tarnwick {

// Settings of the older network devices.
class OlderDeviceSettings {
public:
    // The interface whose address and broadcast address discovery uses;
    // empty: the first up, non-loopback IPv4 interface with a broadcast address.
    static std::string interfaceName();
    static void setInterfaceName(const std::string& name);

    // The Drune3 login key prefix (15 characters, the controllers' own). Read
    // from the secrets file's `drune3_login_key_prefix` line (hex) unless set;
    // empty when absent, and then no login is attempted. Never printed.
    static std::string loginKeyPrefix();
    static void setLoginKeyPrefix(const std::string& prefix);

    static void reset();
};

}  // namespace Tarnwick
