// Start-up, maintenance, Wi-Fi mode, station and access-point operations.
#include <cstdio>

#include "ObjectModel/Qor_Device.h"
#include "OrbDevices/Qor_OrbDevice.h"
#include "OrbDevices/Wifi/Qor_WifiEsp82xx.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Thread.h"

#ifndef QOR_WIFI_AP_PREFIX
#define QOR_WIFI_AP_PREFIX "QOR"
#endif

namespace {

constexpr size_t MaxSsid = 32;
constexpr size_t MaxPassword = 64;

}  // namespace

const char* const Qor_WifiEsp82xx::UartDataBits[4] = {"5", "6", "7", "8"};
const char* const Qor_WifiEsp82xx::UartStopBits[3] = {"1", "2", "3"};
const char* const Qor_WifiEsp82xx::UartParity[3] = {"0", "1", "2"};
const char* const Qor_WifiEsp82xx::UartFlowControl[4] = {"0", "1", "2", "3"};

std::string Qor_WifiEsp82xx::getAccessPointPrefix() { return QOR_WIFI_AP_PREFIX; }

bool Qor_WifiEsp82xx::appendQuoted(std::string& command, const std::string& text,
                                   size_t maxLength) {
    if (text.size() > maxLength) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "text too long for the module");
        return false;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            wipe(quoted);
            QOR_SET_ERROR(Qor_Error_InvalidArgument, "control byte in a module text");
            return false;
        }
        if (c == '"' || c == ',' || c == '\\') quoted += '\\';
        quoted += c;
    }
    command += quoted + "\"";
    wipe(quoted);
    return true;
}

void Qor_WifiEsp82xx::wipe(std::string& text) {
    volatile char* bytes = text.data();
    for (size_t i = 0; i < text.size(); ++i) bytes[i] = 0;
    text.clear();
}

bool Qor_WifiEsp82xx::initWifi() {
    if (!_wifiDevice || !_at) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, std::string());
        return false;
    }
    _espDefective = false;
    Qor_EthernetInterface::NetworkStatus status = Qor_EthernetInterface::NetworkStatus_Booting;
    const Qor_HighResolutionTimer timer;
    for (;;) {
        if (!getNetworkStatusPartiallyOpened(status)) return false;
        if (status != Qor_EthernetInterface::NetworkStatus_Booting ||
            timer.getElapsedMilliSeconds() >= getInitWifiLimitMs())
            break;
        Qor_Thread::msleep(200);
    }
    if (status == Qor_EthernetInterface::NetworkStatus_Booting ||
        status == Qor_EthernetInterface::NetworkStatus_PeripheralInitFailed) {
        _espDefective = true;
        deinitWifi();
        QOR_SET_ERROR(Qor_Error_DEVICE_WifiAdapterIsDefective, std::string());
        return false;
    }
    if (status == Qor_EthernetInterface::NetworkStatus_FeedbackNotSupported) {
        deinitWifi();
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    return _at->startAt();
}

bool Qor_WifiEsp82xx::deinitWifi() {
    {
        std::lock_guard<std::mutex> lock(_cacheMutex);
        _firmwareInfo.valid = false;
    }
    if (!_at) return false;
    if (_at->isAtStarted()) _at->stopAt();
    return true;
}

bool Qor_WifiEsp82xx::waitReady(uint32_t timeOutMs) {
    Qor_MutexLocker locker(_wifiDevice);
    return pWaitESP82xxReady(timeOutMs);
}

bool Qor_WifiEsp82xx::testAT() {
    Qor_MutexLocker locker(_wifiDevice);
    return deviceCheck() && checkEsp82xx() && pTestAt();
}

bool Qor_WifiEsp82xx::resetAT() {
    Qor_MutexLocker locker(_wifiDevice);
    Exchange exchange{Precheck::Device, true, "", RST_Exec_Pattern, 2000, true};
    if (!pExchange(exchange)) return false;
    size_t cursor = 0;
    return parseOkResponse(cursor, getReply());
}

bool Qor_WifiEsp82xx::restoreAT() {
    Qor_MutexLocker locker(_wifiDevice);
    if (!pExchange({Precheck::Device, false, "", RESTORE_Exec_Pattern, 2000})) return false;
    size_t cursor = 0;
    return parseOkResponse(cursor, getReply());
}

