// DHCP, addresses and MACs of both sides, and the module's own connections.
#include "ObjectModel/Qor_Device.h"
#include "OrbDevices/Wifi/Qor_WifiEsp82xx.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {

bool digitsOnly(const std::string& text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// An address text as the module takes it: four numbers 0..255, rewritten canonically.
bool canonicalIpv4(const std::string& text, std::string& out) {
    unsigned parts[4] = {};
    size_t cursor = 0;
    for (int i = 0; i < 4; ++i) {
        const size_t begin = cursor;
        unsigned value = 0;
        while (cursor < text.size() && text[cursor] >= '0' && text[cursor] <= '9' &&
               cursor - begin < 3)
            value = value * 10 + unsigned(text[cursor++] - '0');
        if (cursor == begin || value > 255) return false;
        parts[i] = value;
        if (i < 3) {
            if (cursor >= text.size() || text[cursor] != '.') return false;
            ++cursor;
        }
    }
    if (cursor != text.size()) return false;
    out = std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." +
          std::to_string(parts[2]) + "." + std::to_string(parts[3]);
    return true;
}

bool refuse(const char* message) {
    Qor_Object::setErrorD(Qor_Error_InvalidArgument, message);
    return false;
}

}  // namespace

bool Qor_WifiEsp82xx::pSetDhcpState(uint8_t side, bool enable, bool flash) {
    std::string number;
    if (!parseString(side, number)) return false;
    const std::string echo = std::string(flash ? CWDHCP_DEF_Exec_Pattern : CWDHCP_Exec_Pattern) +
                             number + (enable ? ",1" : ",0");
    Qor_MutexLocker locker(_wifiDevice);
    if (!pExchange({Precheck::Device, false, "", echo + "\r\n", 200})) return false;
    return echoThenOk(echo, false);
}

bool Qor_WifiEsp82xx::pGetDhcpState(uint8_t& state, bool flash) {
    if (!pExchange({Precheck::Device, true, flash ? CWDHCP_DEF_Reply_Pattern : CWDHCP_Reply_Pattern,
                    flash ? CWDHCP_DEF_Query_Pattern : CWDHCP_Query_Pattern, 2000}))
        return false;
    size_t cursor = 0;
    return parseDhcp(state, cursor, getReply(), flash);
}

bool Qor_WifiEsp82xx::getDhcpState(bool& station, bool& accessPoint, bool flash) {
    Qor_MutexLocker locker(_wifiDevice);
    uint8_t state = 0;
    if (!pGetDhcpState(state, flash)) return false;
    station = (state & 2) != 0;
    accessPoint = (state & 1) != 0;
    return true;
}

bool Qor_WifiEsp82xx::getStationDhcpState(bool& enabled, bool flash) {
    bool scratch = false;
    return getDhcpState(enabled, scratch, flash);
}

bool Qor_WifiEsp82xx::getAccessPointDhcpState(bool& enabled, bool flash) {
    bool scratch = false;
    return getDhcpState(scratch, enabled, flash);
}

bool Qor_WifiEsp82xx::setDhcpState(bool station, bool accessPoint, bool flash) {
    if (station == accessPoint) return pSetDhcpState(2, accessPoint, flash);
    return pSetDhcpState(0, accessPoint, flash) && pSetDhcpState(1, station, flash);
}

bool Qor_WifiEsp82xx::setStationDhcpState(bool enable, bool flash) {
    return pSetDhcpState(1, enable, flash);
}

bool Qor_WifiEsp82xx::setAccessPointDhcpState(bool enable, bool flash) {
    return pSetDhcpState(0, enable, flash);
}

bool Qor_WifiEsp82xx::AP_setDhcp(bool enable, const std::string& leaseTime,
                                 const std::string& startIp, const std::string& endIp, bool flash) {
    if (!digitsOnly(leaseTime) || leaseTime.size() > 10) return refuse("lease time: digits only");
    std::string first, last;
    if (!canonicalIpv4(startIp, first) || !canonicalIpv4(endIp, last))
        return refuse("argument can only be Ipv4");
    std::string echo = std::string(flash ? CWDHCPS_DEF_Exec_Pattern : CWDHCPS_Exec_Pattern) +
                       (enable ? "1," : "0,") + leaseTime + ",";
    appendQuoted(echo, first, 15);
    echo += ",";
    appendQuoted(echo, last, 15);
    Qor_MutexLocker locker(_wifiDevice);
    if (!pExchange({Precheck::Open, false, "", echo + "\r\n", 2000})) return false;
    return echoThenOk(echo);
}

