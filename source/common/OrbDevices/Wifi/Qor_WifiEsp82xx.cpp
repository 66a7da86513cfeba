#include "OrbDevices/Wifi/Qor_WifiEsp82xx.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>

#include "ObjectModel/Qor_Device.h"
#include "OrbDevices/Qor_OrbDevice.h"
#include "Runtime/Qor_Thread.h"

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

bool endsWith(const std::string& text, const char* suffix) {
    const size_t length = std::char_traits<char>::length(suffix);
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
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
    // A carrier, the most derived class, builds the internet face itself.
    : Qor_Object("Qor_WifiEsp82xx"),
      Qor_OrbInternetInterface(dynamic_cast<Qor_OrbDevice*>(device)),
      _wifiDevice(device),
      _at(at),
      _firmware(firmware) {
    setWifiDevice(device);
}

Qor_WifiEsp82xx::~Qor_WifiEsp82xx() = default;

void Qor_WifiEsp82xx::attachReplies() {
    if (_at) _at->addReplyListener(this);
}

void Qor_WifiEsp82xx::detachReplies() {
    if (_at) _at->removeReplyListener(this);
}

Qor_OrbDevice* Qor_WifiEsp82xx::orbDevice() const {
    return dynamic_cast<Qor_OrbDevice*>(_wifiDevice);
}

bool Qor_WifiEsp82xx::openCheck() const {
    return _wifiDevice && _wifiDevice->isCommunicationOpen();
}

bool Qor_WifiEsp82xx::deviceCheck() const {
    if (const Qor_OrbDevice* orb = orbDevice()) return orb->checkAll(false, false);
    if (openCheck()) return true;
    QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
    return false;
}

bool Qor_WifiEsp82xx::lockedOnce() {
    if (_wifiDevice && _wifiDevice->getLockCount() == 1) return true;
    QOR_SET_ERROR(Qor_Error_Qor_OperationCannotBePerformedFromThisThread, std::string());
    return false;
}

bool Qor_WifiEsp82xx::initWaitReply(const std::string& pattern) {
    std::lock_guard<std::mutex> lock(_replyMutex);
    _reply.clear();
    _expected = pattern;
    _waiting = true;
    _complete = false;
    _atError = Qor_Error_NoError;
    return true;
}

void Qor_WifiEsp82xx::abortWaitReply() {
    std::lock_guard<std::mutex> lock(_replyMutex);
    _waiting = false;
    _reply.clear();
    _expected.clear();
    _replyArrived.notify_all();
}

Qor_WifiEsp82xx::LineEnd Qor_WifiEsp82xx::classifyLineEnd(const std::string& collected,
                                                          WifiEvent& event) {
    for (const char* final :
         {OK_Pattern, NO_CHANGE_Pattern, ERROR_Pattern, FAIL_Pattern, BUSY_Pattern})
        if (endsWith(collected, final)) return LineEnd::Final;
    const struct {
        const char* pattern;
        WifiEvent event;
        LineEnd end;
    } events[] = {{WIFI_CONNECTED_Pattern, WIFI_CONNECTED, LineEnd::Event},
                  {WIFI_DISCONNECTED_Pattern, WIFI_DISCONNECTED, LineEnd::Event},
                  {WIFI_GOT_IP_Pattern, WIFI_GOT_IP, LineEnd::Event},
                  {WPS_Reply_Success_Pattern, WPS_SUCCESS, LineEnd::FinalEvent},
                  {WPS_Reply_Fail_Pattern, WPS_FAIL, LineEnd::FinalEvent}};
    for (const auto& candidate : events)
        if (endsWith(collected, candidate.pattern)) {
            event = candidate.event;
            return candidate.end;
        }
    return LineEnd::None;
}

bool Qor_WifiEsp82xx::endWithEndReplyPattern(const std::string& collected) {
    WifiEvent event = WIFI_CONNECTED;
    const LineEnd end = classifyLineEnd(collected, event);
    if (end == LineEnd::Event || end == LineEnd::FinalEvent) emitWifiEvent(_wifiDevice, event);
    return end == LineEnd::Final || end == LineEnd::FinalEvent;
}

void Qor_WifiEsp82xx::onAtReplyReceived(const std::vector<uint8_t>& bytes) {
    {
        std::lock_guard<std::mutex> lock(_replyMutex);
        if (!_waiting && !_wpsListening) return;
    }
    // Bytes may come from more than one thread (a transport's reader and a caller's own
    // send); the listeners run with the receive lock released.
    std::unique_lock<std::mutex> receive(_receiveMutex);
    for (const uint8_t byte : bytes) {
        // Control bytes lose the partial line; bytes from 0x80 on stay (UTF-8 names).
        if ((byte < 0x20 && byte != '\r' && byte != '\n') || byte == 0x7F) {
            _receiveBuffer.clear();
            _lineLength = 0;
            continue;
        }
        _receiveBuffer.push_back(static_cast<char>(byte));
        _lineLength = byte == '\n' ? 0 : _lineLength + 1;
        if (_lineLength > MaxReplyLine || _receiveBuffer.size() > MaxReplyTotal) {
            // Past the bounds: the waiting operation fails with 34, nothing is parsed.
            _receiveBuffer.clear();
            _lineLength = 0;
            std::lock_guard<std::mutex> lock(_replyMutex);
            if (_waiting && !_complete) {
                _reply.clear();
                _atError = Qor_Error_Qor_CommunicationError;
                _complete = true;
                _replyArrived.notify_all();
            }
            continue;
        }
        WifiEvent event = WIFI_CONNECTED;
        const LineEnd end = classifyLineEnd(_receiveBuffer, event);
        if (end == LineEnd::Event || end == LineEnd::FinalEvent) {
            receive.unlock();
            emitWifiEvent(_wifiDevice, event);
            receive.lock();
        }
        if (end != LineEnd::Final && end != LineEnd::FinalEvent) continue;
        {
            std::lock_guard<std::mutex> lock(_replyMutex);
            if (_waiting && !_complete &&
                (_expected.empty() || _receiveBuffer.find(_expected) != std::string::npos)) {
                _reply = _receiveBuffer;
                const bool ok = endsWith(_reply, OK_Pattern) || endsWith(_reply, NO_CHANGE_Pattern);
                _atError = ok ? Qor_Error_NoError : errorOfReply(_reply, 0);
                _complete = true;
                _replyArrived.notify_all();
            }
        }
        _receiveBuffer.clear();
        _lineLength = 0;
    }
}

bool Qor_WifiEsp82xx::waitAtReply(uint32_t timeOutMs) {
    if (!_at || !_at->isAtStarted()) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "at not started");
        return false;
    }
    std::unique_lock<std::mutex> lock(_replyMutex);
    const bool arrived = _replyArrived.wait_for(lock, std::chrono::milliseconds(timeOutMs),
                                                [this] { return _complete || !_waiting; });
    const bool complete = arrived && _complete;
    _waiting = false;
    if (!complete) {
        _reply.clear();
        QOR_SET_ERROR(Qor_Error_Qor_TimeOut, std::string());
        return false;
    }
    return true;
}

