#include "OrbDevices/OrbNet/Services/Qor_OrbNetWifiAdapters.h"

#include <string>

#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/Wifi/Qor_WifiEsp82xx.h"

// The module's own answers are called by name: the model's overrides lead here.

bool Qor_OrbNetWifiAdapters::pModule() const {
    return _device->getDeviceFirmwareVersion() >= _moduleFirmware;
}

bool Qor_OrbNetWifiAdapters::pRefused() {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

bool Qor_OrbNetWifiAdapters::canModifyMac(uint32_t adapter) {
    return pModule() && _module->Qor_WifiEsp82xx::canModifyMac(adapter);
}

bool Qor_OrbNetWifiAdapters::setMac(uint32_t adapter, const std::vector<uint8_t>& mac) {
    if (!pModule()) return pRefused();
    return _module->Qor_WifiEsp82xx::setMac(adapter, mac);
}

bool Qor_OrbNetWifiAdapters::canModifyIpConf(uint32_t adapter) {
    return pModule() && _module->Qor_WifiEsp82xx::canModifyIpConf(adapter);
}

bool Qor_OrbNetWifiAdapters::getIpConfUsedField(uint32_t adapter, bool& enabled, bool& dhcp,
                                                bool& gateway, uint32_t& dnsCount) {
    if (pModule())
        return _module->Qor_WifiEsp82xx::getIpConfUsedField(adapter, enabled, dhcp, gateway,
                                                            dnsCount);
    enabled = dhcp = gateway = false;
    dnsCount = 0;
    return true;
}

bool Qor_OrbNetWifiAdapters::setIpConf(uint32_t adapter, bool enabled, bool dhcp,
                                       const Qor_HostAddress& address, const Qor_HostAddress& mask,
                                       const Qor_HostAddress& gateway,
                                       const std::vector<uint8_t>& mac,
                                       const std::list<Qor_HostAddress>& dns) {
    if (!pModule()) return pRefused();
    return _module->Qor_WifiEsp82xx::setIpConf(adapter, enabled, dhcp, address, mask, gateway, mac,
                                               dns);
}

bool Qor_OrbNetWifiAdapters::getIpConf(uint32_t adapter, bool& enabled, bool& dhcp,
                                       Qor_HostAddress& address, Qor_HostAddress& mask,
                                       Qor_HostAddress& gateway, std::vector<uint8_t>& mac,
                                       std::list<Qor_HostAddress>& dns) {
    if (!pModule()) return pRefused();
    return _module->Qor_WifiEsp82xx::getIpConf(adapter, enabled, dhcp, address, mask, gateway, mac,
                                               dns);
}

bool Qor_OrbNetWifiAdapters::getCurrentIpConf(uint32_t adapter, bool& enabled, bool& dhcp,
                                              Qor_HostAddress& address, Qor_HostAddress& mask,
                                              Qor_HostAddress& gateway, std::vector<uint8_t>& mac,
                                              std::list<Qor_HostAddress>& dns) {
    if (pModule())
        return _module->Qor_WifiEsp82xx::getCurrentIpConf(adapter, enabled, dhcp, address, mask,
                                                          gateway, mac, dns);
    if (adapter != 0) return pRefused();
    enabled = true;
    dhcp = false;
    address = _device->Qor_OrbNetDevice::getLocalNetworkAddress();
    mask = _device->Qor_OrbNetDevice::getNetworkMask();
    gateway = Qor_HostAddress();
    mac.clear();
    dns.clear();
    return true;
}

bool Qor_OrbNetWifiAdapters::isVornApXCommandSupported() {
    if (!pModule()) return false;
    Qor_WifiEsp82xx::FirmwareInfo info;
    return _module->getEspFirmwareInfos(info) && info.valid &&
           info.userCodeVersion.getVersion() > 0xFF;
}
