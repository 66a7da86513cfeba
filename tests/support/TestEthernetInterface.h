#pragma once

#include <list>
#include <vector>

#include "Interfaces/Qor_EthernetInterface.h"

// The Ethernet face of a test device: the IP configuration is neither read nor
// written; the test gives the MAC and the link check.
class TestEthernetInterface : public Qor_EthernetInterface {
public:
    Qor_HostAddress getLocalNetworkAddress() override { return Qor_HostAddress(10, 1, 2, 3); }
    Qor_HostAddress getNetworkMask() override { return Qor_HostAddress(255, 255, 0, 0); }
    bool isDhcpReleaseSupported() override { return false; }
    bool canModifyIpConf(uint32_t) override { return false; }
    bool getIpConfUsedField(uint32_t, bool&, bool&, bool&, uint32_t&) override { return false; }
    bool setIpConf(uint32_t, bool, bool, const Qor_HostAddress&, const Qor_HostAddress&,
                   const Qor_HostAddress&, const std::vector<uint8_t>&,
                   const std::list<Qor_HostAddress>&) override {
        return false;
    }
    bool getIpConf(uint32_t, bool&, bool&, Qor_HostAddress&, Qor_HostAddress&, Qor_HostAddress&,
                   std::vector<uint8_t>&, std::list<Qor_HostAddress>&) override {
        return false;
    }
    int32_t getNetworkAdapterId() override { return 0; }
    using Qor_EthernetInterface::getMac;
    bool getMac(uint32_t, std::vector<uint8_t>& mac) override { return getMac(mac); }
};
