#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "Network/Qor_HostAddress.h"

class Qor_OrbNetDevice;
class Qor_WifiEsp82xx;

// The Ethernet face of a network model whose only network access is its Wi-Fi module: from
// the firmware given on, the adapters' IP configuration and MAC are the module's; below, the
// module cannot be asked, changes are refused (19) and the current configuration of adapter
// 0 is a fixed view of the OrbNet link. The model answers its Ethernet operations through
// it; the device and the module are the model itself, never owned.
class Qor_OrbNetWifiAdapters {
public:
    Qor_OrbNetWifiAdapters(Qor_OrbNetDevice* device, Qor_WifiEsp82xx* module,
                           uint32_t moduleFirmware)
        : _device(device), _module(module), _moduleFirmware(moduleFirmware) {}

    bool canModifyMac(uint32_t adapter);
    bool setMac(uint32_t adapter, const std::vector<uint8_t>& mac);
    bool canModifyIpConf(uint32_t adapter);
    // Below the module's firmware: no field is used, for any adapter.
    bool getIpConfUsedField(uint32_t adapter, bool& enabled, bool& dhcp, bool& gateway,
                            uint32_t& dnsCount);
    bool setIpConf(uint32_t adapter, bool enabled, bool dhcp, const Qor_HostAddress& address,
                   const Qor_HostAddress& mask, const Qor_HostAddress& gateway,
                   const std::vector<uint8_t>& mac, const std::list<Qor_HostAddress>& dns);
    bool getIpConf(uint32_t adapter, bool& enabled, bool& dhcp, Qor_HostAddress& address,
                   Qor_HostAddress& mask, Qor_HostAddress& gateway, std::vector<uint8_t>& mac,
                   std::list<Qor_HostAddress>& dns);
    bool getCurrentIpConf(uint32_t adapter, bool& enabled, bool& dhcp, Qor_HostAddress& address,
                          Qor_HostAddress& mask, Qor_HostAddress& gateway,
                          std::vector<uint8_t>& mac, std::list<Qor_HostAddress>& dns);
    // The maker's access-point commands: a module firmware above 0xFF, never asked below
    // the module's firmware.
    bool isVornApXCommandSupported();

private:
    bool pModule() const;
    static bool pRefused();

    Qor_OrbNetDevice* _device;
    Qor_WifiEsp82xx* _module;
    uint32_t _moduleFirmware;
};
