#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Interfaces/Qor_AtInterface.h"
#include "support/Esp82xx/ScriptedEsp8266.h"

// An AT interface whose serial line ends in a ScriptedEsp8266: commands reach the module,
// its answers come back to the reply listeners while forwarding is on. In flash SLIP mode
// the written bytes are SLIP-decoded into the module's ROM loader and its replies are
// collected as frames. Every byte written in SLIP mode is kept in `wire`.
class Esp82xxFakeAt : public Qor_AtInterface {
public:
    explicit Esp82xxFakeAt(ScriptedEsp8266& module);
    ~Esp82xxFakeAt() override;

    bool startAt() override;
    void stopAt() override { started = false; }
    bool isAtStarted() override { return started; }
    bool enableAtForwarding(bool on) override { return pEnableAtForwarding(on); }
    bool canRunAt() override { return true; }
    bool pEnableAtForwarding(bool on) override;
    bool pSendAtCommand(const std::vector<uint8_t>& command, uint32_t timeOutMs) override;
    using Qor_AtInterface::pSendAtCommand;

    bool enterFlashSlipMode() override;
    bool resetFlashSlipMode() override;
    bool leaveFlashSlipMode() override;
    bool sendSlipC0() override;
    bool sendSlipPacket(const std::vector<uint8_t>& bytes) override;
    using Qor_AtInterface::sendSlipPacket;
    bool flushSlip() override;
    bool initWaitSlipReply() override;
    bool waitSlipReply(uint32_t timeOutMs) override;
    bool getNextReply(std::vector<uint8_t>& frame) override;
    void clearWaitSlipReply() override;

    ScriptedEsp8266& module;
    std::atomic<bool> started{true};
    std::atomic<bool> forwarding{false};
    std::atomic<bool> refuseSends{false};
    std::atomic<bool> startResult{true};
    bool flashModeSupported = true;
    bool flashMode = false;
    bool failLeave = false;
    uint32_t frameDelayUs = 0;  // the line's time for each request frame
    // Written by the module 100 ms after the next command's answer, from another thread.
    std::string lateText;
    std::atomic<int> forwardingOnCount{0};
    std::vector<std::vector<uint8_t>> sent;
    std::vector<uint8_t> wire;

private:
    void pDecode(uint8_t byte);

    std::thread _late;
    std::mutex _mutex;
    std::condition_variable _arrived;
    bool _collecting = false;
    std::deque<std::vector<uint8_t>> _frames;
    std::vector<uint8_t> _pending;   // written, not yet flushed
    std::vector<uint8_t> _decoding;  // the frame being decoded
    bool _escape = false;
    bool _inFrame = false;
};
