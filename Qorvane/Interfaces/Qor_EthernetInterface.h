#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Qorvane/Interfaces/Qor_HostAddress.h"
#include "Qorvane/Qor_Interface.h"

namespace Qorvane {

// The Ethernet side of a device (interface type 1).
class Qor_EthernetInterface : public Qor_Interface {
public:
    using HostAddresses = std::vector<std::shared_ptr<Qor_HostAddress>>;

    explicit Qor_EthernetInterface(uint64_t handle) : Qor_Interface(handle) {}

    Qor_InterfaceType getInterfaceType() const override { return Qor_InterfaceType::Ethernet; }
    std::string getInterfaceName() const override;
    std::shared_ptr<Qor_HostAddress> getNetworkMask() const;
    // The library writes six bytes: the array holds exactly that many.
    bool getMac(std::array<uint8_t, 6>& mac) const;
    bool canModifyMac(uint32_t adapterIndex) const;
    // Exactly six bytes are taken (else error 67).
    bool setMac(uint32_t adapterIndex, const std::vector<uint8_t>& mac);
    bool canModifyIpConf(uint32_t adapterIndex) const;
    // The four variables are written only when the library answers.
    void getIpConfUsedField(uint32_t adapterIndex, bool& hasEthernetEnabled, bool& hasEnableDhcp,
                            bool& hasGateway, uint32_t& dnsServersCount) const;
    bool setIpConf(uint32_t adapterIndex, bool hasEthernetEnabled, bool hasDhcpEnable,
                   const Qor_HostAddress& addressHandle, const Qor_HostAddress& maskHandle,
                   const Qor_HostAddress& gatewayHandle, const std::vector<uint8_t>& mac,
                   const HostAddresses& dnsServers);
    // The library assigns into the given addresses (the first DNS servers, one per object);
    // mac must hold six bytes and is written only on success.
    bool getIpConf(uint32_t adapterIndex, bool& ethernetEnabled, bool& dhcpEnabled,
                   Qor_HostAddress& address, Qor_HostAddress& mask, Qor_HostAddress& gateway,
                   std::vector<uint8_t>& mac, const HostAddresses& dnsServers) const;
    bool isGetCurrentIpConfSupported() const;
    // The round trip in microseconds.
    bool checkNetworkConnection(uint64_t& replyTimeUs);
    // The number is not passed on.
    bool releaseDhcp(uint64_t ignored);
    bool isDhcpReleaseSupported(uint64_t ignored) const;
    // The device's own network address.
    std::shared_ptr<Qor_HostAddress> getLocalNetworkAddress() const;
    uint32_t getNetworkAdapterCount() const;
    // "" when the library's name is not UTF-8.
    std::string getNetworkAdapterName(uint32_t at) const;
    bool isDnsSupported() const;
};

}  // namespace Qorvane
