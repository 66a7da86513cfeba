#pragma once

#include <atomic>

#include "OrbDevices/OrbNet/Services/Qor_OrbNetAt.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetCloud.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetEsp82xx.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetInternet.h"
#include "support/OrbDevices/TestOrbNetModel.h"

// A network model for tests of the cloud requests and of the Wi-Fi module behind the
// device's AT forwarding, as a real model would declare them;
// the guard makes the bus build it for a family while it lives.
class TestOrbNetCloudModel : public TestOrbNetModel,
                             public Qor_OrbNetInternet,
                             public Qor_OrbNetCloud,
                             public Qor_OrbNetAt,
                             public Qor_OrbNetEsp82xx {
public:
    TestOrbNetCloudModel(NetDeviceType type, const Qor_HostAddress& address,
                         const Qor_HostAddress& mask, uint16_t port, Qor_OrbNetBus* bus);

    static Qor_OrbNetDevice* createDiscovered(NetDeviceType type, const Qor_HostAddress& address,
                                              const Qor_HostAddress& mask, Qor_OrbNetBus* bus,
                                              const DeviceInfo4& record);

    // The plain model's record keeps no internet passwords of a model's layout.
    const Qor_OrbInternetInterface::Fields* getInternetRecordFields() const override {
        return nullptr;
    }

    class Registration {
    public:
        explicit Registration(NetDeviceType type);
        ~Registration();

    private:
        NetDeviceType _type;
    };

    bool isFindMeQuerySupported() override { return findMe.load(); }
    bool isCloudAssociationSupported() override { return association.load(); }
    bool isVornApXCommandSupported() override { return accessPointListing.load(); }
    bool isInterfaceSupported(Qor_InterfaceType type) const override;
    Qor_Interface* getInterface(Qor_InterfaceType type) override;

    // The device answers its Ethernet and internet faces, the module its own status.
    using E = Qor_OrbEthernetInterface;
    Qor_HostAddress getLocalNetworkAddress() override {
        return Qor_OrbNetDevice::getLocalNetworkAddress();
    }
    Qor_HostAddress getNetworkMask() override { return Qor_OrbNetDevice::getNetworkMask(); }
    bool getMac(std::vector<uint8_t>& mac) override { return Qor_OrbNetDevice::getMac(mac); }
    bool getMac(uint32_t index, std::vector<uint8_t>& mac) override {
        return Qor_OrbNetDevice::getMac(index, mac);
    }
    bool checkNetworkConnection(uint64_t& replyTimeUs) override {
        return Qor_OrbNetDevice::checkNetworkConnection(replyTimeUs);
    }
    int32_t getNetworkAdapterId() override { return Qor_OrbNetDevice::getNetworkAdapterId(); }
    bool isDhcpReleaseSupported() override { return Qor_OrbNetDevice::isDhcpReleaseSupported(); }
    bool getNetworkStatus(NetworkStatus& status) override {
        return Qor_OrbNetEsp82xx::getNetworkStatus(status);
    }
    bool canModifyIpConf(uint32_t index) override { return E::canModifyIpConf(index); }
    bool canModifyMac(uint32_t index) override { return E::canModifyMac(index); }
    bool setMac(uint32_t index, const std::vector<uint8_t>& mac) override {
        return E::setMac(index, mac);
    }
    bool getIpConfUsedField(uint32_t index, bool& enableUsed, bool& dhcpUsed, bool& gatewayUsed,
                            uint32_t& dnsCount) override {
        return E::getIpConfUsedField(index, enableUsed, dhcpUsed, gatewayUsed, dnsCount);
    }
    bool getIpConf(uint32_t index, bool& enabled, bool& dhcp, Qor_HostAddress& ip,
                   Qor_HostAddress& mask, Qor_HostAddress& gateway, std::vector<uint8_t>& mac,
                   std::list<Qor_HostAddress>& dns) override {
        return E::getIpConf(index, enabled, dhcp, ip, mask, gateway, mac, dns);
    }
    bool setIpConf(uint32_t index, bool enabled, bool dhcp, const Qor_HostAddress& ip,
                   const Qor_HostAddress& mask, const Qor_HostAddress& gateway,
                   const std::vector<uint8_t>& mac,
                   const std::list<Qor_HostAddress>& dns) override {
        return E::setIpConf(index, enabled, dhcp, ip, mask, gateway, mac, dns);
    }
    bool isInternetControl() override { return Qor_OrbNetInternet::isInternetControl(); }
    Qor_HostAddress getInternetAddress() override {
        return Qor_OrbNetInternet::getInternetAddress();
    }
    uint16_t getInternetPort() override { return Qor_OrbNetInternet::getInternetPort(); }
    bool getUpnpInformations(UpnpInformations& informations) override {
        return Qor_OrbNetInternet::getUpnpInformations(informations);
    }

    std::atomic<bool> findMe{true};
    std::atomic<bool> association{true};
    std::atomic<bool> accessPointListing{true};
};