bool Qor_WifiEsp82xx::AP_setIp(const std::string& address, bool flash) {
    std::string canonical;
    if (!canonicalIpv4(address, canonical)) return refuse("argument can only be Ipv4");
    std::string echo = flash ? CIPAP_DEF_Exec_Pattern : CIPAP_Exec_Pattern;
    appendQuoted(echo, canonical, 15);
    Qor_MutexLocker locker(_wifiDevice);
    if (!pExchange({Precheck::Open, false, "", echo + "\r\n", 500})) return false;
    return echoThenOk(echo);
}

namespace {

// "aa:bb:cc:dd:ee:ff" rewritten in lower case; anything else refused.
bool canonicalMac(const std::string& text, std::string& out) {
    std::vector<uint8_t> bytes;
    if (text.size() != 17 || !Qor_WifiEsp82xx::parseMacAddress(text, bytes)) return false;
    static const char* hex = "0123456789abcdef";
    out.clear();
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i) out += ':';
        out += hex[bytes[i] >> 4];
        out += hex[bytes[i] & 15];
    }
    return true;
}

}  // namespace

bool Qor_WifiEsp82xx::AP_setMac(const std::string& mac, bool flash) {
    std::string canonical;
    if (!canonicalMac(mac, canonical)) return refuse("not a MAC address");
    std::string echo = flash ? CIPAPMAC_DEF_Exec_Pattern : CIPAPMAC_Exec_Pattern;
    appendQuoted(echo, canonical, 17);
    Qor_MutexLocker locker(_wifiDevice);
    if (!pExchange({Precheck::Open, false, "", echo + "\r\n", 500})) return false;
    return echoThenOk(echo);
}

bool Qor_WifiEsp82xx::STA_setMac(const std::string& mac, bool flash) {
    std::string canonical;
    if (!canonicalMac(mac, canonical)) return refuse("not a MAC address");
    std::string echo = flash ? CIPSTAMAC_DEF_Exec_Pattern : CIPSTAMAC_Exec_Pattern;
    appendQuoted(echo, canonical, 17);
    Qor_MutexLocker locker(_wifiDevice);
    if (!pExchange({Precheck::Open, false, "", echo + "\r\n", 500})) return false;
    return echoThenOk(echo);
}

bool Qor_WifiEsp82xx::AP_getMac(std::string& mac, bool flash) {
    Qor_MutexLocker locker(_wifiDevice);
    if (!openCheck()) return false;
    if (!_at || !_at->isAtStarted()) {
        QOR_SET_ERROR(Qor_Error_DEVICE_WifiAdapterIsDefective, std::string());
        return false;
    }
    const char* echo = flash ? CIPAPMAC_DEF_Query_Reply_Pattern : CIPAPMAC_Query_Reply_Pattern;
    if (!pExchange({Precheck::None, false, echo,
                    flash ? CIPAPMAC_DEF_Query_Pattern : CIPAPMAC_Query_Pattern, 500}))
        return false;
    const std::string reply = getReply();
    size_t cursor = reply.find(echo);
    if (cursor == std::string::npos) return false;
    cursor += std::char_traits<char>::length(echo);
    removeNewLineChar(cursor, reply);
    std::string read;
    if (!parse_CIPAPMAC(read, cursor, flash, reply)) return false;
    removeNewLineChar(cursor, reply);
    if (!parseOkResponse(cursor, reply)) return false;
    mac = read;
    return true;
}

bool Qor_WifiEsp82xx::checkStationIp(const Qor_HostAddress& address, const Qor_HostAddress& gateway,
                                     const Qor_HostAddress& mask) {
    if (!address.isIpv4() || !gateway.isIpv4() || !mask.isIpv4())
        return refuse("argument can only be Ipv4");
    if (gateway.toIPv4Address() == 0) return refuse("ESPxx do not support gateway set to 0.0.0.0");
    if (mask.toIPv4Address() == 0) return refuse("ESPxx do not support mask set to 0.0.0.0");
    return true;
}

