// Replies about the module's mode, DHCP state, connection settings, addresses and links.
#include <regex>

#include "OrbDevices/Wifi/Qor_WifiEsp82xx.h"
#include "Runtime/Qor_StringTo.h"

namespace {

// The value of the first digit of a run of digits; false when none stands at the cursor.
bool firstDigit(uint8_t& value, size_t& cursor, const std::string& reply) {
    std::string digits;
    if (!Qor_WifiEsp82xx::parseNumString(digits, cursor, reply)) return false;
    // Only the first digit counts, so a run of 12 gives 1. When no digit is found the value is
    // left as the caller had it, and some callers carry on with it.
    value = static_cast<uint8_t>(digits[0] - '0');
    return true;
}

// The echo, its line ends and the answer's label; false, raising nothing, when one is missing.
bool passEchoAndLabel(size_t& cursor, const std::string& reply, const char* echo,
                      const char* label) {
    // The cursor belongs to the caller and may already have passed the echo when the label turns
    // out to be missing, so after false it does not mark the start of the reply.
    if (!Qor_WifiEsp82xx::parsePattern(cursor, reply, echo)) return false;
    Qor_WifiEsp82xx::removeNewLineChar(cursor, reply);
    return Qor_WifiEsp82xx::parsePattern(cursor, reply, label);
}

// Expects a comma and then a quoted string, as in ,"TCP". The field is cleared first, so a missing
// comma leaves it empty instead of holding an earlier link's text.
bool quotedField(std::string& field, size_t& cursor, const std::string& reply) {
    field.clear();
    if (cursor >= reply.size() || reply[cursor] != ',') return false;
    ++cursor;
    return Qor_WifiEsp82xx::parseQuotedString(field, cursor, reply);
}

// Takes the text up to the next comma and moves past that comma: from 5000,80,1 it takes 5000 and
// leaves the cursor on 80. An empty field is accepted; without a comma the cursor stays where it
// was.
bool fieldUntilComma(std::string& field, size_t& cursor, const std::string& reply) {
    field.clear();
    const size_t end = reply.find(',', cursor);
    if (end == std::string::npos) return false;
    field = reply.substr(cursor, end - cursor);
    cursor = end + 1;
    return true;
}

// Shared by the current and the stored station settings, which differ only in echo and labels. All
// three lines are required, in the order of the labels. A failure on a later line leaves the
// earlier addresses already written, so the outputs count only on true.
bool parseStaIp(Qor_HostAddress& address, Qor_HostAddress& gateway, Qor_HostAddress& mask,
                const std::string& reply, const char* echo, const char* const (&labels)[3]) {
    size_t cursor = 0;
    if (!Qor_WifiEsp82xx::parsePattern(cursor, reply, echo)) return false;
    Qor_WifiEsp82xx::removeNewLineChar(cursor, reply);
    // This order must match that of the labels handed in, since one index picks both. Swapping
    // either would store the gateway as the address, for instance.
    Qor_HostAddress* outputs[3] = {&address, &gateway, &mask};
    for (int i = 0; i < 3; ++i) {
        if (!Qor_WifiEsp82xx::parsePattern(cursor, reply, labels[i]) ||
            !Qor_WifiEsp82xx::parseHostAddressUntilNewLine(*outputs[i], cursor, reply))
            return false;
        Qor_WifiEsp82xx::removeNewLineChar(cursor, reply);
    }
    return true;
}

}  // namespace