bool Qor_WifiEsp82xx::setUart(const std::string& baud, uint32_t dataBits, uint32_t stopBits,
                              uint32_t parity, uint32_t flowControl, bool flash) {
    bool digits = !baud.empty() && baud.size() <= 8;
    for (const char c : baud) digits = digits && c >= '0' && c <= '9';
    if (!digits || dataBits > 3 || stopBits > 2 || parity > 2 || flowControl > 3) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "serial-line setting out of its table");
        return false;
    }
    const std::string echo = std::string(flash ? UART_DEF_Exec_Pattern : UART_Exec_Pattern) + baud +
                             "," + UartDataBits[dataBits] + "," + UartStopBits[stopBits] + "," +
                             UartParity[parity] + "," + UartFlowControl[flowControl];
    Qor_MutexLocker locker(_wifiDevice);
    if (!pExchange({Precheck::Open, false, "", echo + "\r\n", 2000})) return false;
    return echoThenOk(echo);
}

bool Qor_WifiEsp82xx::getWifiMode(WifiMode& mode, bool flash) {
    Qor_MutexLocker locker(_wifiDevice);
    return pGetWifiMode(mode, flash);
}

bool Qor_WifiEsp82xx::setWifiMode(WifiMode mode, bool flash) {
    Qor_MutexLocker locker(_wifiDevice);
    return pSetWifiMode(mode, flash);
}

bool Qor_WifiEsp82xx::pGetWifiMode(WifiMode& mode, bool flash) {
    if (!lockedOnce()) return false;
    if (!pExchange({Precheck::Device, true, flash ? CWMODE_DEF_Reply_Pattern : CWMODE_Reply_Pattern,
                    flash ? CWMODE_DEF_Query_Pattern : CWMODE_Query_Pattern, 2000}))
        return false;
    size_t cursor = 0;
    return parseWifiMode(mode, cursor, getReply(), flash);
}

bool Qor_WifiEsp82xx::pSetWifiMode(WifiMode mode, bool flash) {
    if (!lockedOnce()) return false;
    if (mode != STATION && mode != ACCESSPOINT && mode != DUAL) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, std::string());
        return false;
    }
    const std::string command = std::string(flash ? CWMODE_DEF_Exec_Pattern : CWMODE_Exec_Pattern) +
                                char('0' + mode) + "\r\n";
    if (!pExchange({Precheck::Device, false, "", command, 2000})) return false;
    size_t cursor = 0;
    return parseOkResponse(cursor, getReply());
}

bool Qor_WifiEsp82xx::pGetFirmwareVersion(ExtendedFirmwareVersion& atVersion,
                                          FirmwareVersion& sdkVersion, uint64_t& compileTime,
                                          FirmwareVersion& userCodeVersion) {
    if (!openCheck()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceDisconnected, std::string());
        return false;
    }
    if (!_at || !_at->isAtStarted()) {
        QOR_SET_ERROR(Qor_Error_DEVICE_WifiAdapterIsDefective, std::string());
        return false;
    }
    if (!pExchange({Precheck::None, false, GMR_Reply_Pattern, GMR_Exec_Pattern, 4000}))
        return false;
    return parseFirmwareVersion(atVersion, sdkVersion, compileTime, userCodeVersion, getReply());
}

bool Qor_WifiEsp82xx::updateFirmwareInfoCache(bool force) {
    Qor_MutexLocker locker(_wifiDevice);
    FirmwareInfo info = getCachedFirmwareInfo();
    if (info.valid && !force) return true;
    info.valid = pGetFirmwareVersion(info.atVersion, info.sdkVersion, info.compileTime,
                                     info.userCodeVersion);
    std::lock_guard<std::mutex> lock(_cacheMutex);
    _firmwareInfo = info;
    return info.valid;
}

bool Qor_WifiEsp82xx::getEspFirmwareInfos(FirmwareInfo& info) {
    const bool valid = updateFirmwareInfoCache(false);
    info = getCachedFirmwareInfo();
    return valid;
}

Qor_WifiEsp82xx::FirmwareInfo Qor_WifiEsp82xx::getCachedFirmwareInfo() const {
    std::lock_guard<std::mutex> lock(_cacheMutex);
    return _firmwareInfo;
}

// Station.