bool Qor_WifiEsp82xx::STA_setIp(const Qor_HostAddress& address, const Qor_HostAddress& gateway,
                                const Qor_HostAddress& mask, bool flash) {
    if (!checkStationIp(address, gateway, mask)) return false;
    const std::string head = flash ? CIPSTA_DEF_Exec_Pattern : CIPSTA_Exec_Pattern;
    const std::string command = head + "\"" + address.toString() + "\",\"" + gateway.toString() +
                                "\",\"" + mask.toString() + "\"\r\n";
    Qor_MutexLocker locker(_wifiDevice);
    if (!pExchange({Precheck::Open, false, "", command, 500})) return false;
    return echoThenOk(head);
}

bool Qor_WifiEsp82xx::pSTA_getIp(Qor_HostAddress& address, Qor_HostAddress& gateway,
                                 Qor_HostAddress& mask, bool flash) {
    if (!lockedOnce()) return false;
    if (!pExchange({Precheck::Device, false,
                    flash ? CIPSTA_DEF_QueryReply_Pattern : CIPSTA_QueryReply_Pattern,
                    flash ? CIPSTA_DEF_Query_Pattern : CIPSTA_Query_Pattern, 2000}))
        return false;
    return flash ? parseGetSTAIP_Flash(address, gateway, mask, getReply())
                 : parseGetSTAIP(address, gateway, mask, getReply());
}

bool Qor_WifiEsp82xx::getIpAddress(Qor_HostAddress& apAddress, Qor_HostAddress& staAddress,
                                   std::vector<uint8_t>& apMac, std::vector<uint8_t>& staMac) {
    Qor_MutexLocker locker(_wifiDevice);
    if (!pExchange({Precheck::Device, true, CIFSR_Reply_Pattern, CIFSR_Exec_Pattern, 2000}))
        return false;
    const std::string reply = getReply();
    if (parseIPAddress(apAddress, staAddress, apMac, staMac, reply)) return true;
    parseError(reply);
    return false;
}

bool Qor_WifiEsp82xx::isDhcpReleaseSupported() {
    return getCachedFirmwareInfo().userCodeVersion.getVersion() >= DhcpReleaseUserCodeVersion;
}

bool Qor_WifiEsp82xx::releaseDhcp() {
    if (!isDhcpReleaseSupported()) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    Qor_MutexLocker locker(_wifiDevice);
    if (!pExchange(
            {Precheck::Device, false, VORN_DHCPR_Reply_Pattern, VORN_DHCPR_Exe_Pattern, 2000}))
        return false;
    // The module's own verdict counts, not only that it answered.
    size_t cursor = 0;
    return parseOkResponse(cursor, getReply());
}

// Connections.

bool Qor_WifiEsp82xx::startConnection(uint8_t link, std::string type, std::string remoteAddress,
                                      std::string remotePort, std::string keepAlive,
                                      std::string udpLocalPort, std::string udpMode) {
    std::string echo = CIPSTART_Exec_Pattern;
    if (link <= 4) {
        echo += char('0' + link);
        echo += ",";
    } else if (link != 255) {
        return false;
    }
    if (type != "TCP" && type != "UDP" && type != "SSL") return false;
    std::string address;
    if (!canonicalIpv4(remoteAddress, address) || !digitsOnly(remotePort) || remotePort.size() > 5)
        return false;
    echo += "\"" + type + "\",\"" + address + "\"," + remotePort;
    if (type == "UDP") {
        if (!udpLocalPort.empty()) {
            if (!digitsOnly(udpLocalPort) || udpLocalPort.size() > 5) return false;
            echo += "," + udpLocalPort;
            if (!udpMode.empty()) {
                if (!digitsOnly(udpMode) || udpMode.size() > 1) return false;
                echo += "," + udpMode;
            }
        }
    } else if (!keepAlive.empty()) {
        if (!digitsOnly(keepAlive) || keepAlive.size() > 4) return false;
        echo += "," + keepAlive;
    }
    Qor_MutexLocker locker(_wifiDevice);
    if (!pExchange({Precheck::Open, false, "", echo + "\r\n", 200})) return false;
    std::string reply = getReply();
    size_t cursor = 0;
    if (!parsePattern(cursor, reply, echo)) return false;
    if (reply.find(OK_Pattern, cursor) != std::string::npos) return true;
    if (reply.find(ERROR_Pattern, cursor) != std::string::npos) return false;
    initWaitReply();
    if (!waitAtReply(500)) {
        catchAtError(Qor_Object::getLastError());
        return false;
    }
    // The second reply must end in OK too, not only arrive.
    reply = getReply();
    cursor = 0;
    removeNewLineChar(cursor, reply);
    return parseOkResponse(cursor, reply);
}

