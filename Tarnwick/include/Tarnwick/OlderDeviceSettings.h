#pragma once

#include <functional>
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

    // The client application's localised text of a key (its pickers' first
    // entries); none set, or an empty answer: the key itself.
    using LocalizedText = std::function<std::string(const std::string& key)>;
    static std::string localizedText(const std::string& key);
    static void setLocalizedText(LocalizedText lookup);

    static void reset();
};

}  // namespace Tarnwick
