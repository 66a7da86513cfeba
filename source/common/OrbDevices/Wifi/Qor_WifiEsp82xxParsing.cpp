// The reply-reading primitives of the ESP8266 driver. A reply is outside input: every step
// checks the end before it looks at a byte, and no conversion wraps around.
#include <charconv>

#include "OrbDevices/Wifi/Qor_WifiEsp82xx.h"
#include "Runtime/Qor_StringTo.h"

namespace {

bool isDigitByte(char c) { return c >= '0' && c <= '9'; }

bool isAlphaNumByte(char c) {
    return isDigitByte(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isPrintableByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte <= 0x7E;
}

template <typename Accept>
bool parseRun(std::string& group, size_t& cursor, const std::string& reply, Accept accept) {
    size_t end = cursor;
    while (end < reply.size() && accept(reply[end])) ++end;
    if (end == cursor) return false;
    group = reply.substr(cursor, end - cursor);
    cursor = end;
    return true;
}

// Passes one byte, whatever it is; false at the end.
bool passOne(size_t& cursor, const std::string& reply) {
    if (cursor >= reply.size()) return false;
    ++cursor;
    return true;
}

bool parseOctets(uint32_t& address, size_t& cursor, const std::string& reply, bool passLast) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        std::string digits;
        uint8_t octet = 0;
        if (!Qor_WifiEsp82xx::parseNumString(digits, cursor, reply) ||
            !Qor_WifiEsp82xx::parseNumber(digits, octet))
            return false;
        value = (value << 8) | octet;
        if ((i < 3 || passLast) && !passOne(cursor, reply)) return false;
    }
    address = value;
    return true;
}

}  // namespace

bool endWith(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& suffix) {
    return bytes.size() >= suffix.size() &&
           std::equal(suffix.begin(), suffix.end(), bytes.end() - suffix.size());
}

bool Qor_WifiEsp82xx::parsePattern(size_t& cursor, const std::string& reply,
                                   const std::string& pattern) {
    if (cursor > reply.size()) return false;
    const size_t found = reply.find(pattern, cursor);
    if (found == std::string::npos) return false;
    cursor = found + pattern.size();
    return true;
}

void Qor_WifiEsp82xx::removeNewLineChar(size_t& cursor, const std::string& reply) {
    while (cursor < reply.size() && (reply[cursor] == '\r' || reply[cursor] == '\n')) ++cursor;
}

bool Qor_WifiEsp82xx::parseError(const std::string& reply) {
    size_t cursor = 0;
    return parseError(cursor, reply);
}

bool Qor_WifiEsp82xx::parseError(size_t& cursor, const std::string& reply) {
    Qor_ErrorCode error = Qor_Error_NoError;
    parseError(cursor, reply, error);
    QOR_SET_ERROR(error, error == Qor_Error_UnknownError ? "Esp82xx Reply ERROR"
                         : error == Qor_Error_TryAgain   ? "Esp82xx Reply Busy..."
                                                         : "");
    return true;
}

bool Qor_WifiEsp82xx::parseError(size_t& cursor, const std::string& reply, Qor_ErrorCode& error) {
    if (parsePattern(cursor, reply, ERROR_Pattern))
        error = Qor_Error_UnknownError;
    else if (parsePattern(cursor, reply, BUSY_Pattern))
        error = Qor_Error_TryAgain;
    else
        error = Qor_Error_Qor_CommunicationError;
    return true;
}

bool Qor_WifiEsp82xx::parseNumString(std::string& group, size_t& cursor, const std::string& reply) {
    return parseRun(group, cursor, reply, isDigitByte);
}

bool Qor_WifiEsp82xx::parseAlphaNumString(std::string& group, size_t& cursor,
                                          const std::string& reply) {
    return parseRun(group, cursor, reply, isAlphaNumByte);
}

