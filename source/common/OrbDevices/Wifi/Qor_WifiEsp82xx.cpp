#include "OrbDevices/Wifi/Qor_WifiEsp82xx.h"

#include <charconv>
#include <chrono>
#include <cstdio>

namespace {

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal run that fits 32 bits; false for an empty run or an overflow.
bool toNumber(const std::string& text, size_t begin, size_t end, uint32_t& value) {
    if (begin >= end) return false;
    const auto result = std::from_chars(text.data() + begin, text.data() + end, value);
    return result.ec == std::errc() && result.ptr == text.data() + end;
}

bool endsWithFinalLine(const std::string& reply) {
    for (const char* final : {Qor_WifiEsp82xx::OK_Pattern, Qor_WifiEsp82xx::NO_CHANGE_Pattern,
                              Qor_WifiEsp82xx::ERROR_Pattern, Qor_WifiEsp82xx::FAIL_Pattern,
                              Qor_WifiEsp82xx::BUSY_Pattern})
        if (reply.find(final) != std::string::npos) return true;
    return false;
}

// The message that goes with a reply's error.
const char* messageOf(Qor_ErrorCode error) {
    return error == Qor_Error_UnknownError ? "Esp82xx Reply ERROR"
           : error == Qor_Error_TryAgain   ? "Esp82xx Reply Busy..."
                                           : "";
}

}  // namespace

Qor_WifiEsp82xx::Qor_WifiEsp82xx(Qor_Device* device, Qor_AtInterface* at,
                                 Qor_FirmwareManagementInterface* firmware)
    : Qor_Object("Qor_WifiEsp82xx"), _wifiDevice(device), _at(at), _firmware(firmware) {}

Qor_WifiEsp82xx::~Qor_WifiEsp82xx() = default;

void Qor_WifiEsp82xx::attachReplies() {
    if (_at) _at->addReplyListener(this);
}

void Qor_WifiEsp82xx::detachReplies() {
    if (_at) _at->removeReplyListener(this);
}

bool Qor_WifiEsp82xx::checkEsp82xx() {
    if (_at && _at->canRunAt()) return true;
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "no AT link to the Wi-Fi module");
    return false;
}

void Qor_WifiEsp82xx::initWaitReply(const std::string& pattern) {
    std::lock_guard<std::mutex> lock(_replyMutex);
    _reply.clear();
    _expected = pattern;
    _waiting = true;
    _complete = false;
    _atError = Qor_Error_NoError;
}

void Qor_WifiEsp82xx::onAtReplyReceived(const std::vector<uint8_t>& bytes) {
    std::lock_guard<std::mutex> lock(_replyMutex);
    if (!_waiting || _complete) return;
    if (bytes.size() > MaxReplyChunk || _reply.size() + bytes.size() > MaxReplyTotal) {
        _atError = Qor_Error_Qor_CommunicationError;
        _complete = true;
    } else {
        _reply.append(bytes.begin(), bytes.end());
        if (!endsWithFinalLine(_reply)) return;
        _complete = true;
        size_t cursor = 0;
        const bool ok = _reply.find(OK_Pattern) != std::string::npos ||
                        _reply.find(NO_CHANGE_Pattern) != std::string::npos;
        _atError = ok ? Qor_Error_NoError : errorOfReply(_reply, cursor);
    }
    _replyArrived.notify_all();
}

bool Qor_WifiEsp82xx::waitAtReply(uint32_t timeOutMs) {
    if (!_at || !_at->isAtStarted()) {
        QOR_SET_ERROR(Qor_Error_UsageError, "AT link not started");
        return false;
    }
    std::unique_lock<std::mutex> lock(_replyMutex);
    const bool arrived = _replyArrived.wait_for(lock, std::chrono::milliseconds(timeOutMs),
                                                [this] { return _complete || !_waiting; });
    if (!arrived || !_complete) {
        _waiting = false;
        QOR_SET_ERROR(Qor_Error_Qor_TimeOut, std::string());
        return false;
    }
    _waiting = false;
    return true;
}

void Qor_WifiEsp82xx::abortWaitReply() {
    std::lock_guard<std::mutex> lock(_replyMutex);
    _waiting = false;
    _replyArrived.notify_all();
}

void Qor_WifiEsp82xx::catchAtError() {
    std::lock_guard<std::mutex> lock(_replyMutex);
    if (_atError != Qor_Error_NoError) QOR_SET_ERROR(_atError, messageOf(_atError));
    _waiting = false;
}

void Qor_WifiEsp82xx::clearAllCache() {
    std::lock_guard<std::mutex> lock(_replyMutex);
    _reply.clear();
    _expected.clear();
    _waiting = false;
    _complete = false;
    _atError = Qor_Error_NoError;
    _replyArrived.notify_all();
}

bool Qor_WifiEsp82xx::getNetworkStatus(Qor_EthernetInterface::NetworkStatus&) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

bool Qor_WifiEsp82xx::getNetworkStatusPartiallyOpened(Qor_EthernetInterface::NetworkStatus&) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

Qor_ErrorCode Qor_WifiEsp82xx::getAtError() const {
    std::lock_guard<std::mutex> lock(_replyMutex);
    return _atError;
}

std::string Qor_WifiEsp82xx::getReply() const {
    std::lock_guard<std::mutex> lock(_replyMutex);
    return _reply;
}

