#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "OrbDevices/Wifi/Qor_WifiEsp82xx.h"
#include "support/Esp82xx/Esp82xxFakeAt.h"
#include "support/Esp82xx/ScriptedEsp8266.h"
#include "support/OrbDevices/TestOrbDevice.h"

// The scripted module and its AT line, built before the driver that uses them.
struct Esp82xxRig {
    Esp82xxRig() : at(module) {}
    ScriptedEsp8266 module;
    Esp82xxFakeAt at;
};

// A device carrying the Wi-Fi module, as the Parvo 10A family does (pid 0x0611): an Orb
// device over an in-memory record, its AT line ending in the scripted module. The adapter
// status and the device's open state are the test's; item 11 lives in record byte 92.
class TestEsp82xxCarrier : public Esp82xxRig, public TestOrbDevice, public Qor_WifiEsp82xx {
public:
    static constexpr uint16_t ProductId = 0x0611;
    static constexpr uint32_t EnableByte = 92;

    explicit TestEsp82xxCarrier(uint32_t serial = 1000);
    ~TestEsp82xxCarrier() override;

    using TestOrbDevice::getInterface;
    Qor_Interface* getInterface(Qor_InterfaceType type) override;
    bool checkAll(bool, bool) const override;
    bool getNetworkStatus(Qor_EthernetInterface::NetworkStatus& status) override;
    bool getNetworkStatusPartiallyOpened(Qor_EthernetInterface::NetworkStatus& status) override;
    uint32_t getInitWifiLimitMs() const override { return initLimitMs; }
    uint32_t getFlashSyncPauseMs() const override { return 1; }
    uint32_t flashTimeOutMs(uint32_t ms) const override { return ms / 100; }
    bool esp82xxFactoryRestore() override;
    std::string getDefaultPassword() override { return "40213377"; }
    void declareSettings() override;
    void getSettingValue(uint32_t id, Qor_Variant& value) override;
    bool setSettingValue(uint32_t id, const Qor_Variant& value) override;

    // The model's Ethernet face answered by the driver, as the carriers forward it.
    Qor_HostAddress getLocalNetworkAddress() override {
        return Qor_WifiEsp82xx::getLocalNetworkAddress();
    }
    Qor_HostAddress getNetworkMask() override { return Qor_WifiEsp82xx::getNetworkMask(); }
    bool getMac(std::vector<uint8_t>& mac) override { return Qor_WifiEsp82xx::getMac(mac); }
    bool getMac(uint32_t index, std::vector<uint8_t>& mac) override {
        return Qor_WifiEsp82xx::getMac(index, mac);
    }
    bool isDhcpReleaseSupported() override { return Qor_WifiEsp82xx::isDhcpReleaseSupported(); }
    bool releaseDhcp() override { return Qor_WifiEsp82xx::releaseDhcp(); }
    int32_t getNetworkAdapterId() override { return Qor_WifiEsp82xx::getNetworkAdapterId(); }
    bool isDnsSupported() override { return Qor_WifiEsp82xx::isDnsSupported(); }
    bool checkNetworkConnection(uint64_t& replyTimeUs) override {
        return Qor_WifiEsp82xx::checkNetworkConnection(replyTimeUs);
    }
    bool canModifyIpConf(uint32_t index) override {
        return Qor_WifiEsp82xx::canModifyIpConf(index);
    }
    bool canModifyMac(uint32_t index) override { return Qor_WifiEsp82xx::canModifyMac(index); }
    bool setMac(uint32_t index, const std::vector<uint8_t>& mac) override {
        return Qor_WifiEsp82xx::setMac(index, mac);
    }
    bool getIpConfUsedField(uint32_t index, bool& enableUsed, bool& dhcpUsed, bool& gatewayUsed,
                            uint32_t& dnsCount) override {
        return Qor_WifiEsp82xx::getIpConfUsedField(index, enableUsed, dhcpUsed, gatewayUsed,
                                                   dnsCount);
    }
    bool getIpConf(uint32_t index, bool& enabled, bool& dhcp, Qor_HostAddress& ip,
                   Qor_HostAddress& mask, Qor_HostAddress& gateway, std::vector<uint8_t>& mac,
                   std::list<Qor_HostAddress>& dns) override {
        return Qor_WifiEsp82xx::getIpConf(index, enabled, dhcp, ip, mask, gateway, mac, dns);
    }
    bool setIpConf(uint32_t index, bool enabled, bool dhcp, const Qor_HostAddress& ip,
                   const Qor_HostAddress& mask, const Qor_HostAddress& gateway,
                   const std::vector<uint8_t>& mac,
                   const std::list<Qor_HostAddress>& dns) override {
        return Qor_WifiEsp82xx::setIpConf(index, enabled, dhcp, ip, mask, gateway, mac, dns);
    }
    // The internet face is the device's, the module's own answers aside.
    const Qor_OrbInternetInterface::Fields* getInternetRecordFields() const override {
        return TestOrbDevice::getInternetRecordFields();
    }
    bool isInternetControl() override { return Qor_WifiEsp82xx::isInternetControl(); }
    Qor_HostAddress getInternetAddress() override { return Qor_WifiEsp82xx::getInternetAddress(); }
    uint16_t getInternetPort() override { return Qor_WifiEsp82xx::getInternetPort(); }
    bool getUpnpInformations(Qor_InternetInterface::UpnpInformations& informations) override {
        return Qor_WifiEsp82xx::getUpnpInformations(informations);
    }

    std::atomic<int32_t> networkStatus{1000};
    uint32_t initLimitMs = 40000;
    int factoryRestores = 0;
    bool factoryRestoreWorks = false;
    using TestOrbDevice::pRestoreDefaultWifiSettings;
    uint8_t& enableByte() { return record.body[EnableByte - sizeof(Qor_OrbConfigurationHeader)]; }
};

// Records the Wi-Fi events in order.
class WifiEventRecorder : public Qor_WifiInterface::WifiEventListener {
public:
    void onWifiEvent(Qor_Device*, Qor_WifiInterface::WifiEvent event) override {
        events.push_back(event);
    }
    std::vector<Qor_WifiInterface::WifiEvent> events;
};