// The flash flag selects the patterns for the stored setting instead of the current one. The
// result depends on the echo, the label and the final OK, not on the number, so a true result can
// come with the mode NONE.
bool Qor_WifiEsp82xx::parseWifiMode(WifiMode& mode, size_t& cursor, const std::string& reply,
                                    bool flash) {
    if (!passEchoAndLabel(cursor, reply, flash ? CWMODE_DEF_Reply_Pattern : CWMODE_Reply_Pattern,
                          flash ? CWMODE_DEF_Reply_Pattern2 : CWMODE_Reply_Pattern2))
        return false;
    std::string digits;
    int number = 0;
    // A missing or unconvertible number is treated as 0, which becomes NONE below. The AT error,
    // if there is one, is raised, but parsing goes on to the OK.
    if (!parseNumString(digits, cursor, reply) || !Qor_StringTo<int>(digits, number, std::dec)) {
        if (getAtError() != Qor_Error_NoError) QOR_SET_ERROR(getAtError(), "");
        number = 0;
    }
    // The range is checked before the cast, so no value outside 1 to 3 reaches the enum this way:
    // 2 is cast as it stands, 4 becomes NONE.
    mode = number >= 1 && number <= 3 ? static_cast<WifiMode>(number) : NONE;
    removeNewLineChar(cursor, reply);
    return parseOkResponse(cursor, reply);
}

// Stores the first digit of the answer as the state. If there is none, the state keeps the
// caller's value and the final OK still decides the result, so callers should initialize it.
bool Qor_WifiEsp82xx::parseDhcp(uint8_t& state, size_t& cursor, const std::string& reply,
                                bool flash) {
    if (!passEchoAndLabel(cursor, reply, flash ? CWDHCP_DEF_Reply_Pattern : CWDHCP_Reply_Pattern,
                          flash ? CWDHCP_DEF_Reply_Pattern2 : CWDHCP_Reply_Pattern2))
        return false;
    if (!firstDigit(state, cursor, reply) && getAtError() != Qor_Error_NoError)
        QOR_SET_ERROR(getAtError(), "");
    removeNewLineChar(cursor, reply);
    return parseOkResponse(cursor, reply);
}

// Unlike parseDhcp, this fails when no digits follow the label, because there is then no setting
// to report.
bool Qor_WifiEsp82xx::parse_CIPMUX(bool& multiple, size_t& cursor, const std::string& reply) {
    if (!passEchoAndLabel(cursor, reply, CIPMUX_Reply_Pattern, CIPMUX_Reply_Pattern2)) return false;
    std::string digits;
    if (!parseNumString(digits, cursor, reply)) {
        if (getAtError() != Qor_Error_NoError) QOR_SET_ERROR(getAtError(), "");
        return false;
    }
    // Any digit other than 0 means true: 0 and 00 give false, 1 and 10 give true. Testing the text
    // avoids a conversion that a long run of digits could overflow.
    multiple = digits.find_first_not_of('0') != std::string::npos;
    removeNewLineChar(cursor, reply);
    return parseOkResponse(cursor, reply);
}

bool Qor_WifiEsp82xx::parse_CIPMODE(uint8_t& mode, size_t& cursor, const std::string& reply) {
    if (!passEchoAndLabel(cursor, reply, CIPMODE_Reply_Pattern2, CIPMODE_Reply_Pattern3))
        return false;
    // A missing digit raises nothing here and leaves the mode unchanged; the OK at the end decides
    // the result.
    firstDigit(mode, cursor, reply);
    removeNewLineChar(cursor, reply);
    return parseOkResponse(cursor, reply);
}

// Lets the byte version check the line and then cuts the address out as text. That version works
// on a copy of the cursor, because the cut needs the line's start and the caller's cursor should
// move only on success.
bool Qor_WifiEsp82xx::parse_CIPAPMAC(std::string& mac, size_t& cursor, bool flash,
                                     const std::string& reply) {
    std::vector<uint8_t> bytes;
    size_t at = cursor;
    if (!parse_CIPAPMAC(bytes, at, flash, reply)) return false;
    // The text as the module wrote it: the 17 characters after the label and its quote.
    const size_t label = std::char_traits<char>::length("+CIPAPMAC_CUR:\"");
    // The label with its quote is 15 characters long, and an address is six pairs of digits with
    // five separators, 6 * 2 + 5 = 17. The same offset serves the stored setting too, so both
    // labels must have the same length.
    mac = reply.substr(cursor + label, 17);
    cursor = at;
    return true;
}