bool Qor_WifiEsp82xx::parseStringUntilNewLine(std::string& group, size_t& cursor,
                                              const std::string& reply) {
    return parseRun(group, cursor, reply, isPrintableByte);
}

bool Qor_WifiEsp82xx::parseNumber(std::string text, uint8_t& value) {
    if (text.empty()) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "");
        return false;
    }
    unsigned long long number = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    if (result.ec != std::errc() || number > 255) return false;
    value = static_cast<uint8_t>(number);
    return true;
}

bool Qor_WifiEsp82xx::parseInteger(int32_t& value, size_t& cursor, const std::string& reply) {
    std::string digits;
    if (!parseNumString(digits, cursor, reply)) return false;
    int number = 0;
    if (!Qor_StringTo<int>(digits, number, std::dec)) return false;
    value = number;
    return true;
}

bool Qor_WifiEsp82xx::charToHex(char c, uint8_t& value) {
    if (c >= '0' && c <= '9')
        value = static_cast<uint8_t>(c - '0');
    else if (c >= 'A' && c <= 'F')
        value = static_cast<uint8_t>(c - 'A' + 10);
    else if (c >= 'a' && c <= 'f')
        value = static_cast<uint8_t>(c - 'a' + 10);
    else {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "");
        return false;
    }
    return true;
}

bool Qor_WifiEsp82xx::parseMac(std::string text, uint8_t& value) {
    uint8_t high = 0;
    uint8_t low = 0;
    if (text.size() < 2) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "");
        return false;
    }
    if (!charToHex(text[0], high) || !charToHex(text[1], low)) return false;
    value = static_cast<uint8_t>((high << 4) | low);
    return true;
}

bool Qor_WifiEsp82xx::parseQuotedString(std::string& text, size_t& cursor,
                                        const std::string& reply) {
    if (cursor >= reply.size() || reply[cursor] != '"') return false;
    ++cursor;
    text.clear();
    while (cursor < reply.size() && reply[cursor] != '"') text.push_back(reply[cursor++]);
    if (cursor >= reply.size()) return false;
    ++cursor;
    return true;
}

bool Qor_WifiEsp82xx::parseComma(size_t& cursor, const std::string& reply) {
    if (cursor >= reply.size() || reply[cursor] != ',') {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "");
        return false;
    }
    ++cursor;
    return true;
}

bool Qor_WifiEsp82xx::parseHostAddressUntilNewLine(Qor_HostAddress& address, size_t& cursor,
                                                   const std::string& reply) {
    if (cursor >= reply.size() || reply[cursor] != '"') {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "");
        return false;
    }
    ++cursor;
    uint32_t value = 0;
    if (!parseOctets(value, cursor, reply, true)) return false;
    address = Qor_HostAddress(value);
    return true;
}

bool Qor_WifiEsp82xx::parseHostAddress(Qor_HostAddress& address, size_t& cursor,
                                       const std::string& reply) {
    if (cursor >= reply.size()) return false;
    uint32_t value = 0;
    if (!parseOctets(value, cursor, reply, false)) return false;
    address = Qor_HostAddress(value);
    return true;
}

bool Qor_WifiEsp82xx::parseMacAddress(std::vector<uint8_t>& mac, size_t& cursor,
                                      const std::string& reply) {
    if (cursor >= reply.size() || reply[cursor] != '"') return false;
    ++cursor;
    mac.clear();
    for (int i = 0; i < 6; ++i) {
        std::string group;
        parseAlphaNumString(group, cursor, reply);
        uint8_t value = 0;
        if (!parseMac(group, value)) return false;
        mac.push_back(value);
        if (!passOne(cursor, reply)) return false;
    }
    return true;
}

bool Qor_WifiEsp82xx::parseString(uint8_t number, std::string& text) {
    text.clear();
    if (number >= 99) return false;
    if (number >= 9) text.push_back(static_cast<char>('0' + number / 10));
    text.push_back(static_cast<char>('0' + number % 10));
    return true;
}
