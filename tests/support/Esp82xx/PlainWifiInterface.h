#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "Network/Qor_HostAddress.h"
#include "OrbDevices/Wifi/Qor_WifiInterface.h"

// A Wi-Fi interface with no module behind it: the Wi-Fi operations keep the interface's
// own answers and the network view answers "not supported" (19).
class PlainWifiInterface : public Qor_WifiInterface {
public:
    Qor_HostAddress getLocalNetworkAddress() override { return Qor_HostAddress::NoAddress(); }
    Qor_HostAddress getNetworkMask() override { return Qor_HostAddress::NoAddress(); }
    bool getMac(std::vector<uint8_t>&) override { return pNotSupported(); }
    bool getMac(uint32_t, std::vector<uint8_t>&) override { return pNotSupported(); }
    bool checkNetworkConnection(uint64_t&) override { return pNotSupported(); }
    bool isDhcpReleaseSupported() override { return false; }
    bool canModifyIpConf(uint32_t) override { return false; }
    bool getIpConfUsedField(uint32_t, bool&, bool&, bool&, uint32_t&) override {
        return pNotSupported();
    }
    bool setIpConf(uint32_t, bool, bool, const Qor_HostAddress&, const Qor_HostAddress&,
                   const Qor_HostAddress&, const std::vector<uint8_t>&,
                   const std::list<Qor_HostAddress>&) override {
        return pNotSupported();
    }
    bool getIpConf(uint32_t, bool&, bool&, Qor_HostAddress&, Qor_HostAddress&, Qor_HostAddress&,
                   std::vector<uint8_t>&, std::list<Qor_HostAddress>&) override {
        return pNotSupported();
    }
    int32_t getNetworkAdapterId() override { return 0; }
};
