// Replies about access points and stations: joining, the current access point, the scan
// list, the joined stations and the access-point configuration.
#include <charconv>

#include "OrbDevices/Wifi/Qor_WifiEsp82xx.h"

namespace {

// The bytes from the cursor up to the separator; false when the reply ends first. The cursor
// is left behind the separator.
bool takeUntil(std::string& field, size_t& cursor, const std::string& reply, char separator) {
    const size_t end = reply.find(separator, cursor);
    if (end == std::string::npos) return false;
    field = reply.substr(cursor, end - cursor);
    cursor = end + 1;
    return true;
}

bool toFloat(const std::string& text, float& value) {
    const char* begin = text.data();
    if (!text.empty() && *begin == '+') ++begin;
    const auto result = std::from_chars(begin, text.data() + text.size(), value);
    return result.ec == std::errc();
}

// A decimal field that is no number gives 0.
template <typename T>
T toDecimalOrZero(const std::string& text) {
    long long value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? static_cast<T>(value) : T{};
}

bool expect(size_t& cursor, const std::string& reply, char c) {
    if (cursor >= reply.size() || reply[cursor] != c) return false;
    ++cursor;
    return true;
}

bool passOneByte(size_t& cursor, const std::string& reply) {
    if (cursor >= reply.size()) return false;
    ++cursor;
    return true;
}

}  // namespace

bool Qor_WifiEsp82xx::parse_CWJAP_Response(size_t cursor, const std::string& reply,
                                           const std::string& echo) {
    _joinDisconnected = _joinConnected = _joinGotIp = false;
    const bool echoFound = parsePattern(cursor, reply, echo);
    if (!echoFound && getAtError() != Qor_Error_NoError) QOR_SET_ERROR(getAtError(), "");
    const size_t afterEcho = cursor;
    while (cursor < reply.size()) {
        removeNewLineChar(cursor, reply);
        if (parsePattern(cursor, reply, WIFI_DISCONNECTED_Pattern)) {
            _joinDisconnected = true;
        } else if (parsePattern(cursor, reply, WIFI_CONNECTED_Pattern)) {
            _joinConnected = true;
        } else if (_joinConnected && parsePattern(cursor, reply, WIFI_GOT_IP_Pattern)) {
            _joinGotIp = true;
        } else if (_joinGotIp && parsePattern(cursor, reply, OK_Pattern)) {
            return true;
        } else if (parsePattern(cursor, reply, CWJAP_Reply_ErrorPattern)) {
            std::string digits;
            uint8_t reason = 0;
            if (!parseNumString(digits, cursor, reply) || !parseNumber(digits, reason)) {
                QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "");
                return false;
            }
            if (reason == 1) QOR_SET_ERROR(Qor_Error_Qor_TimeOut, "");
            if (reason == 2) QOR_SET_ERROR(Qor_Error_WrongPassword, "");
            if (reason == 3) QOR_SET_ERROR(Qor_Error_AccessPointNotFound, "");
            if (reason == 4) QOR_SET_ERROR(Qor_Error_UnknownError, "");
            return false;
        } else if (cursor < reply.size()) {
            ++cursor;
        }
    }
    // An echo alone is no join: the module must still have answered a final line.
    if (!echoFound) return false;
    size_t finalLine = afterEcho;
    return parseOkResponse(finalLine, reply);
}

bool Qor_WifiEsp82xx::parseJAP(WifiAP& accessPoint, size_t& cursor, const std::string& reply,
                               bool flash) {
    if (!parsePattern(cursor, reply, flash ? CWJAP_DEF_Reply_Pattern : CWJAP_Reply_Pattern))
        return false;
    removeNewLineChar(cursor, reply);
    if (parsePattern(cursor, reply, flash ? CWJAP_DEF_Reply_Pattern2 : CWJAP_Reply_Pattern2)) {
        std::string field;
        if (!parseQuotedString(accessPoint.ssid, cursor, reply) || !expect(cursor, reply, ',') ||
            !parseMacAddress(accessPoint.mac, cursor, reply) || !expect(cursor, reply, ',') ||
            !takeUntil(field, cursor, reply, ','))
            return false;
        accessPoint.channel = toDecimalOrZero<uint8_t>(field);
        if (!takeUntil(field, cursor, reply, '\r') || !toFloat(field, accessPoint.rssi))
            return false;
        removeNewLineChar(cursor, reply);
        if (!parseOkResponse(cursor, reply)) return false;
        accessPoint.valid = true;
        return true;
    }
    if (parsePattern(cursor, reply, NO_AP_Pattern)) {
        accessPoint.valid = false;
        return true;
    }
    if (parsePattern(cursor, reply, BUSY_Pattern))
        QOR_SET_ERROR(Qor_Error_TryAgain, "Esp82xx Reply Busy...");
    else
        QOR_SET_ERROR(Qor_Error_UnknownError, "");
    return false;
}

