#include "OrbDevices/Wifi/Qor_WifiInterface.h"

#include <ctime>
#include <limits>

#include "ObjectModel/Qor_Device.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Object.h"

// The default access point's password: eight digits provisioned with the build, never a
// value of the source.
#ifndef QOR_WIFI_AP_PASSWORD
#define QOR_WIFI_AP_PASSWORD ""
#endif

namespace {

template <typename T>
T notSupported(T value) {
    Qor_Object::setErrorD(Qor_Error_Qor_NotSupported, std::string());
    return value;
}

}  // namespace

int64_t Qor_Time_t(unsigned long long value) {
    constexpr auto largest = static_cast<unsigned long long>(std::numeric_limits<int64_t>::max());
    return value > largest ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(value);
}

uint32_t Qor_WifiInterface::getWifiAdapterType() { return notSupported(0u); }
bool Qor_WifiInterface::reInitWifi() { return initWifi(); }
bool Qor_WifiInterface::waitReady(uint32_t) { return notSupported(false); }
bool Qor_WifiInterface::setWifiMode(WifiMode, bool) { return notSupported(false); }
bool Qor_WifiInterface::getWifiMode(WifiMode&, bool) { return notSupported(false); }
bool Qor_WifiInterface::setUart(const std::string&, uint32_t, uint32_t, uint32_t, uint32_t, bool) {
    return notSupported(false);
}
bool Qor_WifiInterface::getDhcpState(bool&, bool&, bool) { return notSupported(false); }
bool Qor_WifiInterface::setDhcpState(bool, bool, bool) { return notSupported(false); }
bool Qor_WifiInterface::getStationDhcpState(bool&, bool) { return notSupported(false); }
bool Qor_WifiInterface::setStationDhcpState(bool, bool) { return notSupported(false); }
bool Qor_WifiInterface::STA_getCurrentAccessPoint(WifiAP&, bool) { return notSupported(false); }
bool Qor_WifiInterface::STA_sortListAP(bool) { return notSupported(false); }
bool Qor_WifiInterface::STA_getListAccessPoint(std::vector<WifiAP>& accessPoints) {
    accessPoints.clear();
    return notSupported(false);
}
bool Qor_WifiInterface::STA_setIp(const Qor_HostAddress&, const Qor_HostAddress&,
                                  const Qor_HostAddress&, bool) {
    return notSupported(false);
}
bool Qor_WifiInterface::STA_setMac(const std::string&, bool) { return notSupported(false); }
bool Qor_WifiInterface::STA_getListConnectedStations(std::vector<StationConnected>& stations) {
    stations.clear();
    return notSupported(false);
}
bool Qor_WifiInterface::STA_joinAP(const std::string&, const std::string&, bool, bool) {
    return notSupported(false);
}
bool Qor_WifiInterface::STA_quitAP() { return notSupported(false); }
bool Qor_WifiInterface::STA_startWps() { return notSupported(false); }
bool Qor_WifiInterface::STA_stopWps() { return notSupported(false); }
bool Qor_WifiInterface::getAccessPointDhcpState(bool&, bool) { return notSupported(false); }
bool Qor_WifiInterface::setAccessPointDhcpState(bool, bool) { return notSupported(false); }
bool Qor_WifiInterface::AP_setApConfiguration(const std::string&, const std::string&, uint8_t,
                                              WifiEcn, int32_t, bool, bool, bool, bool) {
    return notSupported(false);
}
bool Qor_WifiInterface::AP_getApConfiguration(std::string&, std::string&, uint8_t&, WifiEcn&,
                                              int32_t&, bool&, bool) {
    return notSupported(false);
}
bool Qor_WifiInterface::AP_setDhcp(bool, const std::string&, const std::string&, const std::string&,
                                   bool) {
    return notSupported(false);
}
bool Qor_WifiInterface::AP_setIp(const std::string&, bool) { return notSupported(false); }
bool Qor_WifiInterface::AP_setMac(const std::string&, bool) { return notSupported(false); }
bool Qor_WifiInterface::AP_getMac(std::string&, bool) { return notSupported(false); }
bool Qor_WifiInterface::getMultipleConnections(bool&) { return notSupported(false); }
bool Qor_WifiInterface::getTransferMode(uint8_t&) { return notSupported(false); }
bool Qor_WifiInterface::closeConnection(bool, int32_t) { return notSupported(false); }
bool Qor_WifiInterface::sendData(bool, int32_t, int32_t, uint8_t, std::string, std::string) {
    return notSupported(false);
}
bool Qor_WifiInterface::enableMultipleConnections(bool) { return notSupported(false); }
bool Qor_WifiInterface::testAT() { return notSupported(false); }
bool Qor_WifiInterface::getListConnectionStatus(uint8_t&,
                                                std::vector<NetworkConnectionStatus>& links) {
    links.clear();
    return notSupported(false);
}
bool Qor_WifiInterface::resetAT() { return notSupported(false); }
bool Qor_WifiInterface::restoreAT() { return notSupported(false); }
bool Qor_WifiInterface::esp82xxFactoryRestore() { return notSupported(false); }
bool Qor_WifiInterface::getIpAddress(Qor_HostAddress&, Qor_HostAddress&, std::vector<uint8_t>&,
                                     std::vector<uint8_t>&) {
    return notSupported(false);
}
bool Qor_WifiInterface::pGetFirmwareVersion(ExtendedFirmwareVersion&, FirmwareVersion&, uint64_t&,
                                            FirmwareVersion&) {
    return notSupported(false);
}
bool Qor_WifiInterface::pSTA_getIp(Qor_HostAddress&, Qor_HostAddress&, Qor_HostAddress&, bool) {
    return notSupported(false);
}
bool Qor_WifiInterface::setTransferMode(uint8_t) { return notSupported(false); }
bool Qor_WifiInterface::startConnection(uint8_t, std::string, std::string, std::string, std::string,
                                        std::string, std::string) {
    return notSupported(false);
}
bool Qor_WifiInterface::configureAutoConnectAp(int32_t) { return notSupported(false); }
uint32_t Qor_WifiInterface::selectWifiAdapterType() { return getWifiAdapterType(); }
bool Qor_WifiInterface::forgetAccessPoint() { return notSupported(false); }
std::string Qor_WifiInterface::getDefaultPassword() { return QOR_WIFI_AP_PASSWORD; }