// Turns the address line at the cursor into six bytes. It does not look for the closing OK; the
// cursor is left just behind the matched text for the caller to go on. On false neither the cursor
// nor the bytes have changed.
bool Qor_WifiEsp82xx::parse_CIPAPMAC(std::vector<uint8_t>& mac, size_t& cursor, bool flash,
                                     const std::string& reply) {
    if (cursor >= reply.size()) return false;
    // The expression sees one line at most, so its cost stays bounded whatever follows.
    const size_t lineEnd = reply.find("\r\n", cursor);
    // A line without its line end is taken as incomplete and refused. The text handed to the
    // expression includes the two line-end characters.
    if (lineEnd == std::string::npos) return false;
    const std::string line = reply.substr(cursor, lineEnd + 2 - cursor);
    // Compiling an expression is costly, so both are built once, on the first call that gets this
    // far, and then reused.
    static const std::regex current(CIPAPMAC_Reply_Regex, std::regex::ECMAScript);
    static const std::regex stored(CIPAPMAC_DEF_Reply_Regex, std::regex::ECMAScript);
    std::smatch match;
    // The match has to begin at the first character of the line. That is why adding the match
    // length to the cursor below lands exactly behind the match.
    if (!std::regex_search(line, match, flash ? stored : current,
                           std::regex_constants::match_continuous))
        return false;
    mac.clear();
    // Groups 2 to 7 hold one byte each, in the order written, so the result has six entries
    // whenever this returns true.
    for (int group = 2; group <= 7; ++group) {
        uint8_t value = 0;
        parseMac(match[group].str(), value);
        mac.push_back(value);
    }
    cursor += static_cast<size_t>(match.length(0));
    return true;
}

bool Qor_WifiEsp82xx::parseGetSTAIP(Qor_HostAddress& address, Qor_HostAddress& gateway,
                                    Qor_HostAddress& mask, const std::string& reply) {
    // The order address, gateway, netmask is the one parseStaIp expects for its outputs.
    static const char* const labels[3] = {CIPSTA_IP_Reply_Pattern, CIPSTA_GATEWAY_Reply_Pattern,
                                          CIPSTA_NETMASK_Reply_Pattern};
    return parseStaIp(address, gateway, mask, reply, CIPSTA_QueryReply_Pattern, labels);
}

bool Qor_WifiEsp82xx::parseGetSTAIP_Flash(Qor_HostAddress& address, Qor_HostAddress& gateway,
                                          Qor_HostAddress& mask, const std::string& reply) {
    static const char* const labels[3] = {CIPSTA_DEF_IP_Reply_Pattern,
                                          CIPSTA_DEF_GATEWAY_Reply_Pattern,
                                          CIPSTA_DEF_NETMASK_Reply_Pattern};
    return parseStaIp(address, gateway, mask, reply, CIPSTA_DEF_QueryReply_Pattern, labels);
}

