#include "Interfaces/Qor_EthernetInterface.h"

#include <utility>

#include "Runtime/Qor_Object.h"

std::string Qor_EthernetInterface::getNetworkStatusName(NetworkStatus status) {
    switch (status) {
        case NetworkStatus_Booting:
            return "Device is booting";
        case NetworkStatus_FeedbackNotSupported:
            return "Status feedback not supported";
        case NetworkStatus_PeripheralInitFailed:
            return "Network peripheral cannot be initialized";
        case NetworkStatus_PeripheralInitialized:
            return "Network peripheral is initialized";
        case NetworkStatus_Disconnected:
            return "Network is disconnected";
        case NetworkStatus_Connected:
            return "Network is connected";
        case NetworkStatus_HasIpAddress:
            return "Device has an Ip address";
        case NetworkStatus_Ready:
            return "Device is ready to communicate";
    }
    return "Unknown (" + std::to_string(static_cast<int32_t>(status)) + ")";
}

std::string Qor_EthernetInterface::getInterfaceName() const { return "Ethernet"; }

bool Qor_EthernetInterface::releaseDhcp() { return pNotSupported(); }

void Qor_EthernetInterface::enabledSendAlive(bool) {}

bool Qor_EthernetInterface::isSendAliveEnabled() { return false; }

void Qor_EthernetInterface::setSendAlivePeriod(uint64_t) {}

uint64_t Qor_EthernetInterface::getSendAlivePeriod() { return 0; }

bool Qor_EthernetInterface::getNetworkStatus(NetworkStatus& status) {
    status = NetworkStatus_FeedbackNotSupported;
    return pNotSupported();
}

bool Qor_EthernetInterface::isDnsSupported() { return false; }

bool Qor_EthernetInterface::dnsDummyQuery() { return pNotSupported(); }

bool Qor_EthernetInterface::canModifyMac(uint32_t) { return false; }

bool Qor_EthernetInterface::setMac(uint32_t, const std::vector<uint8_t>&) {
    return pNotSupported();
}

bool Qor_EthernetInterface::getCurrentIpConf(uint32_t adapterIndex, bool& ethernetEnabled,
                                             bool& dhcpEnabled, Qor_HostAddress& address,
                                             Qor_HostAddress& mask, Qor_HostAddress& gateway,
                                             std::vector<uint8_t>& mac,
                                             std::list<Qor_HostAddress>& dnsServers) {
    if (adapterIndex >= getNetworkAdaptersCount()) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return false;
    }
    // A configuration without its MAC is not the current one: fail with getMac's
    // error and leave every output as it was.
    std::vector<uint8_t> currentMac;
    if (!getMac(currentMac)) return false;
    ethernetEnabled = true;
    dhcpEnabled = false;
    address = getLocalNetworkAddress();
    mask = getNetworkMask();
    gateway = Qor_HostAddress::NoAddress();
    mac = std::move(currentMac);
    dnsServers.clear();
    return true;
}

bool Qor_EthernetInterface::setDnsServers(uint32_t, const std::list<Qor_HostAddress>&) {
    return pNotSupported();
}

bool Qor_EthernetInterface::getDnsServers(uint32_t, std::list<Qor_HostAddress>&) {
    return pNotSupported();
}

uint32_t Qor_EthernetInterface::getNetworkAdaptersCount() { return 1; }

std::string Qor_EthernetInterface::getNetworkAdapterName(uint32_t) { return "Default adapter"; }

bool Qor_EthernetInterface::getNetworkStatusPartiallyOpened(NetworkStatus& status) {
    status = NetworkStatus_FeedbackNotSupported;
    return pNotSupported();
}