void Qor_WifiEsp82xx::catchAtError() {
    std::lock_guard<std::mutex> lock(_replyMutex);
    if (_atError != Qor_Error_NoError) QOR_SET_ERROR(_atError, messageOf(_atError));
    _waiting = false;
}

void Qor_WifiEsp82xx::catchAtError(Qor_ErrorCode error) {
    if (error != Qor_Error_Qor_TimeOut) return;
    if (pTestAt()) {
        QOR_SET_ERROR(Qor_Error_Qor_TimeOut, std::string());
        return;
    }
    if (Qor_Object::getLastError() != Qor_Error_Qor_TimeOut) return;
    _espDefective = true;
    QOR_SET_ERROR(Qor_Error_DEVICE_WifiAdapterIsDefective, std::string());
}

// A listener removed, even from inside another's call, is not told the event in course; one
// added there hears the next.
void Qor_WifiEsp82xx::emitWifiEvent(Qor_Device* device, WifiEvent event) {
    _listeners.emitListener(&WifiEventListener::onWifiEvent, device, event);
}

void Qor_WifiEsp82xx::addWifiEventListener(WifiEventListener* listener) {
    if (listener) _listeners.addListener(listener);
}

void Qor_WifiEsp82xx::removeWifiEventListener(WifiEventListener* listener) {
    if (listener) _listeners.removeListener(listener);
}

bool Qor_WifiEsp82xx::checkEsp82xx() {
    Qor_EthernetInterface::NetworkStatus status = Qor_EthernetInterface::NetworkStatus_Booting;
    if (!getNetworkStatus(status)) return false;
    if (status < Qor_EthernetInterface::NetworkStatus_PeripheralInitialized) {
        QOR_SET_ERROR(Qor_Error_DEVICE_WifiAdapterIsDefective, std::string());
        return false;
    }
    if (!_at || !_at->isAtStarted()) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    if (_espDefective) {
        QOR_SET_ERROR(Qor_Error_DEVICE_WifiAdapterIsDefective, std::string());
        return false;
    }
    return true;
}

