#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "Network/Qor_HostAddress.h"
#include "ObjectModel/Qor_Interface.h"

// Ethernet settings of a device. Optional operations default to "not supported"
// (error 19, empty message, false); device models override what their hardware does.
// Adapter indexes count from 0.
class Qor_EthernetInterface : public Qor_Interface {
public:
    enum NetworkStatus : int32_t {
        NetworkStatus_Booting = 0,
        NetworkStatus_FeedbackNotSupported = 1,
        NetworkStatus_PeripheralInitFailed = 500,
        NetworkStatus_PeripheralInitialized = 1000,
        NetworkStatus_Disconnected = 2000,
        NetworkStatus_Connected = 3000,
        NetworkStatus_HasIpAddress = 4000,
        NetworkStatus_Ready = 10000
    };
    static std::string getNetworkStatusName(NetworkStatus status);

    Qor_EthernetInterface() : Qor_Interface(Qor_InterfaceType_Ethernet) {}
    std::string getInterfaceName() const override;

    virtual Qor_HostAddress getLocalNetworkAddress() = 0;
    virtual Qor_HostAddress getNetworkMask() = 0;
    virtual bool getMac(std::vector<uint8_t>& mac) = 0;
    // The round trip in microseconds, as the exported call gives it.
    virtual bool checkNetworkConnection(uint64_t& replyTimeUs) = 0;
    virtual bool releaseDhcp();
    virtual bool isDhcpReleaseSupported() = 0;
    virtual void enabledSendAlive(bool enable);
    virtual bool isSendAliveEnabled();
    virtual void setSendAlivePeriod(uint64_t periodMs);
    virtual uint64_t getSendAlivePeriod();
    // Writes "feedback not supported" before failing, for callers that ignore the result.
    virtual bool getNetworkStatus(NetworkStatus& status);
    virtual bool isDnsSupported();
    virtual bool dnsDummyQuery();
    virtual bool canModifyMac(uint32_t adapterIndex);
    virtual bool setMac(uint32_t adapterIndex, const std::vector<uint8_t>& mac);
    virtual bool canModifyIpConf(uint32_t adapterIndex) = 0;
    virtual bool getIpConfUsedField(uint32_t adapterIndex, bool& hasEthernetEnabled,
                                    bool& hasDhcpEnable, bool& hasGateway,
                                    uint32_t& dnsServerCount) = 0;
    virtual bool setIpConf(uint32_t adapterIndex, bool ethernetEnabled, bool dhcpEnabled,
                           const Qor_HostAddress& address, const Qor_HostAddress& mask,
                           const Qor_HostAddress& gateway, const std::vector<uint8_t>& mac,
                           const std::list<Qor_HostAddress>& dnsServers) = 0;
    virtual bool getIpConf(uint32_t adapterIndex, bool& ethernetEnabled, bool& dhcpEnabled,
                           Qor_HostAddress& address, Qor_HostAddress& mask,
                           Qor_HostAddress& gateway, std::vector<uint8_t>& mac,
                           std::list<Qor_HostAddress>& dnsServers) = 0;
    // The base derives it from the address, mask and MAC the device reports.
    virtual bool getCurrentIpConf(uint32_t adapterIndex, bool& ethernetEnabled, bool& dhcpEnabled,
                                  Qor_HostAddress& address, Qor_HostAddress& mask,
                                  Qor_HostAddress& gateway, std::vector<uint8_t>& mac,
                                  std::list<Qor_HostAddress>& dnsServers);
    virtual bool setDnsServers(uint32_t adapterIndex, const std::list<Qor_HostAddress>& servers);
    virtual bool getDnsServers(uint32_t adapterIndex, std::list<Qor_HostAddress>& servers);
    virtual uint32_t getNetworkAdaptersCount();
    virtual std::string getNetworkAdapterName(uint32_t adapterIndex);
    virtual int32_t getNetworkAdapterId() = 0;
    virtual bool getNetworkStatusPartiallyOpened(NetworkStatus& status);
    virtual bool getMac(uint32_t adapterIndex, std::vector<uint8_t>& mac) = 0;

    bool isGetCurrentIpConfSupported() const { return true; }
};
