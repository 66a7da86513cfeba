#include "OrbDevices/Qor_OrbEthernetInterface.h"

#include <cstring>

#include "ObjectModel/Qor_SettingChanges.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "OrbDevices/Qor_OrbDevice.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {

constexpr uint32_t N = Qor_OrbEthernetInterface::NoField;

bool fits(size_t size, uint32_t offset, size_t length) {
    return offset != N && static_cast<uint64_t>(offset) + length <= size;
}

// IPv4 in network order: the first dotted number in the lowest byte.
uint32_t readIpv4(const uint8_t* bytes) {
    return (static_cast<uint32_t>(bytes[0]) << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3];
}

void writeIpv4(uint8_t* bytes, uint32_t ip) {
    bytes[0] = static_cast<uint8_t>(ip >> 24);
    bytes[1] = static_cast<uint8_t>(ip >> 16);
    bytes[2] = static_cast<uint8_t>(ip >> 8);
    bytes[3] = static_cast<uint8_t>(ip);
}

bool fail(Qor_ErrorCode code) {
    QOR_SET_ERROR(code, std::string());
    return false;
}

bool isAddressItem(const Qor_SettingItem* item) {
    return item && item->getPropertyType() == Qor_Variant::VT_Qor_HostAddress;
}

}  // namespace

//                                                  on   dhcp addr mask gate mac  dns
const Qor_OrbEthernetInterface::Fields Qor_OrbEthernetInterface::Fields_Drune3A = {
    104, 105, 106, 110, 114, 118, 124};
const Qor_OrbEthernetInterface::Fields Qor_OrbEthernetInterface::Fields_Parvo11_100 = {
    144, 145, 146, 150, 154, 158, 164};
const Qor_OrbEthernetInterface::Fields Qor_OrbEthernetInterface::Fields_Varn1A = {
    128, 129, 130, 134, 138, 142, 148};
const Qor_OrbEthernetInterface::Fields Qor_OrbEthernetInterface::Fields_Varn2A = {
    104, 105, 106, 110, 114, 118, 124};
const Qor_OrbEthernetInterface::Fields Qor_OrbEthernetInterface::Fields_Drune1A = {44, 45, 46, 50,
                                                                                   54, N,  N};
const Qor_OrbEthernetInterface::Fields Qor_OrbEthernetInterface::Fields_Drune1B = {44, 45, 46, 50,
                                                                                   54, N,  N};
const Qor_OrbEthernetInterface::Fields Qor_OrbEthernetInterface::Fields_Parvo7B = {96,  97, 98, 102,
                                                                                   106, N,  N};

Qor_OrbEthernetInterface::Qor_OrbEthernetInterface(Qor_OrbDevice* device)
    : Qor_Object("Qor_OrbEthernetInterface"), _device(device) {}

Qor_OrbEthernetInterface::~Qor_OrbEthernetInterface() = default;

Qor_OrbSettingsInterface* Qor_OrbEthernetInterface::pSettings() const {
    return _device ? _device->getInterface<15>() : nullptr;
}

bool Qor_OrbEthernetInterface::pAdapterOk(uint32_t adapterIndex) {
    if (adapterIndex < getNetworkAdaptersCount()) return true;
    return fail(Qor_Error_OutOfBoundsParameter);
}

void Qor_OrbEthernetInterface::addEthernetSettings(bool withMac) {
    Qor_OrbSettingsInterface* settings = pSettings();
    if (!settings) return;
    auto* changer = dynamic_cast<Qor_SettingItemChanger*>(_device);
    const auto add = [&](uint32_t uid, const char* name, Qor_Variant::VariantType type) {
        settings->addSettingItem(
            new Qor_SettingItem(uid, changer, "Ethernet", name, std::string(), type));
    };
    add(SUID_EthernetEnabled, "Enable Ethernet", Qor_Variant::VT_BOOL);
    add(SUID_Dhcp, "DHCP", Qor_Variant::VT_BOOL);
    add(SUID_IpAddress, "Address", Qor_Variant::VT_Qor_HostAddress);
    add(SUID_NetworkMask, "Mask", Qor_Variant::VT_Qor_HostAddress);
    add(SUID_Gateway, "Gateway", Qor_Variant::VT_Qor_HostAddress);
    if (withMac) add(SUID_Mac, "Mac", Qor_Variant::VT_Qor_ByteArray);
    if (isDnsSupported()) add(SUID_DnsServer, "DNS server", Qor_Variant::VT_Qor_HostAddress);
}