bool Qor_WifiEsp82xx::pTestAt() {
    if (!openCheck()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    if (!_at || !_at->isAtStarted()) {
        QOR_SET_ERROR(Qor_Error_DEVICE_WifiAdapterIsDefective, "AT Not Started");
        return false;
    }
    if (!_at->pEnableAtForwarding(true)) return false;
    initWaitReply(AT_Reply_Pattern);
    if (!_at->pSendAtCommand(std::string(AT_Exec_Pattern), SendTimeOutMs)) {
        abortWaitReply();
        _at->pEnableAtForwarding(false);
        return false;
    }
    if (!waitAtReply(2000)) {
        const Qor_ErrorCode error = Qor_Object::getLastError();
        _at->pEnableAtForwarding(false);
        QOR_SET_ERROR(error, std::string());
        return false;
    }
    if (!_at->pEnableAtForwarding(false)) return false;
    size_t cursor = 0;
    return parseOkResponse(cursor, getReply());
}

bool Qor_WifiEsp82xx::pWaitESP82xxReady(uint32_t timeOutMs) {
    const Qor_HighResolutionTimer timer;
    for (;;) {
        if (pTestAt()) return true;
        const Qor_ErrorCode error = Qor_Object::getLastError();
        if (error != Qor_Error_Qor_TimeOut && error != Qor_Error_TryAgain) return false;
        if (timer.getElapsedMilliSeconds() >= timeOutMs) {
            QOR_SET_ERROR(Qor_Error_Qor_TimeOut, std::string());
            return false;
        }
        Qor_Thread::msleep(std::max<uint32_t>(timeOutMs / 100, 50));
    }
}

bool Qor_WifiEsp82xx::pExchange(const Exchange& exchange) {
    if (exchange.precheck == Precheck::Device && !deviceCheck()) return false;
    if (exchange.precheck == Precheck::Open && !openCheck()) return false;
    if (exchange.moduleCheck && !checkEsp82xx()) return false;
    if (!_at || !_at->pEnableAtForwarding(true)) return false;
    initWaitReply(exchange.expected);
    if (!pSendAndWait(exchange.command, exchange.waitMs)) return false;
    if (!exchange.keepForwarding) _at->pEnableAtForwarding(false);
    if (getAtError() == Qor_Error_Qor_CommunicationError && getReply().empty()) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "module reply over its bounds");
        return false;
    }
    return true;
}

bool Qor_WifiEsp82xx::pSendAndWait(const std::string& command, uint32_t waitMs) {
    if (!_at->pSendAtCommand(command, SendTimeOutMs)) {
        const Qor_ErrorCode error = Qor_Object::getLastError();
        abortWaitReply();
        _at->pEnableAtForwarding(false);
        QOR_SET_ERROR(error, std::string());
        return false;
    }
    if (!waitAtReply(waitMs)) {
        const Qor_ErrorCode error = Qor_Object::getLastError();
        _at->pEnableAtForwarding(false);
        QOR_SET_ERROR(error, std::string());
        catchAtError(error);
        return false;
    }
    return true;
}

bool Qor_WifiEsp82xx::echoThenOk(const std::string& echo, bool echoRequired) {
    const std::string reply = getReply();
    size_t cursor = reply.find(echo);
    if (cursor == std::string::npos) {
        if (echoRequired) return false;
        cursor = 0;
    } else {
        cursor += echo.size();
    }
    removeNewLineChar(cursor, reply);
    return parseOkResponse(cursor, reply);
}

namespace {

bool fresh(const Qor_HighResolutionTimer& timer, bool valid) {
    return valid && timer.getElapsedMilliSeconds() <= Qor_WifiEsp82xx::CacheLifeMs;
}

}  // namespace

bool Qor_WifiEsp82xx::pQueryStaIp(StaCache& cache, bool flash) {
    {
        std::lock_guard<std::mutex> lock(_cacheMutex);
        if (fresh(cache.timer, cache.valid)) return true;
    }
    Qor_HostAddress ip, gateway, mask;
    const bool read =
        flash ? STA_getIp(ip, gateway, mask, true) : pSTA_getIp(ip, gateway, mask, false);
    std::lock_guard<std::mutex> lock(_cacheMutex);
    cache.valid = read;
    if (read) {
        cache.ip = ip;
        cache.gateway = gateway;
        cache.netmask = mask;
        cache.timer.reset();
    }
    return read;
}

bool Qor_WifiEsp82xx::cacheQueryStaIpCurrent() {
    if (!checkEsp82xx()) return false;
    const Qor_HighResolutionTimer began;
    while (!pQueryStaIp(_staCacheCurrent, false)) {
        if (Qor_Object::getLastError() != Qor_Error_TryAgain ||
            began.getElapsedMilliSeconds() >= 30000)
            return false;
        Qor_Thread::msleep(600);
    }
    return true;
}

bool Qor_WifiEsp82xx::cacheQueryStaIpFlash() {
    return checkEsp82xx() && pQueryStaIp(_staCacheFlash, true);
}

bool Qor_WifiEsp82xx::cacheQueryCifsr() {
    {
        std::lock_guard<std::mutex> lock(_cacheMutex);
        if (fresh(_cifsrCache.timer, _cifsrCache.valid)) return true;
    }
    CifsrCache read;
    read.valid = getIpAddress(read.apIp, read.staIp, read.apMac, read.staMac);
    std::lock_guard<std::mutex> lock(_cacheMutex);
    _cifsrCache = read;
    return read.valid;
}

void Qor_WifiEsp82xx::clearAllCache() {
    {
        std::lock_guard<std::mutex> lock(_cacheMutex);
        _staCacheCurrent.valid = false;
        _staCacheFlash.valid = false;
        _cifsrCache.valid = false;
    }
    std::lock_guard<std::mutex> lock(_replyMutex);
    _reply.clear();
    _complete = false;
    _atError = Qor_Error_NoError;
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
