#include "support/Esp82xx/Esp82xxFakeAt.h"

#include <chrono>
#include <thread>

#include "Runtime/Qor_Object.h"

Esp82xxFakeAt::Esp82xxFakeAt(ScriptedEsp8266& scripted)
    : Qor_AtInterface(nullptr), module(scripted) {}

Esp82xxFakeAt::~Esp82xxFakeAt() {
    if (_late.joinable()) _late.join();
}

bool Esp82xxFakeAt::startAt() {
    if (!startResult) {
        Qor_Object::setErrorD(Qor_Error_Qor_CommunicationError, "AT channel refused");
        return false;
    }
    started = true;
    return true;
}

bool Esp82xxFakeAt::pEnableAtForwarding(bool on) {
    if (on) ++forwardingOnCount;
    forwarding = on;
    return true;
}

bool Esp82xxFakeAt::pSendAtCommand(const std::vector<uint8_t>& command, uint32_t) {
    if (!started || refuseSends) {
        module.commands.emplace_back(command.begin(), command.end());
        Qor_Object::setErrorD(Qor_Error_Qor_DeviceDisconnected, "link refused the command");
        return false;
    }
    sent.push_back(command);
    const auto chunks = module.answer(command);
    // The module's answer reaches the driver only while forwarding is on.
    if (forwarding)
        for (const auto& chunk : chunks) emitAtReplyReceived(chunk);
    if (!lateText.empty()) {
        if (_late.joinable()) _late.join();
        _late = std::thread([this, text = lateText] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            emitAtReplyReceived(std::vector<uint8_t>(text.begin(), text.end()));
        });
        lateText.clear();
    }
    return true;
}

bool Esp82xxFakeAt::enterFlashSlipMode() {
    if (!flashModeSupported) {
        Qor_Object::setErrorD(Qor_Error_Qor_NotSupported, "no flash mode");
        return false;
    }
    flashMode = true;
    return true;
}

bool Esp82xxFakeAt::resetFlashSlipMode() {
    if (!flashMode) return false;
    module.bootloaderReset();
    return true;
}

bool Esp82xxFakeAt::leaveFlashSlipMode() {
    if (failLeave) {
        Qor_Object::setErrorD(Qor_Error_Qor_CommunicationError, "flash mode stuck");
        return false;
    }
    flashMode = false;
    return true;
}

bool Esp82xxFakeAt::sendSlipC0() {
    if (!flashMode) return false;
    _pending.push_back(0xC0);
    return true;
}

bool Esp82xxFakeAt::sendSlipPacket(const std::vector<uint8_t>& bytes) {
    if (!flashMode) return false;
    for (const uint8_t byte : bytes) {
        if (byte == 0xC0) {
            _pending.push_back(0xDB);
            _pending.push_back(0xDC);
        } else if (byte == 0xDB) {
            _pending.push_back(0xDB);
            _pending.push_back(0xDD);
        } else {
            _pending.push_back(byte);
        }
    }
    return true;
}

bool Esp82xxFakeAt::flushSlip() {
    if (!flashMode) return false;
    wire.insert(wire.end(), _pending.begin(), _pending.end());
    for (const uint8_t byte : _pending) pDecode(byte);
    _pending.clear();
    return true;
}

void Esp82xxFakeAt::pDecode(uint8_t byte) {
    if (byte == 0xC0) {
        if (_inFrame && !_decoding.empty()) {
            if (frameDelayUs) std::this_thread::sleep_for(std::chrono::microseconds(frameDelayUs));
            const auto replies = module.loaderFrame(_decoding);
            std::lock_guard<std::mutex> lock(_mutex);
            if (_collecting)
                for (const auto& reply : replies) _frames.push_back(reply);
            _arrived.notify_all();
        }
        _decoding.clear();
        _inFrame = true;
        _escape = false;
        return;
    }
    if (_escape) {
        _decoding.push_back(byte == 0xDC ? 0xC0 : byte == 0xDD ? 0xDB : byte);
        _escape = false;
    } else if (byte == 0xDB) {
        _escape = true;
    } else {
        _decoding.push_back(byte);
    }
}

bool Esp82xxFakeAt::initWaitSlipReply() {
    std::lock_guard<std::mutex> lock(_mutex);
    _collecting = true;
    _frames.clear();
    return flashMode;
}

bool Esp82xxFakeAt::waitSlipReply(uint32_t timeOutMs) {
    std::unique_lock<std::mutex> lock(_mutex);
    return _arrived.wait_for(lock, std::chrono::milliseconds(timeOutMs),
                             [this] { return !_frames.empty(); });
}

bool Esp82xxFakeAt::getNextReply(std::vector<uint8_t>& frame) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_frames.empty()) return false;
    frame = _frames.front();
    _frames.pop_front();
    return true;
}

void Esp82xxFakeAt::clearWaitSlipReply() {
    std::lock_guard<std::mutex> lock(_mutex);
    _collecting = false;
    _frames.clear();
}
