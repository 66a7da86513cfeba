#include "Network/Qor_NetworksManager.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <ostream>

#include "Network/Qor_UdpSocket.h"
#include "Runtime/Qor_RWLLocker.h"
#include "Runtime/Qor_WString.h"

// The app-facing module's probe, bound by its exported name.
extern "C" uint8_t Qor_NetworksManager_isWanAvailable(void);

namespace {
bool moduleWanProbe() { return Qor_NetworksManager_isWanAvailable() != 0; }
std::atomic<Qor_NetworksManager::WanProbe> wanProbe{&moduleWanProbe};
}  // namespace

Qor_NetworksManager::Qor_NetworksManager()
    : Qor_Object("Qor_NetworksManager"), _knownNetworks(new std::list<Qor_Network>()) {
    Qor_Socket::initialize();
    Qor_RWLLocker locker(_networkListLock, Qor_ReadWriteLock::Write);
    pUpdateUsedNetworkList();
}

Qor_NetworksManager::~Qor_NetworksManager() {
    _usedNetworks.clear();
    delete _knownNetworks;
    _knownNetworks = nullptr;
    Qor_Socket::finalize();
}

Qor_NetworksManager::NetworkList Qor_NetworksManager::getUsedNetworks() const {
    Qor_RWLLocker locker(&_networkListLock);
    return pGetUsedNetworks();
}

Qor_NetworksManager::NetworkList Qor_NetworksManager::getUsedNetworks(bool refresh) {
    if (!refresh) return static_cast<const Qor_NetworksManager*>(this)->getUsedNetworks();
    Qor_RWLLocker locker(_networkListLock, Qor_ReadWriteLock::Write);
    pUpdateUsedNetworkList();
    return pGetUsedNetworks();
}

Qor_NetworksManager::NetworkList Qor_NetworksManager::pGetUsedNetworks() const {
    return _usedNetworks;
}

void Qor_NetworksManager::pUpdateUsedNetworkList() {
    const std::unique_ptr<std::vector<Qor_Network>> current(getLocalNetworks());
    // An adapter list that cannot be read says nothing about the adapters: keep the last view.
    if (!current) return;
    const size_t known = _knownNetworks->size();
    std::vector<bool> seen(known, false);
    for (const Qor_Network& adapter : *current) {
        size_t index = 0;
        auto entry = _knownNetworks->begin();
        for (; entry != _knownNetworks->end(); ++entry, ++index)
            if (*entry == adapter) break;
        if (entry == _knownNetworks->end()) {
            _knownNetworks->push_back(adapter);
            _usedNetworks.push_back(&_knownNetworks->back());
            continue;
        }
        if (index < known) seen[index] = true;
        if (std::find(_usedNetworks.begin(), _usedNetworks.end(), &*entry) == _usedNetworks.end())
            _usedNetworks.push_back(&*entry);
    }
    size_t index = 0;
    for (auto entry = _knownNetworks->begin(); index < known; ++entry, ++index)
        if (!seen[index]) _usedNetworks.remove(&*entry);
}

bool Qor_NetworksManager::isLanAvailableInNetworkList() const {
    Qor_RWLLocker locker(&_networkListLock);
    return std::any_of(_knownNetworks->begin(), _knownNetworks->end(),
                       [](const Qor_Network& network) { return !network.isLoopBack(); });
}

bool Qor_NetworksManager::isLanAvailable() {
    if (!isLanAvailableInNetworkList()) return false;
    std::unique_ptr<Qor_UdpSocket> socket(new (std::nothrow) Qor_UdpSocket(Qor_HostAddress::Ipv4));
    if (!socket) {
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
        return false;
    }
    if (!socket->openClient()) return false;
    if (!socket->enableBroadcast()) {
        socket->close();
        return false;
    }
    const uint8_t probe = LanProbeByte;
    for (const Qor_Network* network : getUsedNetworks()) {
        if (socket->sendBroadcast(&probe, 1, LanProbePort, NetworkList{network})) {
            socket->close();
            return true;
        }
    }
    socket->close();
    return false;
}

void Qor_NetworksManager::setWanProbe(WanProbe probe) { wanProbe.store(probe); }

bool Qor_NetworksManager::isWanAvailable() {
    const WanProbe probe = wanProbe.load();
    if (!probe) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "");
        return false;
    }
    return probe();
}

Qor_NetworksManager::NetworkList Qor_NetworksManager::getReachableNetworks(
    const Qor_HostAddress& address) const {
    NetworkList reachable;
    for (const Qor_Network* network : getUsedNetworks())
        if (network->isReachable(address)) reachable.push_back(network);
    return reachable;
}

bool Qor_NetworksManager::haveReachableNetworks(const Qor_HostAddress& address) const {
    return !getReachableNetworks(address).empty();
}

Qor_HostAddress Qor_NetworksManager::getNetworkMaskForAddress(
    const Qor_HostAddress& address) const {
    const NetworkList reachable = getReachableNetworks(address);
    if (!reachable.empty()) {
        if (reachable.size() > 1)
            Qor_StaticWarningStream("Qor_OrbNetBus")
                << "[Qor_NetworksManager::getNetworkMaskForAddress] Many networks can reach "
                << address.toString() << std::endl;
        return reachable.front()->getNetworkMask();
    }
    if (address.isIpv4()) {
        // Devices on the 2.x and 10.x ranges get a mask even when no adapter reaches
        // them; both are class A networks, so their mask is 255.0.0.0 (a mask, not the
        // network's broadcast address, which the bus would store as the device's mask).
        const uint32_t first = address.toIPv4Address() >> 24;
        if (first == 2 || first == 10) return Qor_HostAddress(255, 0, 0, 0);
    }
    Qor_StaticErrorStream("Qor_OrbNetBus")
        << "[Qor_NetworksManager::getNetworkMaskForAddress] Device with host address "
        << address.toString() << " is not reacheable with current network adapter" << std::endl;
    return Qor_HostAddress();
}

bool Qor_NetworksManager::isMineIpAddress(const Qor_HostAddress& address) const {
    const NetworkList used = getUsedNetworks();
    return std::any_of(used.begin(), used.end(), [&address](const Qor_Network* network) {
        return network->getAddress() == address;
    });
}

bool Qor_NetworksManager::checkFirewallRules(uint32_t, Qor_Socket::Protocol, Qor_WString&) {
    return true;
}
