// Ethernet interfaces, host addresses, local networks and Wi-Fi interfaces.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <vector>

#include "Interfaces/Qor_EthernetInterface.h"
#include "Network/Qor_HostAddress.h"
#include "Network/Qor_Network.h"
#include "Network/Qor_NetworksManager.h"
#include "OrbDevices/Wifi/Qor_WifiInterface.h"
#include "Qor_HostAddressPlateform.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"

namespace {

constexpr uint64_t kMacSize = 6;
// Far above any adapter's servers; a longer array is refused, never walked.
constexpr uint64_t kMaxDnsServers = 256;

uint64_t newAddress(const Qor_HostAddress& address) {
    return Qor_CWrapper::madeHandleFor(std::make_unique<Qor_HostAddress>(address));
}

bool refuse(Qor_ErrorCode code, uint32_t line) {
    Qor_CWrapper::raise(code, std::string(), line);
    return false;
}

using AddressPin = Qor_HandleManager::Pin<Qor_HostAddress>;

// Pins every caller's address; false (68) when one names none.
bool resolveAddresses(std::initializer_list<uint64_t> handles, const uint64_t* dns,
                      uint64_t dnsCount, std::vector<AddressPin>& pins) {
    if (dnsCount && !dns) return refuse(Qor_Error_MVTR_InvalidArgument, __LINE__);
    if (dnsCount > kMaxDnsServers) return refuse(Qor_Error_OutOfBoundsParameter, __LINE__);
    std::vector<uint64_t> all(handles);
    all.insert(all.end(), dns, dns + dnsCount);
    pins.reserve(all.size());
    for (uint64_t handle : all) {
        pins.push_back(Qor_CWrapper::object<Qor_HostAddress>(handle));
        if (!pins.back()) return refuse(Qor_Error_MVTR_InvalidHandle, __LINE__);
    }
    return true;
}

uint8_t ipv4Byte(int32_t value) { return static_cast<uint8_t>(value & 0xFF); }

}  // namespace