bool Qor_WifiEsp82xx::enableMultipleConnections(bool on) {
    const std::string echo = std::string(CIPMUX_Exec_Pattern) + (on ? "1" : "0");
    Qor_MutexLocker locker(_wifiDevice);
    if (!pExchange({Precheck::Open, false, "", echo + "\r\n", 500})) return false;
    return echoThenOk(echo);
}

bool Qor_WifiEsp82xx::getMultipleConnections(bool& multiple) {
    Qor_MutexLocker locker(_wifiDevice);
    if (!pExchange({Precheck::Device, true, "", CIPMUX_Query_Pattern, 2000, true})) return false;
    size_t cursor = 0;
    return parse_CIPMUX(multiple, cursor, getReply());
}

bool Qor_WifiEsp82xx::setTransferMode(uint8_t mode) {
    const std::string echo = std::string(CIPMODE_Exec_Pattern) + (mode ? "1" : "0");
    Qor_MutexLocker locker(_wifiDevice);
    if (!pExchange({Precheck::Device, false, "", echo + "\r\n", 200})) return false;
    return echoThenOk(echo, false);
}

bool Qor_WifiEsp82xx::getTransferMode(uint8_t& mode) {
    Qor_MutexLocker locker(_wifiDevice);
    if (!pExchange({Precheck::Device, true, "", CIPMODE_Query_Pattern, 2000})) return false;
    size_t cursor = 0;
    return parse_CIPMODE(mode, cursor, getReply());
}

bool Qor_WifiEsp82xx::getListConnectionStatus(uint8_t& status,
                                              std::vector<NetworkConnectionStatus>& links) {
    links.clear();
    Qor_MutexLocker locker(_wifiDevice);
    if (!pExchange({Precheck::Device, false, "", CIPSTATUS_Exec_Pattern, 2000, true})) return false;
    return parseConnectionStatusList(status, links, getReply());
}

bool Qor_WifiEsp82xx::sendData(bool multiple, int32_t link, int32_t length, uint8_t kind,
                               std::string data, std::string extra) {
    std::string echo = CIPSEND_Exec_Pattern;
    std::string number;
    if (multiple) {
        if (link < 0 || link > 98 || !parseString(uint8_t(link), number)) return false;
        echo += number + ",";
    }
    if (length < 0 || length > 98 || !parseString(uint8_t(length), number)) return false;
    echo += number;
    if (kind == 1) {
        for (const char c : data + extra)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
        echo += data + "," + extra;
    }
    Qor_MutexLocker locker(_wifiDevice);
    if (!pExchange({Precheck::Device, false, "", echo + "\r\n", 200, true})) return false;
    if (!echoThenOk(echo, false)) {
        _at->pEnableAtForwarding(false);
        return false;
    }
    initWaitReply();
    if (!_at->pSendAtCommand(data, SendTimeOutMs)) {
        abortWaitReply();
        _at->pEnableAtForwarding(false);
        return false;
    }
    if (!waitAtReply(200)) {
        _at->pEnableAtForwarding(false);
        return false;
    }
    const std::string reply = getReply();
    size_t cursor = 0;
    removeNewLineChar(cursor, reply);
    const bool ok = parseOkResponse(cursor, reply);
    _at->pEnableAtForwarding(false);
    return ok;
}

bool Qor_WifiEsp82xx::closeConnection(bool withLink, int32_t link) {
    std::string command = CIPCLOSE_Exec_Pattern;
    if (withLink) {
        std::string number;
        if (link < 0 || link > 98 || !parseString(uint8_t(link), number)) return false;
        command += "=" + number;
    }
    Qor_MutexLocker locker(_wifiDevice);
    if (!pExchange({Precheck::Device, false, "", command + "\r\n", 2000})) return false;
    const std::string reply = getReply();
    size_t cursor = 0;
    removeNewLineChar(cursor, reply);
    return parseOkResponse(cursor, reply);
}
