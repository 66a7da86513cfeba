// The adapter listing of the networks manager over getifaddrs.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>

#include "Network/Qor_NetworksManager.h"

namespace {
std::string ipv6Text(const sockaddr* address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address && address->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text,
                  sizeof text);
    return text;
}

// The IPv4 address of a 16-byte socket address whatever its family field says.
Qor_HostAddress ipv4Of(const sockaddr* address) {
    Qor_HostAddress result;
    if (!address) return result;
    sockaddr_in copy{};
    std::memcpy(&copy, address, sizeof copy);
    copy.sin_family = AF_INET;
    result.assignFrom(&copy, sizeof copy);
    return result;
}
}  // namespace

// Linux lists the hardware address as an AF_PACKET entry of the same interface name.
// An address label such as "eth0:1" names its interface before the colon, which
// Linux never allows inside an interface name.
bool readMacAddress3(std::vector<uint8_t>& macAddress, const char* interfaceName) {
    macAddress.clear();
    if (!interfaceName) return false;
    const std::string name(interfaceName, std::strcspn(interfaceName, ":"));
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET || !entry->ifa_name ||
            name != entry->ifa_name)
            continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        const size_t length = link->sll_halen <= sizeof link->sll_addr ? link->sll_halen : 0;
        macAddress.assign(link->sll_addr, link->sll_addr + length);
        found = true;
        break;
    }
    freeifaddrs(list);
    return found;
}

bool readMacAddress(int, std::vector<uint8_t>& macAddress, const ifaddrs* entry) {
    return readMacAddress3(macAddress, entry ? entry->ifa_name : nullptr);
}

std::vector<Qor_Network>* Qor_NetworksManager::getLocalNetworks() {
    const int check = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (check == -1) {
        QOR_LOAD_SYSTEM_ERROR(uint32_t(errno));
        return nullptr;
    }
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        QOR_LOAD_SYSTEM_ERROR(uint32_t(errno));
        ::close(check);
        return nullptr;
    }
    std::ostream& warning = Qor_StaticWarningStream("Qor_NetworksManager");
    auto* networks = new std::vector<Qor_Network>();
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (entry->ifa_flags & IFF_POINTOPOINT) continue;
        const std::string name = entry->ifa_name ? entry->ifa_name : "";
        if (!entry->ifa_addr) {
            warning << "[Qor_Network::getLocalNetworks] Uncaught interface type with null "
                       "ifa->ifa_addr"
                    << std::endl;
            continue;
        }
        const int family = entry->ifa_addr->sa_family;
        if (family == AF_INET) {
            const Qor_HostAddress address = ipv4Of(entry->ifa_addr);
            const Qor_HostAddress mask = ipv4Of(entry->ifa_netmask);
            warning << "[Qor_Network::getLocalNetworks] Find New IPV4 network adapter:" << name
                    << " IP Address: " << address.toString() << " NetMask:" << mask.toString()
                    << std::endl;
            if (entry->ifa_netmask && entry->ifa_netmask->sa_family != AF_INET)
                warning << "[Qor_Network::getLocalNetworks] net mask familly is "
                        << int(entry->ifa_netmask->sa_family) << ", so override by AF_INET (2)"
                        << std::endl;
            std::vector<uint8_t> mac;
            readMacAddress(check, mac, entry);
            networks->emplace_back(name, address, mask, mac);
        } else if (family == AF_INET6) {
            warning << "[Qor_Network::getLocalNetworks] Find IPV6 network adapter (but not add in "
                       "network list for now)"
                    << name << " IP Address: " << ipv6Text(entry->ifa_addr)
                    << " NetMask:" << ipv6Text(entry->ifa_netmask) << std::endl;
        } else {
            warning << "[Qor_Network::getLocalNetworks] Find unknown type network adapter " << name
                    << " SA_FAMILY:" << family << std::endl;
        }
    }
    freeifaddrs(list);
    ::close(check);
    return networks;
}
