#include "Tarnwick/NetworkUtility.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstdint>

#include "Tarnwick/OlderDeviceSettings.h"

namespace Tarnwick {
namespace {

struct Found {
    std::string address;
    std::string broadcast;
    // The named interface has IPv4 entries, all on an adapter that is down.
    bool namedDown = false;
};

std::string dotted(const sockaddr* address) {
    char text[INET_ADDRSTRLEN] = {};
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
    if (!::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text)) return {};
    return text;
}

uint32_t hostOrder(const sockaddr* address) {
    return ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
}

// An address set without a broadcast address reports itself as one; its subnet's broadcast
// (every host bit set) is routed all the same, except on /31 and /32 networks, which have none.
std::string broadcastOf(const ifaddrs& entry) {
    if (!(entry.ifa_flags & IFF_BROADCAST)) return {};
    const std::string own = dotted(entry.ifa_addr);
    if (entry.ifa_broadaddr && dotted(entry.ifa_broadaddr) != own)
        return dotted(entry.ifa_broadaddr);
    if (!entry.ifa_netmask) return {};
    const uint32_t hosts = ~hostOrder(entry.ifa_netmask);
    if (hosts < 3) return {};
    sockaddr_in broadcast{};
    broadcast.sin_family = AF_INET;
    broadcast.sin_addr.s_addr = htonl(hostOrder(entry.ifa_addr) | hosts);
    return dotted(reinterpret_cast<const sockaddr*>(&broadcast));
}

// The named interface's last IPv4 entry, or, unnamed, the first suitable one. A named adapter
// that is down keeps its address but carries no poll: it has none, as an absent one.
Found lookup() {
    Found found;
    const std::string wanted = OlderDeviceSettings::interfaceName();
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return found;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !entry->ifa_name) continue;
        const std::string broadcast = broadcastOf(*entry);
        if (wanted.empty()) {
            if (!(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK) ||
                broadcast.empty())
                continue;
            found = {dotted(entry->ifa_addr), broadcast};
            break;
        }
        if (wanted != entry->ifa_name) continue;
        if (!(entry->ifa_flags & IFF_UP)) {
            found.namedDown = found.address.empty();
            continue;
        }
        found.address = dotted(entry->ifa_addr);
        found.broadcast = broadcast;
        found.namedDown = false;
    }
    ::freeifaddrs(list);
    return found;
}

}  // namespace

std::string NetworkUtility::getLocalAddress() {
    const std::string address = lookup().address;
    return address.empty() ? "error" : address;
}

std::string NetworkUtility::getNetworkIPBroadcast() { return read().broadcast; }

bool NetworkUtility::isNamedInterfaceDown() { return read().namedDown; }

NetworkUtility::Reading NetworkUtility::read() {
    const Found found = lookup();
    return {found.broadcast.empty() ? "255.255.255.255" : found.broadcast, found.namedDown};
}

bool NetworkUtility::isValidIpAddress(const std::string& text) {
    in_addr address{};
    return ::inet_pton(AF_INET, text.c_str(), &address) == 1;
}

}  // namespace Tarnwick
