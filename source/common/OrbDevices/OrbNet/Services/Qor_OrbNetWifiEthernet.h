#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "Network/Qor_HostAddress.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetEsp82xx.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetWifiAdapters.h"
#include "OrbDevices/Qor_OrbEthernetInterface.h"

class Qor_OrbNetDevice;

// The Ethernet and internet answers of a network model whose only adapter is its Wi-Fi
// module, given once for every such model: the IP configuration and MAC changes through the
// module's adapters (from the module's firmware on), the internet address and port the
// module's. Deriving from both answering bases, these overrides are the model's own; what
// the OrbNet device also answers stays with the model.
class Qor_OrbNetWifiEthernet : public virtual Qor_OrbEthernetInterface,
                               public virtual Qor_OrbNetEsp82xx {
public:
    // The device and the module are the model itself, never owned.
    Qor_OrbNetWifiEthernet(Qor_OrbNetDevice* device, uint32_t moduleFirmware)
        : _adapters(device, this, moduleFirmware) {}

    bool canModifyMac(uint32_t adapter) override { return _adapters.canModifyMac(adapter); }
    bool setMac(uint32_t adapter, const std::vector<uint8_t>& mac) override {
        return _adapters.setMac(adapter, mac);
    }
    bool canModifyIpConf(uint32_t adapter) override { return _adapters.canModifyIpConf(adapter); }
    bool getIpConfUsedField(uint32_t adapter, bool& enabled, bool& dhcp, bool& gateway,
                            uint32_t& dnsCount) override {
        return _adapters.getIpConfUsedField(adapter, enabled, dhcp, gateway, dnsCount);
    }
    bool setIpConf(uint32_t adapter, bool enabled, bool dhcp, const Qor_HostAddress& address,
                   const Qor_HostAddress& mask, const Qor_HostAddress& gateway,
                   const std::vector<uint8_t>& mac,
                   const std::list<Qor_HostAddress>& dns) override {
        return _adapters.setIpConf(adapter, enabled, dhcp, address, mask, gateway, mac, dns);
    }
    bool getIpConf(uint32_t adapter, bool& enabled, bool& dhcp, Qor_HostAddress& address,
                   Qor_HostAddress& mask, Qor_HostAddress& gateway, std::vector<uint8_t>& mac,
                   std::list<Qor_HostAddress>& dns) override {
        return _adapters.getIpConf(adapter, enabled, dhcp, address, mask, gateway, mac, dns);
    }
    bool getCurrentIpConf(uint32_t adapter, bool& enabled, bool& dhcp, Qor_HostAddress& address,
                          Qor_HostAddress& mask, Qor_HostAddress& gateway,
                          std::vector<uint8_t>& mac, std::list<Qor_HostAddress>& dns) override {
        return _adapters.getCurrentIpConf(adapter, enabled, dhcp, address, mask, gateway, mac, dns);
    }
    bool isVornApXCommandSupported() override { return _adapters.isVornApXCommandSupported(); }
    bool isInternetControl() override { return Qor_WifiEsp82xx::isInternetControl(); }
    Qor_HostAddress getInternetAddress() override { return Qor_WifiEsp82xx::getInternetAddress(); }
    uint16_t getInternetPort() override { return Qor_WifiEsp82xx::getInternetPort(); }
    // Both answering bases give a status: the model says which.
    bool getNetworkStatus(Qor_EthernetInterface::NetworkStatus& status) override = 0;

private:
    Qor_OrbNetWifiAdapters _adapters;
};
