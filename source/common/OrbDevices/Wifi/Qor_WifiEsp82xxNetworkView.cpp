// The module as a network device (station and access-point adapters), its UPnP view and
// its settings items.
#include "Interfaces/Qor_OrbSettingsInterface.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "ObjectModel/Qor_Variant.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/Qor_OrbDevice.h"
#include "OrbDevices/Qor_OrbInternetInterface.h"
#include "OrbDevices/Wifi/Qor_WifiEsp82xx.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {

bool badIndex(uint32_t index) {
    if (index < 2) return false;
    Qor_Object::setErrorD(Qor_Error_OutOfBoundsParameter, std::string());
    return true;
}

constexpr uint32_t UidEnable = 11, UidDhcp = 12, UidAddress = 13, UidMask = 14, UidGateway = 15,
                   UidMac = 16;

}  // namespace

std::string Qor_WifiEsp82xx::getNetworkAdapterName(uint32_t index) {
    if (index == 0) return "Station adapter";
    if (index == 1) return "Access point adapter";
    QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
    return "Unknown adapter";
}

Qor_HostAddress Qor_WifiEsp82xx::getLocalNetworkAddress() {
    Qor_MutexLocker locker(_wifiDevice);
    if (!cacheQueryStaIpCurrent()) return Qor_HostAddress::NoAddress();
    std::lock_guard<std::mutex> lock(_cacheMutex);
    return _staCacheCurrent.ip;
}

Qor_HostAddress Qor_WifiEsp82xx::getNetworkMask() {
    Qor_MutexLocker locker(_wifiDevice);
    Qor_EthernetInterface::NetworkStatus status = Qor_EthernetInterface::NetworkStatus_Booting;
    if (!getNetworkStatus(status) &&
        status < Qor_EthernetInterface::NetworkStatus_PeripheralInitialized)
        return Qor_HostAddress::NoAddress();
    if (!cacheQueryStaIpCurrent()) return Qor_HostAddress::NoAddress();
    std::lock_guard<std::mutex> lock(_cacheMutex);
    return _staCacheCurrent.netmask;
}

bool Qor_WifiEsp82xx::getMac(std::vector<uint8_t>& mac) {
    Qor_MutexLocker locker(_wifiDevice);
    Qor_EthernetInterface::NetworkStatus status = Qor_EthernetInterface::NetworkStatus_Booting;
    if (!getNetworkStatus(status) &&
        status < Qor_EthernetInterface::NetworkStatus_PeripheralInitialized)
        return false;
    if (!cacheQueryCifsr()) return false;
    std::lock_guard<std::mutex> lock(_cacheMutex);
    mac = _cifsrCache.staMac;
    return true;
}

bool Qor_WifiEsp82xx::getMac(uint32_t index, std::vector<uint8_t>& mac) {
    if (badIndex(index) || !cacheQueryCifsr()) return false;
    std::lock_guard<std::mutex> lock(_cacheMutex);
    mac = index == 0 ? _cifsrCache.staMac : _cifsrCache.apMac;
    return true;
}

bool Qor_WifiEsp82xx::checkNetworkConnection(uint64_t* replyTime) {
    Qor_OrbNetBus* bus = Qor_OrbNetBus::getInstance();
    const Qor_OrbDevice* orb = orbDevice();
    if (!bus || !orb) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "no network bus");
        return false;
    }
    return bus->findDevice(orb->getSerialNumber(), replyTime);
}

