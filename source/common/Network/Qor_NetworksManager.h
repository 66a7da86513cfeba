#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "Network/Qor_HostAddress.h"
#include "Network/Qor_Network.h"
#include "Network/Qor_Socket.h"
#include "Runtime/Qor_ApiObject.h"
#include "Runtime/Qor_ReadWriteLock.h"

class Qor_WString;
struct ifaddrs;

// The machine's own networks: every IPv4 adapter ever seen (entries are never
// removed, so pointers into the list stay valid) and the ones in use now.
class Qor_NetworksManager : public Qor_ApiObject {
public:
    using NetworkList = std::list<const Qor_Network*>;
    // The Internet probe: the app-facing module's unless replaced; none answers false.
    using WanProbe = bool (*)();

    Qor_NetworksManager();
    Qor_NetworksManager(const Qor_NetworksManager&) = delete;
    Qor_NetworksManager& operator=(const Qor_NetworksManager&) = delete;
    ~Qor_NetworksManager() override;

    // A new vector the caller frees, or null with the system error recorded.
    static std::vector<Qor_Network>* getLocalNetworks();

    NetworkList getUsedNetworks() const;
    NetworkList getUsedNetworks(bool refresh);
    void pUpdateUsedNetworkList();
    NetworkList pGetUsedNetworks() const;

    bool isLanAvailableInNetworkList() const;
    bool isLanAvailable();
    bool isWanAvailable();
    NetworkList getReachableNetworks(const Qor_HostAddress& address) const;
    bool haveReachableNetworks(const Qor_HostAddress& address) const;
    Qor_HostAddress getNetworkMaskForAddress(const Qor_HostAddress& address) const;
    bool isMineIpAddress(const Qor_HostAddress& address) const;
    bool checkFirewallRules(uint32_t port, Qor_Socket::Protocol protocol, Qor_WString& message);

    static void setWanProbe(WanProbe probe);

    // The maker's web services over HTTP: the cached answer, tested anew when forced or
    // never tested; the full test without cache; the address this machine is seen under
    // from the Internet (empty when unknown).
    bool isQorVerbanegroupComReachable(bool force);
    static bool checkFullConnection();
    Qor_HostAddress getInternetVisibleAddress();
    Qor_HostAddress getInternetVisibleAddress_plainText();
    Qor_HostAddress getInternetVisibleAddress_htmlPage();

    // The LAN probe: one byte broadcast to this UDP port.
    static constexpr uint16_t LanProbePort = 2430;
    static constexpr uint8_t LanProbeByte = 0xD2;

private:
    std::list<Qor_Network>* _knownNetworks = nullptr;
    Qor_ReadWriteLock _networkListLock;
    std::list<const Qor_Network*> _usedNetworks;
    // Guards the web-service flags below.
    Qor_ReadWriteLock _reachabilityLock;
    bool _webServiceReachable = false;
    bool _webServiceChecked = false;
};

// The hardware address of the named interface; false and empty when none is known.
bool readMacAddress3(std::vector<uint8_t>& macAddress, const char* interfaceName);
bool readMacAddress(int socketDescriptor, std::vector<uint8_t>& macAddress, const ifaddrs* entry);