Qor_ErrorCode Qor_WifiEsp82xx::errorOfReply(const std::string& reply, size_t cursor) {
    if (reply.find(ERROR_Pattern, cursor) != std::string::npos) return Qor_Error_UnknownError;
    if (reply.find(BUSY_Pattern, cursor) != std::string::npos) return Qor_Error_TryAgain;
    return Qor_Error_Qor_CommunicationError;
}

bool Qor_WifiEsp82xx::parseOkResponse(size_t& cursor, const std::string& reply) {
    if (cursor > reply.size()) cursor = reply.size();
    for (const char* final : {OK_Pattern, NO_CHANGE_Pattern}) {
        const size_t found = reply.find(final, cursor);
        if (found != std::string::npos) {
            cursor = found + std::char_traits<char>::length(final);
            return true;
        }
    }
    const Qor_ErrorCode error = errorOfReply(reply, cursor);
    QOR_SET_ERROR(error, messageOf(error));
    return false;
}

bool Qor_WifiEsp82xx::parseVornAplReply(const std::string& reply, uint32_t& count, size_t& cursor) {
    const std::string head = VORN_APL_Reply_Pattern;
    for (size_t at = reply.find(head, cursor); at != std::string::npos;
         at = reply.find(head, at + 1)) {
        const size_t digits = at + head.size();
        size_t end = digits;
        while (end < reply.size() && isDigit(reply[end])) ++end;
        if (reply.compare(end, 2, "\r\n") != 0) continue;
        uint32_t value = 0;
        if (!toNumber(reply, digits, end, value)) return false;
        count = value;
        cursor = end + 2;
        return true;
    }
    return false;
}

bool Qor_WifiEsp82xx::parseMacAddress(const std::string& text, std::vector<uint8_t>& mac) {
    std::string bare = text;
    if (bare.size() >= 2 && bare.front() == '"' && bare.back() == '"')
        bare = bare.substr(1, bare.size() - 2);
    if (bare.size() != 17) return false;
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < 17; i += 3) {
        if (!isHex(bare[i]) || !isHex(bare[i + 1]) || (i + 2 < 17 && bare[i + 2] != ':'))
            return false;
        uint8_t value = 0;
        std::from_chars(bare.data() + i, bare.data() + i + 2, value, 16);
        bytes.push_back(value);
    }
    mac = bytes;
    return true;
}

// The record line "+VORN_APG:(E,"SSID",-R,"MAC",C)\r\n". The SSID may hold quotes and
// commas, so the fields after it are read back from the line's end.
bool Qor_WifiEsp82xx::parseVornApgReply(const std::string& reply, WifiAP& accessPoint,
                                        size_t& cursor) {
    accessPoint.valid = false;
    const std::string head = VORN_APG_Reply_Pattern;
    for (size_t at = reply.find(head, cursor); at != std::string::npos;
         at = reply.find(head, at + 1)) {
        const size_t digit = at + head.size();
        if (digit + 3 > reply.size() || !isDigit(reply[digit]) ||
            reply.compare(digit + 1, 2, ",\"") != 0)
            continue;
        const size_t ssidBegin = digit + 3;
        const size_t lineEnd = reply.find_first_of("\r\n", ssidBegin);
        if (lineEnd == std::string::npos || reply.compare(lineEnd, 2, "\r\n") != 0) continue;
        // Backwards: ")", channel digits, ",", quoted 17-character MAC, ",", digits, "-", ",\"".
        size_t p = lineEnd;
        if (p == ssidBegin || reply[--p] != ')') continue;
        const size_t channelEnd = p;
        while (p > ssidBegin && isDigit(reply[p - 1])) --p;
        const size_t channelBegin = p;
        if (p < ssidBegin + 1 + 19 + 1 + 1 + 2 || reply[p - 1] != ',') continue;
        p -= 1;
        const size_t macEnd = p;
        const size_t macBegin = macEnd - 19;
        if (reply[macBegin] != '"' || reply[macEnd - 1] != '"') continue;
        bool macChars = true;
        for (size_t i = macBegin + 1; i + 1 < macEnd; ++i)
            macChars = macChars && (isHex(reply[i]) || reply[i] == ':');
        if (!macChars || reply[macBegin - 1] != ',') continue;
        p = macBegin - 1;
        const size_t rssiEnd = p;
        while (p > ssidBegin && isDigit(reply[p - 1])) --p;
        const size_t rssiDigits = p;
        if (p < ssidBegin + 3 || reply[p - 1] != '-' || reply[p - 2] != ',' || reply[p - 3] != '"')
            continue;
        const size_t ssidEnd = p - 3;

        WifiAP fresh;
        const int encryption = reply[digit] - '0';
        fresh.encryption = encryption > 4 ? UNKNOWN : WifiEcn(encryption);
        fresh.ssid = reply.substr(ssidBegin, ssidEnd - ssidBegin);
        uint32_t rssi = 0, channel = 0;
        if (!toNumber(reply, rssiDigits, rssiEnd, rssi)) return false;
        fresh.rssi = -static_cast<float>(rssi);
        if (!toNumber(reply, channelBegin, channelEnd, channel)) return false;
        fresh.channel = static_cast<uint8_t>(channel);
        if (!parseMacAddress(reply.substr(macBegin, macEnd - macBegin), fresh.mac)) return false;
        fresh.valid = true;
        accessPoint = fresh;
        cursor = lineEnd + 2;
        return true;
    }
    return false;
}

std::string Qor_WifiEsp82xx::escapeForLog(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof(hex), "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}
