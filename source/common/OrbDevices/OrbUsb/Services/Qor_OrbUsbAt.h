#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "Interfaces/Qor_AtInterface.h"
#include "OrbDevices/OrbUsb/Bus/Qor_UsbTransfert.h"
#include "Runtime/Qor_Mutex.h"
#include "Runtime/Qor_Object.h"
#include "Runtime/Qor_WaitCondition.h"

class Qor_OrbUsbDevice;

// The byte stream to the Wi-Fi module inside a USB device: AT commands as bulk writes,
// the module's output through an asynchronous read kept armed, and the module's serial
// bootloader in SLIP frames. A SLIP frame longer than MaxSlipFrame is dropped whole and
// at most MaxQueuedReplies frames wait (the oldest goes), so a module that never ends a
// frame cannot grow memory.
class Qor_OrbUsbAt : public virtual Qor_Object,
                     public Qor_AtInterface,
                     public Qor_UsbTransfert::AsynchronousTransferCallback {
public:
    static constexpr uint8_t SLIP_END = 0xC0;
    static constexpr uint8_t SLIP_ESC = 0xDB;
    static constexpr uint8_t SLIP_ESC_END = 0xDC;
    static constexpr uint8_t SLIP_ESC_ESC = 0xDD;
    static constexpr size_t ReceiveSize = 2048;
    static constexpr size_t SlipFlushSize = 64;
    static constexpr size_t MaxSlipFrame = 65536;
    static constexpr size_t MaxQueuedReplies = 64;
    // Far above any modem command; a longer one is refused (23) before anything is sent.
    static constexpr size_t MaxAtCommand = 65536;
    static constexpr uint32_t FlashModeTimeoutMs = 50000;
    static constexpr uint8_t RequestModule = 0x48;

    enum State : uint32_t { Stopped = 0, AtStarted = 1, FlashSlip = 2, Stopping = 3 };

    explicit Qor_OrbUsbAt(Qor_OrbUsbDevice* device);
    ~Qor_OrbUsbAt() override;

    std::string getInterfaceName() const override { return "AT"; }
    bool startAt() override;
    void stopAt() override;
    bool enableSerialToUsb(bool enable) override { return enableAtForwarding(enable); }
    bool isAtStarted() override { return _state == AtStarted; }
    bool enterFlashSlipMode() override;
    bool resetFlashSlipMode() override;
    bool leaveFlashSlipMode() override;
    bool sendSlipC0() override;
    bool sendSlipPacket(const std::vector<uint8_t>& bytes) override;
    bool sendSlipPacket(const uint8_t* bytes, size_t length);
    bool flushSlip() override;
    bool initWaitSlipReply() override;
    bool waitSlipReply(uint32_t timeOutMs) override;
    bool getNextReply(std::vector<uint8_t>& reply) override;
    void clearWaitSlipReply() override;
    void slipReplyReceived(const std::vector<uint8_t>& frame) override;
    bool enableAtForwarding(bool on) override;
    bool canRunAt() override;
    bool pEnableAtForwarding(bool on) override;
    bool pSendAtCommand(const std::vector<uint8_t>& command, uint32_t timeOutMs) override;

    virtual uint8_t writeEndpointForAtCommand() const = 0;
    virtual uint8_t readEndpointForAtCommand() const = 0;

    void onAsynchronousTransferFinished(unsigned endpoint, Qor_ErrorCode error,
                                        unsigned length) override;

    State getAtState() const { return static_cast<State>(_state.load()); }
    // What a completed read hands over, parsed as the state says (AT or SLIP).
    void pHandleReceived(const uint8_t* bytes, size_t length);

private:
    void parseAtReply(const uint8_t* bytes, size_t length);
    void parseSlipReply(const uint8_t* bytes, size_t length);
    bool pushSendSlipChar(uint8_t byte);
    std::shared_ptr<Qor_UsbTransfert> pHeldTransfer() const;
    // The device's transfer, held from now on: 12 when closed, 54 when there is none.
    std::shared_ptr<Qor_UsbTransfert> pTakeTransfer();
    bool pArmRead();
    void pRearm();
    void pWaitReadEnded(Qor_UsbTransfert& transfer);
    void pDropTransfer();
    bool pModuleRequest(uint16_t index, const void* data, size_t length, uint32_t timeOutMs);

    Qor_OrbUsbDevice* _atDevice;
    uint8_t _receive[ReceiveSize] = {};
    std::atomic<uint8_t> _armedEndpoint{0};
    std::vector<uint8_t> _atReply;
    std::atomic<uint32_t> _state{Stopped};
    std::shared_ptr<Qor_UsbTransfert> _transfer;
    mutable Qor_Mutex _transferLock{Qor_Mutex::Recursive};
    std::vector<uint8_t> _slipSend;
    bool _slipInFrame = false;
    bool _slipOverflow = false;
    std::vector<uint8_t> _slipFrame;
    bool _slipEscape = false;
    std::deque<std::vector<uint8_t>> _replies;
    Qor_Mutex _replyLock{Qor_Mutex::Recursive};
    Qor_WaitCondition _replyArrived;
};