bool Qor_OrbEthernetInterface::canModifyIpConf(uint32_t adapterIndex) {
    if (!pAdapterOk(adapterIndex)) return false;
    Qor_OrbSettingsInterface* settings = pSettings();
    return settings && settings->getSettingItemByUID(SUID_IpAddress) &&
           settings->getSettingItemByUID(SUID_NetworkMask);
}

bool Qor_OrbEthernetInterface::getIpConfUsedField(uint32_t adapterIndex, bool& hasEthernetEnabled,
                                                  bool& hasDhcpEnable, bool& hasGateway,
                                                  uint32_t& dnsServerCount) {
    if (!pAdapterOk(adapterIndex)) return false;
    Qor_OrbSettingsInterface* settings = pSettings();
    hasEthernetEnabled = hasDhcpEnable = hasGateway = false;
    dnsServerCount = 0;
    if (!settings) return fail(Qor_Error_Qor_InternalError);
    hasEthernetEnabled = settings->getSettingItemByUID(SUID_EthernetEnabled) != nullptr;
    hasDhcpEnable = settings->getSettingItemByUID(SUID_Dhcp) != nullptr;
    hasGateway = settings->getSettingItemByUID(SUID_Gateway) != nullptr;
    dnsServerCount = settings->getSettingItemByUID(SUID_DnsServer) ? 1 : 0;
    return true;
}

bool Qor_OrbEthernetInterface::getIpConf(uint32_t adapterIndex, bool& ethernetEnabled,
                                         bool& dhcpEnabled, Qor_HostAddress& address,
                                         Qor_HostAddress& mask, Qor_HostAddress& gateway,
                                         std::vector<uint8_t>& mac,
                                         std::list<Qor_HostAddress>& dnsServers) {
    if (!pAdapterOk(adapterIndex)) return false;
    if (!_device->isConfigReadable()) return false;
    Qor_OrbSettingsInterface* settings = pSettings();
    if (!settings) return false;
    const Qor_SettingItem* enabled = settings->getSettingItemByUID(SUID_EthernetEnabled);
    ethernetEnabled = enabled ? enabled->getValue().toBool() : false;
    const Qor_SettingItem* dhcp = settings->getSettingItemByUID(SUID_Dhcp);
    dhcpEnabled = dhcp ? dhcp->getValue().toBool() : false;
    const Qor_SettingItem* addressItem = settings->getSettingItemByUID(SUID_IpAddress);
    if (!isAddressItem(addressItem)) return fail(Qor_Error_Qor_NotSupported);
    address = Qor_HostAddress(addressItem->getValue().toUint32());
    const Qor_SettingItem* maskItem = settings->getSettingItemByUID(SUID_NetworkMask);
    if (!isAddressItem(maskItem)) return fail(Qor_Error_Qor_NotSupported);
    mask = Qor_HostAddress(maskItem->getValue().toUint32());
    if (const Qor_SettingItem* gatewayItem = settings->getSettingItemByUID(SUID_Gateway))
        gateway = Qor_HostAddress(gatewayItem->getValue().toUint32());
    dnsServers.clear();
    if (isDnsSupported()) {
        const Qor_SettingItem* dns = settings->getSettingItemByUID(SUID_DnsServer);
        if (!isAddressItem(dns)) return fail(Qor_Error_Qor_NotSupported);
        dnsServers.push_back(Qor_HostAddress(dns->getValue().toUint32()));
    }
    mac.clear();
    return true;
}

