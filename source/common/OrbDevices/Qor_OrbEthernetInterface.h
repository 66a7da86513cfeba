#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "Interfaces/Qor_EthernetInterface.h"
#include "ObjectModel/Qor_Variant.h"
#include "Runtime/Qor_Object.h"

class Qor_OrbDevice;
class Qor_OrbSettingsInterface;

// The settings-backed half of an Orb device's Ethernet interface: the "Ethernet" items
// (uids 11 to 16 and 27) and the stored IP configuration, MAC and DNS operations on top of
// them. What only the live device can tell stays with the transports.
class Qor_OrbEthernetInterface : public virtual Qor_EthernetInterface, public virtual Qor_Object {
public:
    enum Uid : uint32_t {
        SUID_EthernetEnabled = 11,
        SUID_Dhcp = 12,
        SUID_IpAddress = 13,
        SUID_NetworkMask = 14,
        SUID_Gateway = 15,
        SUID_Mac = 16,
        SUID_DnsServer = 27
    };
    static constexpr uint32_t NoField = 0xFFFFFFFFu;

    struct Fields {
        uint32_t enabled;
        uint32_t dhcp;
        uint32_t address;
        uint32_t mask;
        uint32_t gateway;
        uint32_t mac;
        uint32_t dnsServer;
    };
    static const Fields Fields_Drune3A;
    static const Fields Fields_Parvo11_100;
    static const Fields Fields_Varn1A;
    static const Fields Fields_Varn2A;
    static const Fields Fields_Drune1A;
    static const Fields Fields_Drune1B;
    static const Fields Fields_Parvo7B;

    explicit Qor_OrbEthernetInterface(Qor_OrbDevice* device);
    ~Qor_OrbEthernetInterface() override;

    void addEthernetSettings(bool withMac);

    bool canModifyIpConf(uint32_t adapterIndex) override;
    bool getIpConfUsedField(uint32_t adapterIndex, bool& hasEthernetEnabled, bool& hasDhcpEnable,
                            bool& hasGateway, uint32_t& dnsServerCount) override;
    bool getIpConf(uint32_t adapterIndex, bool& ethernetEnabled, bool& dhcpEnabled,
                   Qor_HostAddress& address, Qor_HostAddress& mask, Qor_HostAddress& gateway,
                   std::vector<uint8_t>& mac, std::list<Qor_HostAddress>& dnsServers) override;
    bool setIpConf(uint32_t adapterIndex, bool ethernetEnabled, bool dhcpEnabled,
                   const Qor_HostAddress& address, const Qor_HostAddress& mask,
                   const Qor_HostAddress& gateway, const std::vector<uint8_t>& mac,
                   const std::list<Qor_HostAddress>& dnsServers) override;
    bool canModifyMac(uint32_t adapterIndex) override;
    // A MAC of any other length than 6 is refused (error 28) before anything is stored.
    bool setMac(uint32_t adapterIndex, const std::vector<uint8_t>& mac) override;
    // Exactly one server, else error 23.
    bool setDnsServers(uint32_t adapterIndex, const std::list<Qor_HostAddress>& servers) override;
    bool getDnsServers(uint32_t adapterIndex, std::list<Qor_HostAddress>& servers) override;
    bool getNetworkStatus(NetworkStatus& status) override;

    // Record readers and writers: uids 11 to 15; the _Mac pair adds 16, the _DnsServer pair 27.
    template <typename Conf>
    static void getSettingValue(const Conf& r, const Fields& f, uint32_t uid, Qor_Variant& out) {
        pGet(reinterpret_cast<const uint8_t*>(&r), sizeof(Conf), f, uid, out, 0);
    }
    template <typename Conf>
    static void setSettingValue(Conf& r, const Fields& f, uint32_t uid, const Qor_Variant& v) {
        pSet(reinterpret_cast<uint8_t*>(&r), sizeof(Conf), f, uid, v, 0);
    }
    template <typename Conf>
    static void getSettingValue_Mac(const Conf& r, const Fields& f, uint32_t uid,
                                    Qor_Variant& out) {
        pGet(reinterpret_cast<const uint8_t*>(&r), sizeof(Conf), f, uid, out, 1);
    }
    template <typename Conf>
    static void setSettingValue_Mac(Conf& r, const Fields& f, uint32_t uid, const Qor_Variant& v) {
        pSet(reinterpret_cast<uint8_t*>(&r), sizeof(Conf), f, uid, v, 1);
    }
    template <typename Conf>
    static void getSettingValue_DnsServer(const Conf& r, const Fields& f, uint32_t uid,
                                          Qor_Variant& out) {
        pGet(reinterpret_cast<const uint8_t*>(&r), sizeof(Conf), f, uid, out, 2);
    }
    template <typename Conf>
    static void setSettingValue_DnsServer(Conf& r, const Fields& f, uint32_t uid,
                                          const Qor_Variant& v) {
        pSet(reinterpret_cast<uint8_t*>(&r), sizeof(Conf), f, uid, v, 2);
    }

protected:
    // level 0: uids 11-15, 1: and 16, 2: and 27.
    static void pGet(const uint8_t* record, size_t size, const Fields& fields, uint32_t uid,
                     Qor_Variant& out, int level);
    static void pSet(uint8_t* record, size_t size, const Fields& fields, uint32_t uid,
                     const Qor_Variant& value, int level);
    Qor_OrbSettingsInterface* pSettings() const;
    bool pAdapterOk(uint32_t adapterIndex);

    Qor_OrbDevice* _device;
};