bool Qor_WifiEsp82xx::setMac(uint32_t index, const std::vector<uint8_t>&) {
    if (badIndex(index)) return false;
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

bool Qor_WifiEsp82xx::getIpConfUsedField(uint32_t index, bool& enableUsed, bool& dhcpUsed,
                                         bool& gatewayUsed, uint32_t& dnsCount) {
    if (badIndex(index)) return false;
    enableUsed = false;
    dhcpUsed = gatewayUsed = index == 0;
    dnsCount = index == 0 && isDnsSupported() ? 2 : 0;
    return true;
}

bool Qor_WifiEsp82xx::getCurrentIpConf(uint32_t index, bool& enabled, bool& dhcp,
                                       Qor_HostAddress& ip, Qor_HostAddress& mask,
                                       Qor_HostAddress& gateway, std::vector<uint8_t>& mac,
                                       std::list<Qor_HostAddress>& dns) {
    Qor_MutexLocker locker(_wifiDevice);
    enabled = dhcp = false;
    ip = mask = gateway = Qor_HostAddress::NoAddress();
    mac.clear();
    dns.clear();
    if (badIndex(index)) return false;
    if (index == 0 && !cacheQueryStaIpCurrent()) return false;
    if (!cacheQueryCifsr()) return false;
    WifiMode mode = NONE;
    if (!pGetWifiMode(mode, false)) mode = NONE;
    uint8_t state = 0;
    if (!pGetDhcpState(state, false)) state = 0;
    std::lock_guard<std::mutex> lock(_cacheMutex);
    if (index == 0) {
        enabled = mode == STATION || mode == DUAL;
        dhcp = (state & 2) != 0;
        ip = _staCacheCurrent.ip;
        mask = _staCacheCurrent.netmask;
        gateway = _staCacheCurrent.gateway;
        mac = _cifsrCache.staMac;
    } else {
        enabled = mode == ACCESSPOINT || mode == DUAL;
        dhcp = (state & 1) != 0;
        ip = _cifsrCache.apIp;
        mask = Qor_HostAddress(255, 255, 255, 0);
        mac = _cifsrCache.apMac;
    }
    return true;
}

bool Qor_WifiEsp82xx::getIpConf(uint32_t index, bool& enabled, bool& dhcp, Qor_HostAddress& ip,
                                Qor_HostAddress& mask, Qor_HostAddress& gateway,
                                std::vector<uint8_t>& mac, std::list<Qor_HostAddress>& dns) {
    if (badIndex(index)) return false;
    enabled = dhcp = false;
    ip = mask = gateway = Qor_HostAddress::NoAddress();
    mac.clear();
    dns.clear();
    if (index == 1) {
        if (!getAccessPointDhcpState(dhcp, true) || !cacheQueryCifsr()) return false;
        std::lock_guard<std::mutex> lock(_cacheMutex);
        ip = _cifsrCache.apIp;
        mask = Qor_HostAddress(255, 255, 255, 0);
        mac = _cifsrCache.apMac;
        return true;
    }
    Qor_OrbDevice* orb = orbDevice();
    if (!orb || !orb->isConfigReadable()) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "Device config is not ready");
        return false;
    }
    Qor_OrbSettingsInterface* settings = orb->getInterface<15>();
    if (!settings) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "No settings interface implemented");
        return false;
    }
    if (Qor_SettingItem* item = settings->getSettingItemByUID(UidEnable))
        enabled = item->getValue().toBool();
    if (!getStationDhcpState(dhcp, true)) return false;
    if (!cacheQueryStaIpFlash() || !cacheQueryCifsr()) return false;
    std::lock_guard<std::mutex> lock(_cacheMutex);
    ip = _staCacheFlash.ip;
    mask = _staCacheFlash.netmask;
    gateway = _staCacheFlash.gateway;
    mac = _cifsrCache.staMac;
    return true;
}

bool Qor_WifiEsp82xx::setIpConf(uint32_t index, bool enabled, bool dhcp, const Qor_HostAddress& ip,
                                const Qor_HostAddress& mask, const Qor_HostAddress& gateway,
                                const std::vector<uint8_t>&, const std::list<Qor_HostAddress>&) {
    if (badIndex(index)) return false;
    if (index == 1) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    // A static configuration the station cannot take is refused before anything is stored
    // or sent: turning DHCP off first would leave the module on its old static address.
    if (!dhcp && !checkStationIp(ip, gateway, mask)) return false;
    Qor_OrbDevice* orb = orbDevice();
    if (!orb || !orb->isConfigReadable()) return false;
    Qor_OrbSettingsInterface* settings = orb->getInterface<15>();
    if (!settings) return false;
    if (Qor_SettingItem* item = settings->getSettingItemByUID(UidEnable)) {
        if (!item->setValue(Qor_Variant(enabled), true)) return false;
        if (!settings->storeSettings(false)) return false;
    }
    if (!setStationDhcpState(dhcp, true)) return false;
    if (dhcp) return true;
    return STA_setIp(ip, gateway, mask, true);
}

Qor_HostAddress Qor_WifiEsp82xx::getInternetAddress() {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return Qor_HostAddress::NoAddress();
}

uint16_t Qor_WifiEsp82xx::getInternetPort() {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return 0;
}

bool Qor_WifiEsp82xx::getUpnpInformations(Qor_InternetInterface::UpnpInformations* informations) {
    Qor_MutexLocker locker(_wifiDevice);
    Qor_EthernetInterface::NetworkStatus status = Qor_EthernetInterface::NetworkStatus_Booting;
    if (!getNetworkStatus(status) &&
        status < Qor_EthernetInterface::NetworkStatus_PeripheralInitialized) {
        QOR_SET_ERROR(Qor_Error_DEVICE_InternalError, std::string());
        return false;
    }
    if (!lockedOnce()) return false;
    if (!pExchange({Precheck::Device, false, VORN_NAT_Reply_Pattern, VORN_NAT_Query_Pattern, 2000}))
        return false;
    const std::string reply = getReply();
    size_t cursor = 0;
    if (parsePattern(cursor, reply, ERROR_Pattern)) return false;
    Qor_InternetInterface::UpnpInformations scratch{};
    cursor = 0;
    if (!parseNatQueryReply(scratch, cursor, reply) || !parseOkResponse(cursor, reply)) {
        QOR_SET_ERROR(Qor_Error_DEVICE_InternalError, std::string());
        return false;
    }
    if (informations) *informations = scratch;
    return true;
}