bool Qor_OrbEthernetInterface::setIpConf(uint32_t adapterIndex, bool ethernetEnabled,
                                         bool dhcpEnabled, const Qor_HostAddress& address,
                                         const Qor_HostAddress& mask,
                                         const Qor_HostAddress& gateway,
                                         const std::vector<uint8_t>&,
                                         const std::list<Qor_HostAddress>& dnsServers) {
    if (!pAdapterOk(adapterIndex)) return false;
    Qor_OrbSettingsInterface* settings = pSettings();
    if (!settings) return false;
    // One writer at a time from the first item to the store.
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(_device));
    Qor_SettingItem* addressItem = settings->getSettingItemByUID(SUID_IpAddress);
    if (!isAddressItem(addressItem)) return fail(Qor_Error_Qor_NotSupported);
    Qor_SettingItem* maskItem = settings->getSettingItemByUID(SUID_NetworkMask);
    if (!isAddressItem(maskItem)) return fail(Qor_Error_Qor_NotSupported);
    Qor_SettingItem* gatewayItem = settings->getSettingItemByUID(SUID_Gateway);
    Qor_SettingItem* dns = settings->getSettingItemByUID(SUID_DnsServer);
    const bool dnsGiven = dns && !dnsServers.empty();
    // An address that is not IPv4 has no four bytes to store (it would become 0.0.0.0): a
    // static configuration with one is refused whole; with DHCP the stored value stays.
    if (!dhcpEnabled &&
        (!address.isIpv4() || !mask.isIpv4() || (gatewayItem && !gateway.isIpv4()) ||
         (dnsGiven && !dnsServers.front().isIpv4())))
        return fail(Qor_Error_InvalidArgument);
    // A value the device refuses leaves the whole configuration as it was.
    Qor_SettingChanges changes;
    if (Qor_SettingItem* item = settings->getSettingItemByUID(SUID_EthernetEnabled))
        if (!changes.set(item, Qor_Variant(ethernetEnabled))) return false;
    if (Qor_SettingItem* item = settings->getSettingItemByUID(SUID_Dhcp))
        if (!changes.set(item, Qor_Variant(dhcpEnabled))) return false;
    if (address.isIpv4() && !changes.set(addressItem, Qor_Variant(address))) return false;
    if (mask.isIpv4() && !changes.set(maskItem, Qor_Variant(mask))) return false;
    if (gatewayItem && gateway.isIpv4() && !changes.set(gatewayItem, Qor_Variant(gateway)))
        return false;
    if (dnsGiven && dnsServers.front().isIpv4() &&
        !changes.set(dns, Qor_Variant(dnsServers.front())))
        return false;
    return settings->storeSettings(false);
}

bool Qor_OrbEthernetInterface::canModifyMac(uint32_t adapterIndex) {
    if (!pAdapterOk(adapterIndex)) return false;
    Qor_OrbSettingsInterface* settings = pSettings();
    return settings && settings->getSettingItemByUID(SUID_Mac);
}

bool Qor_OrbEthernetInterface::setMac(uint32_t adapterIndex, const std::vector<uint8_t>& mac) {
    if (!pAdapterOk(adapterIndex)) return false;
    Qor_OrbSettingsInterface* settings = pSettings();
    Qor_SettingItem* item = settings ? settings->getSettingItemByUID(SUID_Mac) : nullptr;
    if (!item) return false;
    // A MAC is six bytes: anything else would be dropped by the record silently.
    if (mac.size() != 6) return fail(Qor_Error_InvalidArgument);
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(_device));
    if (!item->setValue(Qor_Variant(mac), true)) return false;
    return settings->storeSettings(false);
}

bool Qor_OrbEthernetInterface::setDnsServers(uint32_t adapterIndex,
                                             const std::list<Qor_HostAddress>& servers) {
    if (!pAdapterOk(adapterIndex)) return false;
    if (servers.size() != 1) return fail(Qor_Error_OutOfBoundsParameter);
    Qor_OrbSettingsInterface* settings = pSettings();
    if (!settings) return false;
    if (!isDnsSupported()) return fail(Qor_Error_Qor_NotSupported);
    Qor_SettingItem* item = settings->getSettingItemByUID(SUID_DnsServer);
    if (!item) return false;
    // Not IPv4: no four bytes to store.
    if (!servers.front().isIpv4()) return fail(Qor_Error_InvalidArgument);
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(_device));
    if (!item->setValue(Qor_Variant(servers.front().toIPv4Address()), true)) return false;
    return settings->storeSettings(false);
}