void Qor_WifiInterface::getReleasedFirmwareVersion(ExtendedFirmwareVersion& atVersion,
                                                   FirmwareVersion& sdkVersion,
                                                   FirmwareVersion& userCodeVersion) const {
    atVersion = ExtendedFirmwareVersion(0x01030000);
    sdkVersion = FirmwareVersion(0x00020000);
    userCodeVersion = FirmwareVersion(0x00000103);
}

bool Qor_WifiInterface::restoreDefaultWifiSettings() {
    return waitReady(60000) && esp82xxFactoryRestore() && waitReady(60000) &&
           setWifiMode(DUAL, true) && configureAutoConnectAp(-1);
}

bool Qor_WifiInterface::getDhcpState(uint8_t& state, bool flash) {
    state = 0;
    bool station = false, accessPoint = false;
    if (!getDhcpState(station, accessPoint, flash)) return false;
    state = uint8_t((accessPoint ? 1 : 0) | (station ? 2 : 0));
    return true;
}

bool Qor_WifiInterface::setDhcpState(uint8_t selector, bool enable, bool flash) {
    switch (selector) {
        case 0:
            return setAccessPointDhcpState(enable, flash);
        case 1:
            return setStationDhcpState(enable, flash);
        case 2:
            return setDhcpState(enable, enable, flash);
        default:
            return false;
    }
}

bool Qor_WifiInterface::STA_getIp(Qor_HostAddress& address, Qor_HostAddress& gateway,
                                  Qor_HostAddress& mask, bool flash) {
    Qor_MutexLocker locker(_device);
    return pSTA_getIp(address, gateway, mask, flash);
}

bool Qor_WifiInterface::getFirmwareVersion(ExtendedFirmwareVersion& atVersion,
                                           FirmwareVersion& sdkVersion, uint64_t& compileTime,
                                           FirmwareVersion& userCodeVersion) {
    Qor_MutexLocker locker(_device);
    return pGetFirmwareVersion(atVersion, sdkVersion, compileTime, userCodeVersion);
}

bool Qor_WifiInterface::getFirmwareVersion(ExtendedFirmwareVersion& atVersion,
                                           FirmwareVersion& sdkVersion, uint64_t& compileTime) {
    FirmwareVersion scratch;
    return getFirmwareVersion(atVersion, sdkVersion, compileTime, scratch);
}

bool Qor_WifiInterface::getFirmwareVersion(std::string& atVersion, std::string& sdkVersion,
                                           std::string& compileTime) {
    ExtendedFirmwareVersion at;
    FirmwareVersion sdk;
    uint64_t time = 0;
    if (!getFirmwareVersion(at, sdk, time)) return false;
    const std::time_t clamped = static_cast<std::time_t>(Qor_Time_t(time));
    char text[64] = {};
    if (!ctime_r(&clamped, text)) text[0] = '\0';
    atVersion = at.toString();
    sdkVersion = sdk.toString();
    compileTime = text;
    return true;
}

bool Qor_WifiInterface::isReleasedVersion() {
    Qor_MutexLocker locker(_device);
    ExtendedFirmwareVersion at, releasedAt;
    FirmwareVersion sdk, user, releasedSdk, releasedUser;
    uint64_t time = 0;
    if (!getFirmwareVersion(at, sdk, time, user)) return false;
    getReleasedFirmwareVersion(releasedAt, releasedSdk, releasedUser);
    return at.getVersion() == releasedAt.getVersion() &&
           sdk.getVersion() == releasedSdk.getVersion() &&
           user.getVersion() == releasedUser.getVersion();
}
