// The module's version report ("AT+GMR") and the maker's UPnP and NAT state.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <regex>

#include "OrbDevices/Wifi/Qor_WifiEsp82xx.h"

namespace {

// Backtracking expressions over outside text: no line may be longer than this.
constexpr size_t MaxLineLength = 1024;

bool linesBounded(const std::string& reply) {
    size_t start = 0;
    while (start < reply.size()) {
        size_t end = reply.find('\n', start);
        if (end == std::string::npos) end = reply.size();
        if (end - start > MaxLineLength) return false;
        start = end + 1;
    }
    return true;
}

uint8_t low8(const std::string& digits) {
    unsigned value = 0;
    for (char c : digits) value = (value * 10 + unsigned(c - '0')) & 0xFF;
    return uint8_t(value);
}

bool compileTimeOf(const std::string& text, uint64_t& seconds) {
    static const std::regex dateRegex(
        "([A-Z][a-z]{2})[ ]+([0-9]{1,2}) ([0-9]{4}) (([0-9]{2}:){2}[0-9]{2})");
    std::smatch match;
    if (!std::regex_search(text, match, dateRegex)) return false;
    const std::string date = match[2].length() == 1 ? match[1].str() + " 0" + match[2].str() + " " +
                                                          match[3].str() + " " + match[4].str()
                                                    : match[0].str();
    char month[4] = {};
    int day = 0, year = 0, hours = 0, minutes = 0, secs = 0;
    if (std::sscanf(date.c_str(), "%3s %d %d %d:%d:%d", month, &day, &year, &hours, &minutes,
                    &secs) < 1)
        return false;
    static const char* const months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int monthNumber = -1;
    for (int i = 0; i < 12; ++i)
        if (std::strcmp(month, months[i]) == 0) monthNumber = i;
    if (monthNumber < 0) return false;
    std::tm calendar{};
    calendar.tm_year = year - 1900;
    calendar.tm_mon = monthNumber;
    calendar.tm_mday = day;
    calendar.tm_hour = hours;
    calendar.tm_min = minutes;
    calendar.tm_sec = secs;
    calendar.tm_isdst = -1;
    seconds = static_cast<uint64_t>(std::mktime(&calendar));
    return true;
}

// A decimal field in its record's width; empty or too large fails.
template <typename T>
bool fieldOf(const std::ssub_match& group, T& value) {
    const std::string text = group.str();
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

}  // namespace

bool Qor_WifiEsp82xx::parseFirmwareVersion(ExtendedFirmwareVersion& atVersion,
                                           FirmwareVersion& sdkVersion, uint64_t& compileTime,
                                           FirmwareVersion& userCodeVersion,
                                           const std::string& reply) {
    size_t cursor = 0;
    if (!linesBounded(reply) || !parsePattern(cursor, reply, GMR_Reply_Pattern)) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "");
        return false;
    }
    removeNewLineChar(cursor, reply);
    static const std::regex atRegex(GMR_Reply_AtVersionRegex);
    static const std::regex sdkRegex(GMR_Reply_SdkVersionRegex);
    static const std::regex timeRegex(GMR_Reply_CompileTimeRegex);
    static const std::regex userRegex(GMR_Reply_UserCodeVersionRegex);
    std::smatch match;
    if (!std::regex_search(reply, match, atRegex)) return false;
    const ExtendedFirmwareVersion at(low8(match[1]), low8(match[2]), low8(match[3]),
                                     low8(match[4]));
    cursor += size_t(match.length(0));
    if (!std::regex_search(reply, match, sdkRegex)) return false;
    const FirmwareVersion sdk(low8(match[1]), low8(match[2]), low8(match[3]));
    cursor += size_t(match.length(0));
    if (!std::regex_search(reply, match, timeRegex)) return false;
    cursor += size_t(match.length(0));
    uint64_t time = 0;
    if (!compileTimeOf(match[0].str(), time)) return false;
    FirmwareVersion user;
    if (std::regex_search(reply, match, userRegex)) {
        user = FirmwareVersion(low8(match[1]), low8(match[2]), low8(match[3]));
        cursor += size_t(match.length(0));
    }
    if (cursor > reply.size()) cursor = reply.size();
    removeNewLineChar(cursor, reply);
    if (!parseOkResponse(cursor, reply)) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "");
        return false;
    }
    atVersion = at;
    sdkVersion = sdk;
    compileTime = time;
    userCodeVersion = user;
    return true;
}

bool Qor_WifiEsp82xx::parseNatQueryReply(Qor_InternetInterface::UpnpInformations& informations,
                                         size_t& cursor, const std::string& reply) {
    cursor = 0;
    if (!linesBounded(reply)) return false;
    static const std::regex natRegex(VORN_NAT_Reply_Regex);
    std::smatch match;
    if (!std::regex_search(reply, match, natRegex)) return false;
    Qor_InternetInterface::UpnpInformations read;
    uint8_t octets[4] = {};
    if (!fieldOf(match[1], read.enabled) || !fieldOf(match[2], read.clientState) ||
        !fieldOf(match[3], read.localUdpPort) || !fieldOf(match[4], read.publicUdpPort) ||
        !fieldOf(match[5], read.localTcpPort) || !fieldOf(match[6], read.publicTcpPort) ||
        !fieldOf(match[7], octets[0]) || !fieldOf(match[8], octets[1]) ||
        !fieldOf(match[9], octets[2]) || !fieldOf(match[10], octets[3]) ||
        !fieldOf(match[11], read.lastAction) || !fieldOf(match[12], read.lastErrorCode))
        return false;
    read.externalIpv4Address = uint32_t(octets[0]) << 24 | uint32_t(octets[1]) << 16 |
                               uint32_t(octets[2]) << 8 | octets[3];
    informations = read;
    cursor = size_t(match.position(0) + match.length(0));
    return true;
}