bool Qor_OrbEthernetInterface::getDnsServers(uint32_t adapterIndex,
                                             std::list<Qor_HostAddress>& servers) {
    servers.clear();
    if (!pAdapterOk(adapterIndex)) return false;
    Qor_OrbSettingsInterface* settings = pSettings();
    if (!settings) return false;
    if (!isDnsSupported()) return fail(Qor_Error_Qor_NotSupported);
    const Qor_SettingItem* item = settings->getSettingItemByUID(SUID_DnsServer);
    if (!item) return false;
    servers.push_back(Qor_HostAddress(item->getValue().toUint32()));
    return true;
}

bool Qor_OrbEthernetInterface::getNetworkStatus(NetworkStatus& status) {
    if (_device && _device->isCommunicationOpen()) {
        status = NetworkStatus_Ready;
        return true;
    }
    status = NetworkStatus_FeedbackNotSupported;
    return fail(Qor_Error_Qor_NotSupported);
}

void Qor_OrbEthernetInterface::pGet(const uint8_t* record, size_t size, const Fields& fields,
                                    uint32_t uid, Qor_Variant& out, int level) {
    switch (uid) {
        case SUID_EthernetEnabled:
        case SUID_Dhcp: {
            const uint32_t offset = uid == SUID_Dhcp ? fields.dhcp : fields.enabled;
            if (fits(size, offset, 1)) out = Qor_Variant(record[offset] != 0);
            break;
        }
        case SUID_IpAddress:
        case SUID_NetworkMask:
        case SUID_Gateway: {
            const uint32_t offset = uid == SUID_IpAddress     ? fields.address
                                    : uid == SUID_NetworkMask ? fields.mask
                                                              : fields.gateway;
            if (fits(size, offset, 4))
                out = Qor_Variant(Qor_HostAddress(readIpv4(record + offset)));
            break;
        }
        case SUID_Mac:
            if (level >= 1 && fits(size, fields.mac, 6))
                out = Qor_Variant(
                    std::vector<unsigned char>(record + fields.mac, record + fields.mac + 6));
            break;
        case SUID_DnsServer:
            // The host-order number, not an address variant: callers compare it as such.
            if (level >= 2 && fits(size, fields.dnsServer, 4))
                out = Qor_Variant(static_cast<unsigned int>(readIpv4(record + fields.dnsServer)));
            break;
        default:
            break;
    }
}

void Qor_OrbEthernetInterface::pSet(uint8_t* record, size_t size, const Fields& fields,
                                    uint32_t uid, const Qor_Variant& value, int level) {
    switch (uid) {
        case SUID_EthernetEnabled:
        case SUID_Dhcp: {
            const uint32_t offset = uid == SUID_Dhcp ? fields.dhcp : fields.enabled;
            if (fits(size, offset, 1)) record[offset] = value.toBool() ? 1 : 0;
            break;
        }
        case SUID_IpAddress:
        case SUID_NetworkMask:
        case SUID_Gateway: {
            const uint32_t offset = uid == SUID_IpAddress     ? fields.address
                                    : uid == SUID_NetworkMask ? fields.mask
                                                              : fields.gateway;
            if (fits(size, offset, 4)) writeIpv4(record + offset, value.toUint32());
            break;
        }
        case SUID_Mac:
            if (level >= 1 && fits(size, fields.mac, 6)) {
                const std::vector<unsigned char> mac = value.toByteArray();
                if (mac.size() == 6) std::memcpy(record + fields.mac, mac.data(), 6);
            }
            break;
        case SUID_DnsServer:
            if (level >= 2 && fits(size, fields.dnsServer, 4))
                writeIpv4(record + fields.dnsServer, value.toUint32());
            break;
        default:
            break;
    }
}
