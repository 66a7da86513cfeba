#include "Qorvane/Interfaces/Qor_EthernetInterface.h"

#include "Qorvane/Qor_InterfaceFactory.h"
#include "Qorvane/Qor_Text.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

namespace {
const Qor_InterfaceFactory::Registration registration{
    Qor_InterfaceType::Ethernet,
    [](uint64_t handle) { return std::make_shared<Qor_EthernetInterface>(handle); }};

std::shared_ptr<Qor_HostAddress> adopt(uint64_t handle) {
    return std::make_shared<Qor_HostAddress>(Qor_HostAddress::NewHandle{handle});
}

// A missing address passes as the invalid handle, which the library refuses (68).
std::vector<uint64_t> handlesOf(const Qor_EthernetInterface::HostAddresses& addresses) {
    std::vector<uint64_t> handles;
    handles.reserve(addresses.size());
    for (const auto& address : addresses)
        handles.push_back(address ? address->getHandle() : QOR_NO_HANDLE);
    return handles;
}
}  // namespace

std::string Qor_EthernetInterface::getInterfaceName() const {
    return Qor_Text::takeBuffer(Qor_EthernetInterface_getInterfaceName(handle));
}

std::shared_ptr<Qor_HostAddress> Qor_EthernetInterface::getNetworkMask() const {
    return adopt(Qor_EthernetInterface_getNetworkMask(handle));
}

bool Qor_EthernetInterface::getMac(std::array<uint8_t, 6>& mac) const {
    return Qor_EthernetInterface_getMac(handle, mac.data()) != 0;
}

bool Qor_EthernetInterface::canModifyMac(uint32_t adapterIndex) const {
    return Qor_EthernetInterface_canModifyMac(handle, adapterIndex) != 0;
}

bool Qor_EthernetInterface::setMac(uint32_t adapterIndex, const std::vector<uint8_t>& mac) {
    return Qor_EthernetInterface_setMac(handle, adapterIndex, mac.data(), mac.size()) != 0;
}

bool Qor_EthernetInterface::canModifyIpConf(uint32_t adapterIndex) const {
    return Qor_EthernetInterface_canModifyIpConf(handle, adapterIndex) != 0;
}

void Qor_EthernetInterface::getIpConfUsedField(uint32_t adapterIndex, bool& hasEthernetEnabled,
                                               bool& hasEnableDhcp, bool& hasGateway,
                                               uint32_t& dnsServersCount) const {
    uint8_t enabled = hasEthernetEnabled, dhcp = hasEnableDhcp, gateway = hasGateway;
    uint32_t count = dnsServersCount;
    if (!Qor_EthernetInterface_getIpConfUsedField(handle, adapterIndex, &enabled, &dhcp, &gateway,
                                                  &count))
        return;
    hasEthernetEnabled = enabled != 0;
    hasEnableDhcp = dhcp != 0;
    hasGateway = gateway != 0;
    dnsServersCount = count;
}

bool Qor_EthernetInterface::setIpConf(uint32_t adapterIndex, bool hasEthernetEnabled,
                                      bool hasDhcpEnable, const Qor_HostAddress& addressHandle,
                                      const Qor_HostAddress& maskHandle,
                                      const Qor_HostAddress& gatewayHandle,
                                      const std::vector<uint8_t>& mac,
                                      const HostAddresses& dnsServers) {
    const std::vector<uint64_t> dns = handlesOf(dnsServers);
    return Qor_EthernetInterface_setIpConf(handle, adapterIndex, hasEthernetEnabled ? 1 : 0,
                                           hasDhcpEnable ? 1 : 0, addressHandle.getHandle(),
                                           maskHandle.getHandle(), gatewayHandle.getHandle(),
                                           mac.data(), mac.size(), dns.data(), dns.size()) != 0;
}

bool Qor_EthernetInterface::getIpConf(uint32_t adapterIndex, bool& ethernetEnabled,
                                      bool& dhcpEnabled, Qor_HostAddress& address,
                                      Qor_HostAddress& mask, Qor_HostAddress& gateway,
                                      std::vector<uint8_t>& mac,
                                      const HostAddresses& dnsServers) const {
    const std::vector<uint64_t> dns = handlesOf(dnsServers);
    std::vector<uint8_t> macBuffer = mac;
    uint8_t enabled = ethernetEnabled, dhcp = dhcpEnabled;
    if (!Qor_EthernetInterface_getIpConf(handle, adapterIndex, &enabled, &dhcp, address.getHandle(),
                                         mask.getHandle(), gateway.getHandle(), macBuffer.data(),
                                         macBuffer.size(), dns.data(), dns.size()))
        return false;
    ethernetEnabled = enabled != 0;
    dhcpEnabled = dhcp != 0;
    mac = std::move(macBuffer);
    return true;
}

bool Qor_EthernetInterface::isGetCurrentIpConfSupported() const {
    return Qor_EthernetInterface_isGetCurrentIpConfSupported(handle) != 0;
}

bool Qor_EthernetInterface::checkNetworkConnection(uint64_t& replyTimeUs) {
    return Qor_EthernetInterface_checkNetworkConnection(handle, &replyTimeUs) != 0;
}

bool Qor_EthernetInterface::releaseDhcp(uint64_t) {
    return Qor_EthernetInterface_releaseDhcp(handle) != 0;
}

bool Qor_EthernetInterface::isDhcpReleaseSupported(uint64_t) const {
    return Qor_EthernetInterface_isDhcpReleaseSupported(handle) != 0;
}

std::shared_ptr<Qor_HostAddress> Qor_EthernetInterface::getLocalNetworkAddress() const {
    return adopt(Qor_EthernetInterface_getLocalNetworkAddress(handle));
}

uint32_t Qor_EthernetInterface::getNetworkAdapterCount() const {
    return Qor_EthernetInterface_getNetworkAdaptersCount(handle);
}

std::string Qor_EthernetInterface::getNetworkAdapterName(uint32_t at) const {
    char* buffer = Qor_EthernetInterface_getNetworkAdapterName(handle, at);
    if (!buffer) return std::string();
    std::string name(buffer);
    Qor_releaseCharBuffer(buffer);
    return Qor_Text::sanitizeUtf8(name) == name ? name : std::string();
}

bool Qor_EthernetInterface::isDnsSupported() const {
    return Qor_EthernetInterface_isDnsSupported(handle) != 0;
}

}  // namespace Qorvane