extern "C" {

char* Qor_EthernetInterface_getInterfaceName(uint64_t handle) {
    QOR_CW_INTERFACE(ethernet, Qor_EthernetInterface, handle, nullptr)
    return Qor_CWrapper::newText(ethernet->getInterfaceName());
}

uint64_t Qor_EthernetInterface_getNetworkAddress(uint64_t handle) {
    QOR_CW_INTERFACE(ethernet, Qor_EthernetInterface, handle, 0)
    return newAddress(ethernet->getLocalNetworkAddress());
}

uint64_t Qor_EthernetInterface_getLocalNetworkAddress(uint64_t handle) {
    return Qor_EthernetInterface_getNetworkAddress(handle);
}

uint64_t Qor_EthernetInterface_getNetworkMask(uint64_t handle) {
    QOR_CW_INTERFACE(ethernet, Qor_EthernetInterface, handle, 0)
    return newAddress(ethernet->getNetworkMask());
}

uint8_t Qor_EthernetInterface_getMac(uint64_t handle, uint8_t* mac) {
    QOR_CW_INTERFACE(ethernet, Qor_EthernetInterface, handle, 0)
    QOR_CW_POINTER(mac, 0)
    std::vector<uint8_t> bytes;
    if (!ethernet->getMac(bytes)) return 0;
    if (!bytes.empty()) std::memcpy(mac, bytes.data(), std::min<size_t>(bytes.size(), kMacSize));
    return 1;
}

uint8_t Qor_EthernetInterface_canModifyMac(uint64_t handle, uint32_t adapter) {
    QOR_CW_INTERFACE(ethernet, Qor_EthernetInterface, handle, 0)
    return ethernet->canModifyMac(adapter) ? 1 : 0;
}

uint8_t Qor_EthernetInterface_setMac(uint64_t handle, uint32_t adapter, const uint8_t* mac,
                                     uint64_t length) {
    QOR_CW_INTERFACE(ethernet, Qor_EthernetInterface, handle, 0)
    if (!mac || length != kMacSize) return refuse(Qor_Error_MVTR_InvalidArgument, __LINE__);
    return ethernet->setMac(adapter, std::vector<uint8_t>(mac, mac + kMacSize)) ? 1 : 0;
}

uint8_t Qor_EthernetInterface_canModifyIpConf(uint64_t handle, uint32_t adapter) {
    QOR_CW_INTERFACE(ethernet, Qor_EthernetInterface, handle, 0)
    return ethernet->canModifyIpConf(adapter) ? 1 : 0;
}

uint8_t Qor_EthernetInterface_isGetCurrentIpConfSupported(uint64_t handle) {
    QOR_CW_INTERFACE(ethernet, Qor_EthernetInterface, handle, 0)
    return ethernet->isGetCurrentIpConfSupported() ? 1 : 0;
}

uint8_t Qor_EthernetInterface_getIpConfUsedField(uint64_t handle, uint32_t adapter,
                                                 uint8_t* enableUsed, uint8_t* dhcpUsed,
                                                 uint8_t* gatewayUsed, uint32_t* dnsCount) {
    QOR_CW_INTERFACE(ethernet, Qor_EthernetInterface, handle, 0)
    if (!enableUsed || !dhcpUsed || !gatewayUsed || !dnsCount)
        return refuse(Qor_Error_MVTR_InvalidArgument, __LINE__);
    bool enable = false, dhcp = false, gateway = false;
    uint32_t servers = 0;
    if (!ethernet->getIpConfUsedField(adapter, enable, dhcp, gateway, servers)) return 0;
    *enableUsed = enable ? 1 : 0;
    *dhcpUsed = dhcp ? 1 : 0;
    *gatewayUsed = gateway ? 1 : 0;
    *dnsCount = servers;
    return 1;
}

uint8_t Qor_EthernetInterface_getIpConf(uint64_t handle, uint32_t adapter, uint8_t* enabled,
                                        uint8_t* dhcp, uint64_t address, uint64_t mask,
                                        uint64_t gateway, uint8_t* mac, uint64_t macLength,
                                        const uint64_t* dns, uint64_t dnsCount) {
    QOR_CW_INTERFACE(ethernet, Qor_EthernetInterface, handle, 0)
    if (!enabled || !dhcp || !mac || macLength != kMacSize)
        return refuse(Qor_Error_MVTR_InvalidArgument, __LINE__);
    std::vector<AddressPin> pins;
    if (!resolveAddresses({address, mask, gateway}, dns, dnsCount, pins)) return 0;
    bool isEnabled = false, isDhcp = false;
    std::vector<uint8_t> macBytes;
    std::list<Qor_HostAddress> servers;
    if (!ethernet->getIpConf(adapter, isEnabled, isDhcp, *pins[0].get(), *pins[1].get(),
                             *pins[2].get(), macBytes, servers))
        return 0;
    *enabled = isEnabled ? 1 : 0;
    *dhcp = isDhcp ? 1 : 0;
    if (servers.size() > dnsCount)
        std::fputs(
            "[Qor_EthernetInterface_getIpConf] Not all DNS servers could be retrieved. Input "
            "array is too small\n",
            stderr);
    size_t i = 3;
    for (const Qor_HostAddress& server : servers) {
        if (i >= pins.size()) break;
        *pins[i++].get() = server;
    }
    if (!macBytes.empty())
        std::memcpy(mac, macBytes.data(), std::min<size_t>(macBytes.size(), kMacSize));
    return 1;
}

uint8_t Qor_EthernetInterface_setIpConf(uint64_t handle, uint32_t adapter, uint8_t enabled,
                                        uint8_t dhcp, uint64_t address, uint64_t mask,
                                        uint64_t gateway, const uint8_t* mac, uint64_t macLength,
                                        const uint64_t* dns, uint64_t dnsCount) {
    QOR_CW_INTERFACE(ethernet, Qor_EthernetInterface, handle, 0)
    if (!mac || macLength != kMacSize) return refuse(Qor_Error_MVTR_InvalidArgument, __LINE__);
    std::vector<AddressPin> pins;
    if (!resolveAddresses({address, mask, gateway}, dns, dnsCount, pins)) return 0;
    std::list<Qor_HostAddress> servers;
    for (size_t i = 3; i < pins.size(); ++i) servers.push_back(*pins[i].get());
    return ethernet->setIpConf(adapter, enabled != 0, dhcp != 0, *pins[0].get(), *pins[1].get(),
                               *pins[2].get(), std::vector<uint8_t>(mac, mac + kMacSize), servers)
               ? 1
               : 0;
}

uint8_t Qor_EthernetInterface_checkNetworkConnection(uint64_t handle, uint64_t* roundTripUs) {
    QOR_CW_INTERFACE(ethernet, Qor_EthernetInterface, handle, 0)
    uint64_t time = 0;
    if (!ethernet->checkNetworkConnection(time)) return 0;
    if (roundTripUs) *roundTripUs = time;
    return 1;
}

uint8_t Qor_EthernetInterface_releaseDhcp(uint64_t handle) {
    QOR_CW_INTERFACE(ethernet, Qor_EthernetInterface, handle, 0)
    return ethernet->releaseDhcp() ? 1 : 0;
}

uint8_t Qor_EthernetInterface_isDhcpReleaseSupported(uint64_t handle) {
    QOR_CW_INTERFACE(ethernet, Qor_EthernetInterface, handle, 0)
    return ethernet->isDhcpReleaseSupported() ? 1 : 0;
}

uint32_t Qor_EthernetInterface_getNetworkAdaptersCount(uint64_t handle) {
    QOR_CW_INTERFACE(ethernet, Qor_EthernetInterface, handle, 0)
    return ethernet->getNetworkAdaptersCount();
}

char* Qor_EthernetInterface_getNetworkAdapterName(uint64_t handle, uint32_t adapter) {
    QOR_CW_INTERFACE(ethernet, Qor_EthernetInterface, handle, nullptr)
    return Qor_CWrapper::newText(ethernet->getNetworkAdapterName(adapter));
}

uint8_t Qor_EthernetInterface_isDnsSupported(uint64_t handle) {
    QOR_CW_INTERFACE(ethernet, Qor_EthernetInterface, handle, 0)
    return ethernet->isDnsSupported() ? 1 : 0;
}

uint64_t Qor_HostAddress_NewHandle(void) { return newAddress(Qor_HostAddress()); }

uint64_t Qor_HostAddress_Init_IP(uint32_t ipv4) { return newAddress(Qor_HostAddress(ipv4)); }

uint64_t Qor_HostAddress_Init_DividedIP(int32_t a, int32_t b, int32_t c, int32_t d) {
    return newAddress(Qor_HostAddress(ipv4Byte(a), ipv4Byte(b), ipv4Byte(c), ipv4Byte(d)));
}

uint64_t Qor_HostAddress_Init_byCopy(uint64_t handle) {
    QOR_CW_OBJECT(address, Qor_HostAddress, handle, 0)
    return newAddress(*address.get());
}

void Qor_HostAddress_assignFrom1(uint64_t handle, uint32_t ipv4) {
    QOR_CW_OBJECT(address, Qor_HostAddress, handle)
    address->assignFrom(ipv4);
}

void Qor_HostAddress_assignFrom2(uint64_t handle, int32_t a, int32_t b, int32_t c, int32_t d) {
    QOR_CW_OBJECT(address, Qor_HostAddress, handle)
    address->assignFrom(ipv4Byte(a), ipv4Byte(b), ipv4Byte(c), ipv4Byte(d));
}

char* Qor_HostAddress_toString(uint64_t handle) {
    QOR_CW_OBJECT(address, Qor_HostAddress, handle, nullptr)
    return Qor_CWrapper::newText(address->toString());
}

uint8_t Qor_HostAddress_isIpv4(uint64_t handle) {
    QOR_CW_OBJECT(address, Qor_HostAddress, handle, 0)
    return address->isIpv4() ? 1 : 0;
}

uint8_t Qor_HostAddress_isIpv6(uint64_t handle) {
    QOR_CW_OBJECT(address, Qor_HostAddress, handle, 0)
    return address->isIpv6() ? 1 : 0;
}

uint8_t Qor_HostAddress_isValid(uint64_t handle) {
    QOR_CW_OBJECT(address, Qor_HostAddress, handle, 0)
    return address->isValid() ? 1 : 0;
}

// The address's own record, living as long as the address.
void* Qor_HostAddress_getData(uint64_t handle) {
    QOR_CW_OBJECT(address, Qor_HostAddress, handle, nullptr)
    Qor_HostAddressPlateform* data = address->getData();
    return data ? static_cast<void*>(&data->storage) : nullptr;
}

uint32_t Qor_HostAddress_toIPv4Address(uint64_t handle) {
    QOR_CW_OBJECT(address, Qor_HostAddress, handle, 0)
    return address->toIPv4Address();
}

uint8_t Qor_HostAddress_isLoopbackAddress(uint64_t handle) {
    QOR_CW_OBJECT(address, Qor_HostAddress, handle, 0)
    return address->isLoopbackAddress() ? 1 : 0;
}

uint64_t Qor_HostAddress_getHostByName(uint64_t handle, const char* name) {
    QOR_CW_OBJECT(address, Qor_HostAddress, handle, 0)
    QOR_CW_POINTER(name, 0)
    return newAddress(Qor_HostAddress::getHostByName(std::string(name)));
}

char* Qor_Network_getName(uint64_t handle) {
    QOR_CW_OBJECT(network, Qor_Network, handle, nullptr)
    return Qor_CWrapper::newText(network->getName());
}

uint64_t Qor_Network_getAddress(uint64_t handle) {
    QOR_CW_OBJECT(network, Qor_Network, handle, 0)
    return newAddress(network->getAddress());
}

uint64_t Qor_Network_getNetworkMask(uint64_t handle) {
    QOR_CW_OBJECT(network, Qor_Network, handle, 0)
    return newAddress(network->getNetworkMask());
}

uint64_t Qor_Network_getNetworkBroadcastAddress(uint64_t handle) {
    QOR_CW_OBJECT(network, Qor_Network, handle, 0)
    return newAddress(network->getNetworkBroadcastAddress());
}

uint8_t Qor_Network_isReachable(uint64_t handle, uint64_t addressHandle) {
    QOR_CW_OBJECT(network, Qor_Network, handle, 0)
    auto address = Qor_CWrapper::object<Qor_HostAddress>(addressHandle);
    if (!address) return refuse(Qor_Error_MVTR_InvalidArgument, __LINE__);
    return network->isReachable(*address.get()) ? 1 : 0;
}

uint8_t Qor_Network_isLoopBack(uint64_t handle) {
    QOR_CW_OBJECT(network, Qor_Network, handle, 0)
    return network->isLoopBack() ? 1 : 0;
}

// The machine's networks as the caller's own copies: the only source of network handles.
uint64_t* Qor_NetworksManager_getLocalNetworks(int32_t* count) {
    QOR_CW_POINTER(count, nullptr)
    *count = 0;
    const std::unique_ptr<std::vector<Qor_Network>> networks(
        Qor_NetworksManager::getLocalNetworks());
    if (!networks) return nullptr;
    auto* handles = static_cast<uint64_t*>(std::malloc((networks->size() + 1) * sizeof(uint64_t)));
    if (!handles) {
        refuse(Qor_Error_System_OutOfMemory, __LINE__);
        return nullptr;
    }
    int32_t n = 0;
    for (const Qor_Network& network : *networks)
        handles[n++] = Qor_CWrapper::madeHandleFor(std::make_unique<Qor_Network>(network));
    *count = n;
    return handles;
}

// What the scan listed, also when it failed (its error stays the last error). The
// array and each text are the caller's: DeleteCharPointer frees any of them.
char** Qor_WifiInterface_STA_getListAccessPointSsid(uint64_t handle, int32_t* count) {
    if (count) *count = 0;
    QOR_CW_INTERFACE(wifi, Qor_WifiInterface, handle, nullptr)
    QOR_CW_POINTER(count, nullptr)
    std::vector<Qor_WifiInterface::WifiAP> points;
    wifi->STA_getListAccessPoint(points);
    auto** texts = static_cast<char**>(std::malloc((points.size() + 1) * sizeof(char*)));
    if (!texts) {
        refuse(Qor_Error_System_OutOfMemory, __LINE__);
        return nullptr;
    }
    int32_t n = 0;
    for (const Qor_WifiInterface::WifiAP& point : points) {
        char* text = Qor_CWrapper::newText(point.ssid);
        if (!text) {
            while (n > 0) DeleteCharPointer(texts[--n]);
            std::free(texts);
            return nullptr;
        }
        texts[n++] = text;
    }
    *count = n;
    return texts;
}

// With ignoreReturn the command is handed over and 1 comes back at once: the outcome is
// known only from the module's events.
uint8_t Qor_WifiInterface_STA_JoinAP(uint64_t handle, const char* ssid, const char* password,
                                     uint8_t flash, uint8_t ignoreReturn) {
    QOR_CW_INTERFACE(wifi, Qor_WifiInterface, handle, 0)
    QOR_CW_POINTER(ssid, 0)
    QOR_CW_POINTER(password, 0)
    const bool joined = wifi->STA_joinAP(ssid, password, flash != 0, ignoreReturn != 0);
    return ignoreReturn ? 1 : joined ? 1 : 0;
}

// The SSID, an empty text when joined to nothing or when the query fails.
char* Qor_WifiInterface_STA_getCurrentAccessPoint(uint64_t handle, uint8_t inFlash) {
    QOR_CW_INTERFACE(wifi, Qor_WifiInterface, handle, nullptr)
    Qor_WifiInterface::WifiAP point;
    const bool read = wifi->STA_getCurrentAccessPoint(point, inFlash != 0);
    return Qor_CWrapper::newText(read && point.valid ? point.ssid : std::string());
}

uint8_t Qor_WifiInterface_setWifiMode(uint64_t handle, int32_t mode) {
    QOR_CW_INTERFACE(wifi, Qor_WifiInterface, handle, 0)
    return wifi->setWifiMode(static_cast<Qor_WifiInterface::WifiMode>(mode & 0xFF), true) ? 1 : 0;
}

// The stored mode, or on failure the low 8 bits the caller passed, written back.
uint8_t Qor_WifiInterface_getWifiMode(uint64_t handle, uint32_t* mode) {
    QOR_CW_INTERFACE(wifi, Qor_WifiInterface, handle, 0)
    QOR_CW_POINTER(mode, 0)
    auto value = static_cast<Qor_WifiInterface::WifiMode>(*mode & 0xFF);
    const bool read = wifi->getWifiMode(value, true);
    *mode = static_cast<uint32_t>(value);
    return read ? 1 : 0;
}

}  // extern "C"