// Settings items.

void Qor_WifiEsp82xx::addSettings(Qor_OrbSettingsInterface* settings,
                                  Qor_SettingItemChanger* changer) {
    if (!settings) return;
    struct Item {
        uint32_t uid;
        const char* name;
        Qor_Variant::VariantType type;
    } const items[] = {{UidEnable, "Enable Ethernet", Qor_Variant::VT_BOOL},
                       {UidDhcp, "DHCP", Qor_Variant::VT_BOOL},
                       {UidAddress, "Address", Qor_Variant::VT_Qor_HostAddress},
                       {UidMask, "Mask", Qor_Variant::VT_Qor_HostAddress},
                       {UidGateway, "Gateway", Qor_Variant::VT_Qor_HostAddress},
                       {UidMac, "Mac", Qor_Variant::VT_Qor_ByteArray}};
    for (const Item& item : items)
        settings->addSettingItem(
            new Qor_SettingItem(item.uid, changer, "Ethernet", item.name, "", item.type));
    if (!canModifyMac(0))
        if (Qor_SettingItem* mac = settings->getSettingItemByUID(UidMac)) mac->setEnabled(false);
    if (auto* internet = dynamic_cast<Qor_OrbInternetInterface*>(_wifiDevice))
        internet->addUpnpSettings();
}

void Qor_WifiEsp82xx::getWifiESP82xxSettingValue(uint8_t enableByte, uint32_t uid,
                                                 Qor_Variant& value) {
    switch (uid) {
        case UidEnable:
            value = Qor_Variant(enableByte != 0);
            return;
        case UidDhcp: {
            bool enabled = false;
            if (!getStationDhcpState(enabled, true)) enabled = false;
            value = Qor_Variant(enabled);
            return;
        }
        case UidAddress:
        case UidMask:
        case UidGateway: {
            cacheQueryStaIpFlash();
            std::lock_guard<std::mutex> lock(_cacheMutex);
            const Qor_HostAddress& field = uid == UidAddress ? _staCacheFlash.ip
                                           : uid == UidMask  ? _staCacheFlash.netmask
                                                             : _staCacheFlash.gateway;
            if (_staCacheFlash.valid && field.isIpv4())
                value = Qor_Variant(field.toIPv4Address());
            else
                value = Qor_Variant(Qor_HostAddress::NoAddress());
            return;
        }
        case UidMac: {
            cacheQueryCifsr();
            std::lock_guard<std::mutex> lock(_cacheMutex);
            value = Qor_Variant(_cifsrCache.apMac);
            return;
        }
        default:
            return;
    }
}

void Qor_WifiEsp82xx::setWifiESP82xxSettingValue(uint8_t& enableByte, uint32_t uid,
                                                 const Qor_Variant& value) {
    switch (uid) {
        case UidEnable:
            enableByte = value.toBool() ? 1 : 0;
            return;
        case UidDhcp:
            setStationDhcpState(value.toBool(), true);
            return;
        case UidAddress:
        case UidMask:
        case UidGateway: {
            // One write at a time from the cache read to the cache update, so two racing
            // writes of different fields cannot send each other's old value.
            std::lock_guard<std::mutex> writing(_staWriteMutex);
            cacheQueryStaIpFlash();
            Qor_HostAddress ip, mask, gateway;
            // A failed refresh leaves an earlier read's fields: sent, they would undo the
            // module's own, so the write is refused (28) as without any read.
            {
                std::lock_guard<std::mutex> lock(_cacheMutex);
                if (_staCacheFlash.valid) {
                    ip = _staCacheFlash.ip;
                    mask = _staCacheFlash.netmask;
                    gateway = _staCacheFlash.gateway;
                }
            }
            const Qor_HostAddress fresh(static_cast<uint32_t>(value.toUint32()));
            (uid == UidAddress ? ip : uid == UidMask ? mask : gateway) = fresh;
            if (!STA_setIp(ip, gateway, mask, true)) return;
            std::lock_guard<std::mutex> lock(_cacheMutex);
            (uid == UidAddress ? _staCacheFlash.ip
             : uid == UidMask  ? _staCacheFlash.netmask
                               : _staCacheFlash.gateway) = fresh;
            return;
        }
        default:
            return;
    }
}