bool Qor_WifiEsp82xx::parseListAccessPoint(std::vector<WifiAP>& accessPoints,
                                           const std::string& reply) {
    size_t cursor = 0;
    if (!parsePattern(cursor, reply, CWLAP_Reply_Pattern)) return false;
    removeNewLineChar(cursor, reply);
    if (reply.find(ERROR_Pattern, cursor) != std::string::npos) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "");
        return false;
    }
    WifiAP entry;
    while (parsePattern(cursor, reply, CWLAP_Reply_Pattern2)) {
        if (!parseAccessPoint(cursor, entry, reply)) return false;
        accessPoints.push_back(entry);
    }
    return parseOkResponse(cursor, reply);
}

bool Qor_WifiEsp82xx::parseAccessPoint(size_t& cursor, WifiAP& accessPoint,
                                       const std::string& reply) {
    accessPoint.valid = false;
    if (cursor >= reply.size()) return false;
    const char ecn = reply[cursor++];
    accessPoint.encryption = ecn >= '0' && ecn <= '4' ? static_cast<WifiEcn>(ecn - '0') : UNKNOWN;
    std::string field;
    if (!expect(cursor, reply, ',') || !parseQuotedString(accessPoint.ssid, cursor, reply) ||
        !expect(cursor, reply, ',') || !takeUntil(field, cursor, reply, ',') ||
        !toFloat(field, accessPoint.rssi))
        return false;
    accessPoint.mac.clear();
    if (!expect(cursor, reply, '"')) return false;
    std::string group;
    while (true) {
        if (cursor >= reply.size()) return false;
        const char c = reply[cursor++];
        if (c == ':' || c == '"') {
            uint8_t value = 0;
            if (!parseMac(group, value)) return false;
            accessPoint.mac.push_back(value);
            group.clear();
            if (c == '"') break;
        } else {
            group.push_back(c);
        }
    }
    if (!expect(cursor, reply, ',')) return false;
    if (!takeUntil(field, cursor, reply, ',') || cursor >= reply.size()) return false;
    accessPoint.channel = toDecimalOrZero<uint8_t>(field);
    if (!takeUntil(field, cursor, reply, ',') || cursor >= reply.size()) return false;
    accessPoint.frequencyOffset = toDecimalOrZero<int32_t>(field);
    if (!takeUntil(field, cursor, reply, ')')) return false;
    accessPoint.frequencyCalibration = toDecimalOrZero<int32_t>(field);
    accessPoint.valid = true;
    return true;
}

bool Qor_WifiEsp82xx::parseListSTAConnected(std::vector<StationConnected>& stations,
                                            const std::string& reply) {
    size_t cursor = 0;
    if (!parsePattern(cursor, reply, CWLIF_Reply_Pattern)) return false;
    StationConnected station;
    while (true) {
        removeNewLineChar(cursor, reply);
        if (cursor >= reply.size()) return false;
        if (reply[cursor] == 'O') return cursor + 1 < reply.size() && reply[cursor + 1] == 'K';
        if (!parseSTAConnected(cursor, station, reply)) return false;
        stations.push_back(station);
    }
}

bool Qor_WifiEsp82xx::parseSTAConnected(size_t& cursor, StationConnected& station,
                                        const std::string& reply) {
    uint32_t address = 0;
    for (int i = 0; i < 4; ++i) {
        std::string digits;
        uint8_t octet = 0;
        if (!parseNumString(digits, cursor, reply) || !parseNumber(digits, octet) ||
            !passOneByte(cursor, reply))
            return false;
        address = (address << 8) | octet;
    }
    station.ip = Qor_HostAddress(address);
    station.mac.clear();
    for (int i = 0; i < 6; ++i) {
        if (cursor + 2 > reply.size()) return false;
        uint8_t value = 0;
        if (!parseMac(reply.substr(cursor, 2), value)) return false;
        cursor += 2;
        station.mac.push_back(value);
        if (!passOneByte(cursor, reply)) return false;
    }
    return true;
}

bool Qor_WifiEsp82xx::parse_GET_CWSAP(std::string& ssid, std::string& password, uint8_t& channel,
                                      WifiEcn& encryption, int32_t& maxConnections,
                                      bool& ssidHidden, const std::string& reply, bool flash) {
    size_t cursor = 0;
    if (!parsePattern(cursor, reply, flash ? CWSAP_DEF_Reply_Pattern2 : CWSAP_CUR_Reply_Pattern2))
        return false;
    if (!parseQuotedString(ssid, cursor, reply) || !parseComma(cursor, reply) ||
        !parseQuotedString(password, cursor, reply) || !parseComma(cursor, reply))
        return false;
    int32_t number = 0;
    if (!parseInteger(number, cursor, reply) || !parseComma(cursor, reply)) return false;
    channel = static_cast<uint8_t>(number);
    if (!parseInteger(number, cursor, reply)) return false;
    if (number >= 5) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError,
                      "value received for ECN cannot match an ECN value");
        return false;
    }
    encryption = static_cast<WifiEcn>(number);
    if (!parseComma(cursor, reply) || !parseInteger(maxConnections, cursor, reply) ||
        !parseComma(cursor, reply) || !parseInteger(number, cursor, reply))
        return false;
    ssidHidden = number > 0;
    return true;
}