bool Qor_WifiEsp82xx::STA_joinAP(const std::string& ssid, const std::string& password, bool flash,
                                 bool noWait) {
    std::string echo = flash ? CWJAP_DEF_Exec_Pattern : CWJAP_Exec_Pattern;
    if (!appendQuoted(echo, ssid, MaxSsid)) return false;
    echo += ",";
    if (!appendQuoted(echo, password, MaxPassword)) {
        wipe(echo);
        return false;
    }
    std::string command = echo + "\r\n";
    Qor_MutexLocker locker(_wifiDevice);
    bool result = false;
    if (!openCheck() || !_at || !_at->pEnableAtForwarding(true)) {
        wipe(echo);
        wipe(command);
        return false;
    }
    initWaitReply(echo);
    if (noWait) {
        // The outcome comes later as events; the send's own verdict is the result.
        result = _at->pSendAtCommand(command, 0);
    } else if (pSendAndWait(command, 30000)) {
        _at->pEnableAtForwarding(false);
        std::string reply = getReply();
        result = parse_CWJAP_Response(0, reply, echo);
        wipe(reply);
    }
    wipe(echo);
    wipe(command);
    return result;
}

bool Qor_WifiEsp82xx::STA_quitAP() {
    Qor_MutexLocker locker(_wifiDevice);
    if (!pExchange({Precheck::Device, false, "", CWQAP_Exec_Pattern, 2000})) return false;
    size_t cursor = 0;
    return parseOkResponse(cursor, getReply());
}

bool Qor_WifiEsp82xx::STA_getCurrentAccessPoint(WifiAP& accessPoint, bool flash) {
    Qor_MutexLocker locker(_wifiDevice);
    if (!pExchange({Precheck::Device, true, flash ? CWJAP_DEF_Reply_Pattern : CWJAP_Reply_Pattern,
                    flash ? CWJAP_DEF_Query_Pattern : CWJAP_Query_Pattern, 2000}))
        return false;
    size_t cursor = 0;
    return parseJAP(accessPoint, cursor, getReply(), flash);
}

bool Qor_WifiEsp82xx::STA_getListAccessPoint(std::vector<WifiAP>& accessPoints) {
    accessPoints.clear();
    Qor_MutexLocker locker(_wifiDevice);
    if (!pExchange({Precheck::Device, true, CWLAP_Reply_Pattern, CWLAP_Exec_Pattern, 15000}))
        return false;
    return parseListAccessPoint(accessPoints, getReply());
}

bool Qor_WifiEsp82xx::STA_sortListAP(bool sorted) {
    Qor_MutexLocker locker(_wifiDevice);
    if (!pExchange({Precheck::Device, true, "",
                    sorted ? CWLAPOPT_Exec_Pattern : CWLAPOPT_Exec_Pattern2, 200}))
        return false;
    return echoThenOk(CWLAPOPT_Reply_Pattern);
}

bool Qor_WifiEsp82xx::STA_startWps() {
    Qor_MutexLocker locker(_wifiDevice);
    if (!deviceCheck() || !checkEsp82xx()) return false;
    WifiMode mode = NONE;
    if (!pGetWifiMode(mode, false)) return false;
    _modeBeforeWps = mode;
    if (mode != STATION) pSetWifiMode(STATION, false);
    if (!_at->pEnableAtForwarding(true)) return false;
    if (!pWpsExchange("", true, WPS_START_Exec_Pattern, 2000, WPS_START_Success_Pattern))
        return false;
    _wpsActive = true;
    return true;
}

bool Qor_WifiEsp82xx::pWpsExchange(const char* expected, bool listening, const char* command,
                                   uint32_t waitMs, const char* marker) {
    initWaitReply(expected);
    {
        std::lock_guard<std::mutex> lock(_replyMutex);
        _wpsListening = listening;
    }
    if (!pSendAndWait(command, waitMs)) return false;
    const std::string reply = getReply();
    size_t cursor = reply.find(marker);
    if (cursor == std::string::npos) {
        QOR_SET_ERROR(Qor_Error_UnknownError, std::string());
        return false;
    }
    cursor += std::char_traits<char>::length(marker);
    removeNewLineChar(cursor, reply);
    return parseOkResponse(cursor, reply);
}

