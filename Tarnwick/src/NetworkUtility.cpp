#include "Tarnwick/NetworkUtility.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include "Tarnwick/OlderDeviceSettings.h"

namespace Tarnwick {
namespace {

struct Found {
    std::string address;
    std::string broadcast;
};

std::string dotted(const sockaddr* address) {
    char text[INET_ADDRSTRLEN] = {};
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
    if (!::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text)) return {};
    return text;
}

// The named interface's last IPv4 entry, or, unnamed, the first suitable one.
Found lookup() {
    Found found;
    const std::string wanted = OlderDeviceSettings::interfaceName();
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return found;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !entry->ifa_name) continue;
        // An address set without one reports itself as its broadcast address.
        const bool hasBroadcast = (entry->ifa_flags & IFF_BROADCAST) && entry->ifa_broadaddr &&
                                  dotted(entry->ifa_broadaddr) != dotted(entry->ifa_addr);
        if (wanted.empty()) {
            if (!(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK) || !hasBroadcast)
                continue;
            found = {dotted(entry->ifa_addr), dotted(entry->ifa_broadaddr)};
            break;
        }
        if (wanted != entry->ifa_name) continue;
        found.address = dotted(entry->ifa_addr);
        found.broadcast = hasBroadcast ? dotted(entry->ifa_broadaddr) : std::string();
    }
    ::freeifaddrs(list);
    return found;
}

}  // namespace

std::string NetworkUtility::getLocalAddress() {
    const std::string address = lookup().address;
    return address.empty() ? "error" : address;
}

std::string NetworkUtility::getNetworkIPBroadcast() {
    const std::string broadcast = lookup().broadcast;
    return broadcast.empty() ? "255.255.255.255" : broadcast;
}

bool NetworkUtility::isValidIpAddress(const std::string& text) {
    in_addr address{};
    return ::inet_pton(AF_INET, text.c_str(), &address) == 1;
}

}  // namespace Tarnwick