// Reads up to four lines: address and MAC of the access point, then of the station. Each may be
// absent, and its output then keeps the caller's value, but those present must come in this order.
// A reply with only the station's lines skips the first two entries and reads the last two.
bool Qor_WifiEsp82xx::parseIPAddress(Qor_HostAddress& apAddress, Qor_HostAddress& staAddress,
                                     std::vector<uint8_t>& apMac, std::vector<uint8_t>& staMac,
                                     const std::string& reply) {
    size_t cursor = 0;
    if (!parsePattern(cursor, reply, CIFSR_Reply_Pattern)) return false;
    removeNewLineChar(cursor, reply);
    // Exactly one of the two pointers is set in each row, and the loop uses that to choose between
    // reading an address and reading a MAC.
    struct Line {
        const char* label;
        Qor_HostAddress* address;
        std::vector<uint8_t>* mac;
    };
    const Line lines[] = {{CIFSR_APIP_Reply_Pattern, &apAddress, nullptr},
                          {CIFSR_APMAC_Reply_Pattern, nullptr, &apMac},
                          {CIFSR_STAIP_Reply_Pattern, &staAddress, nullptr},
                          {CIFSR_STAMAC_Reply_Pattern, nullptr, &staMac}};
    for (const Line& line : lines) {
        // The label is tried on a copy of the cursor, so an absent line leaves the real cursor in
        // place for the next label.
        size_t probe = cursor;
        if (!parsePattern(probe, reply, line.label)) continue;
        cursor = probe;
        if (cursor >= reply.size() || reply[cursor] != ',') {
            // Only a malformed access point address line raises an error here; for the other lines
            // a missing comma just returns false.
            if (line.address == &apAddress) QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "");
            return false;
        }
        ++cursor;
        const bool read = line.address ? parseHostAddressUntilNewLine(*line.address, cursor, reply)
                                       : parseMacAddress(*line.mac, cursor, reply);
        if (!read) return false;
        removeNewLineChar(cursor, reply);
    }
    // Whatever lines came, the module must have finished its answer.
    return parseOkResponse(cursor, reply);
}

// Reads the overall status digit and then one entry per link. Links are appended without clearing
// the vector, so the caller should pass an empty one, and after a failure it may hold the links
// read so far.
bool Qor_WifiEsp82xx::parseConnectionStatusList(uint8_t& status,
                                                std::vector<NetworkConnectionStatus>& links,
                                                const std::string& reply) {
    size_t cursor = 0;
    if (!passEchoAndLabel(cursor, reply, CIPSTATUS_Reply_Pattern, CIPSTATUS_Reply_Pattern2))
        return false;
    removeNewLineChar(cursor, reply);
    if (!firstDigit(status, cursor, reply) && getAtError() != Qor_Error_NoError)
        QOR_SET_ERROR(getAtError(), "");
    NetworkConnectionStatus link;
    while (true) {
        removeNewLineChar(cursor, reply);
        // The first line without the link label ends the list. No links at all is a valid answer,
        // provided the OK follows.
        if (!parsePattern(cursor, reply, CIPSTATUS_Reply_Pattern3)) break;
        if (!parseConnectionStatus(cursor, link, reply)) return false;
        links.push_back(link);
    }
    return parseOkResponse(cursor, reply);
}

// Reads one entry after its label, in the order link number, type, remote address, remote port,
// local port and server flag. An entry may look like 0,"TCP","address",5000,80,1, which gives link
// 0, ports 5000 and 80, and a server link. Line ends between the fields are skipped.
bool Qor_WifiEsp82xx::parseConnectionStatus(size_t& cursor, NetworkConnectionStatus& link,
                                            const std::string& reply) {
    removeNewLineChar(cursor, reply);
    if (!firstDigit(link.linkId, cursor, reply) && getAtError() != Qor_Error_NoError)
        QOR_SET_ERROR(getAtError(), "");
    if (!quotedField(link.type, cursor, reply)) return false;
    removeNewLineChar(cursor, reply);
    if (!quotedField(link.remoteIp, cursor, reply)) return false;
    removeNewLineChar(cursor, reply);
    // The quoted address stops before its comma, so that comma is consumed here. The two port
    // fields take their trailing comma with them, which leaves the cursor on the flag after the
    // local port.
    if (cursor >= reply.size() || reply[cursor] != ',') return false;
    ++cursor;
    if (!fieldUntilComma(link.remotePort, cursor, reply)) return false;
    removeNewLineChar(cursor, reply);
    if (!fieldUntilComma(link.localPort, cursor, reply)) return false;
    removeNewLineChar(cursor, reply);
    if (cursor >= reply.size()) return false;
    if (reply[cursor] == '0') link.isServer = false;
    if (reply[cursor] == '1') link.isServer = true;
    // The flag is a single character. Stepping over it lets the list loop look for the next link's
    // label.
    ++cursor;
    return true;
}