bool Qor_WifiEsp82xx::STA_stopWps() {
    Qor_MutexLocker locker(_wifiDevice);
    if (!_wpsActive) {
        QOR_SET_ERROR(Qor_Error_UsageError, std::string());
        return false;
    }
    if (!deviceCheck()) return false;
    if (!pWpsExchange(WPS_STOP_Reply_Pattern, false, WPS_STOP_Exec_Pattern, 10000,
                      WPS_STOP_Reply_Pattern))
        return false;
    _wpsActive = false;
    _at->pEnableAtForwarding(false);
    if (_modeBeforeWps != STATION) return pSetWifiMode(_modeBeforeWps, false);
    return true;
}

bool Qor_WifiEsp82xx::isForgetAccessPointSupported() const {
    return getCachedFirmwareInfo().userCodeVersion.getVersion() >= ForgetAccessPointUserCodeVersion;
}

bool Qor_WifiEsp82xx::forgetAccessPoint() {
    if (!isForgetAccessPointSupported()) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    Qor_MutexLocker locker(_wifiDevice);
    if (!pExchange({Precheck::Device, false, VORN_APD_Reply_Pattern, VORN_APD_Exe_Pattern, 2000}))
        return false;
    return getReply().find(OK_Pattern) != std::string::npos;
}

// Access point.

bool Qor_WifiEsp82xx::AP_setApConfiguration(const std::string& ssid, const std::string& password,
                                            uint8_t channel, WifiEcn encryption,
                                            int32_t maxConnections, bool sendMaxConnections,
                                            bool hidden, bool sendHidden, bool flash) {
    std::string number;
    std::string echo = flash ? CWSAP_DEF_Exec_Pattern : CWSAP_Exec_Pattern;
    if (!appendQuoted(echo, ssid, MaxSsid)) return false;
    echo += ",";
    bool built = appendQuoted(echo, password, MaxPassword);
    built = built && parseString(channel, number);
    if (built) echo += "," + number;
    built = built && parseString(uint8_t(encryption), number);
    if (built) echo += "," + number;
    if (built && sendMaxConnections) {
        built = parseString(uint8_t(maxConnections & 0xFF), number);
        if (built) echo += "," + number;
    }
    if (built && sendHidden) echo += hidden ? ",1" : ",0";
    if (!built) {
        wipe(echo);
        return false;
    }
    std::string command = echo + "\r\n";
    wipe(echo);
    Qor_MutexLocker locker(_wifiDevice);
    bool result = pExchange({Precheck::Open, false, "", command, 2000});
    wipe(command);
    if (!result) return false;
    size_t cursor = 0;
    return parseOkResponse(cursor, getReply());
}

bool Qor_WifiEsp82xx::AP_getApConfiguration(std::string& ssid, std::string& password,
                                            uint8_t& channel, WifiEcn& encryption,
                                            int32_t& maxConnections, bool& hidden, bool flash) {
    Qor_MutexLocker locker(_wifiDevice);
    if (!pExchange({Precheck::Device, true,
                    flash ? CWSAP_DEF_Reply_Pattern2 : CWSAP_CUR_Reply_Pattern2,
                    flash ? CWSAP_DEF_Query_Pattern : CWSAP_CUR_Query_Pattern, 2000}))
        return false;
    std::string reply = getReply();
    const bool parsed =
        parse_GET_CWSAP(ssid, password, channel, encryption, maxConnections, hidden, reply, flash);
    wipe(reply);
    return parsed;
}

bool Qor_WifiEsp82xx::configureAutoConnectAp(int32_t channel) {
    std::string name = _wifiDevice ? _wifiDevice->getUid() : std::string();
    std::string password = getDefaultPassword();
    const Qor_OrbDevice* orb = orbDevice();
    const bool withSerial = orb && orb->isSerialNumberValid();
    const uint32_t serial = withSerial ? orb->getSerialNumber() : 0;
    uint8_t used = 1;
    if (channel == -1) {
        used = withSerial ? uint8_t(serial % 3 * 5 + 1) : 1;
    } else {
        used = uint8_t(channel & 0xFF);
    }
    if (withSerial) name = getAccessPointPrefix() + " " + std::to_string(serial);
    const bool result =
        AP_setApConfiguration(name, password, used, WPA_WPA2_PSK, 0, false, true, false, true);
    wipe(password);
    return result;
}

bool Qor_WifiEsp82xx::STA_getListConnectedStations(std::vector<StationConnected>& stations) {
    stations.clear();
    Qor_MutexLocker locker(_wifiDevice);
    if (!pExchange({Precheck::Device, false, "", CWLIF_Exec_Pattern, 500})) return false;
    return parseListSTAConnected(stations, getReply());
}
