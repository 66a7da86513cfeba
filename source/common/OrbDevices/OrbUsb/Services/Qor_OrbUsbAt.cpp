#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbAt.h"

#include <cstring>

#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Thread.h"

namespace {
constexpr uint16_t IndexFlashMode = 0;
constexpr uint16_t IndexNormalMode = 1;
constexpr uint16_t IndexForwarding = 2;
constexpr uint32_t RequestTimeoutMs = 5000;
constexpr uint64_t EmittedWaitMs = 1000;

Qor_Mutex* deviceLockOf(Qor_OrbUsbDevice* device) {
    return device ? static_cast<Qor_Mutex*>(static_cast<Qor_Device*>(device)) : nullptr;
}
}  // namespace

Qor_OrbUsbAt::Qor_OrbUsbAt(Qor_OrbUsbDevice* device)
    : Qor_Object("Qor_OrbUsbAt"), Qor_AtInterface(deviceLockOf(device)), _atDevice(device) {}

Qor_OrbUsbAt::~Qor_OrbUsbAt() {
    // A read still armed would end into freed memory: cancel it and let its report pass.
    const auto transfer = pHeldTransfer();
    if (transfer && (_state == AtStarted || _state == FlashSlip)) {
        _state = Stopping;
        transfer->removeAsynchronousTransferCallback(this);
        transfer->cancelAsyncTransfer(_armedEndpoint);
        pWaitReadEnded(*transfer);
    }
    pDropTransfer();
}

void Qor_OrbUsbAt::pDropTransfer() {
    std::shared_ptr<Qor_UsbTransfert> transfer;
    {
        Qor_MutexLocker locker(_transferLock);
        transfer.swap(_transfer);
    }
    if (transfer) transfer->removeAsynchronousTransferCallback(this);
}

std::shared_ptr<Qor_UsbTransfert> Qor_OrbUsbAt::pHeldTransfer() const {
    Qor_MutexLocker locker(_transferLock);
    return _transfer;
}

std::shared_ptr<Qor_UsbTransfert> Qor_OrbUsbAt::pTakeTransfer() {
    if (!_atDevice->isCommunicationOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return nullptr;
    }
    auto transfer = _atDevice->getUsbTransfert();
    if (!transfer) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "usb transfer is null");
        return nullptr;
    }
    Qor_MutexLocker locker(_transferLock);
    _transfer = transfer;
    return transfer;
}

bool Qor_OrbUsbAt::pArmRead() {
    const auto transfer = pHeldTransfer();
    if (!transfer || !transfer->isOpen()) return false;
    std::memset(_receive, 0, sizeof _receive);
    _armedEndpoint = readEndpointForAtCommand();
    return transfer->asyncBulkTransfer(_armedEndpoint, _receive, static_cast<int>(sizeof _receive),
                                       0);
}

bool Qor_OrbUsbAt::startAt() {
    Qor_MutexLocker locker(_deviceLock);
    const auto transfer = pTakeTransfer();
    if (!transfer) return false;
    if (!transfer->isAsyncBulkTransferSupported()) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        pDropTransfer();
        return false;
    }
    transfer->addAsynchronousTransferCallback(this);
    // The state first: a read ending at once already sees the channel started.
    _state = AtStarted;
    if (pArmRead()) return true;
    _state = Stopped;
    pDropTransfer();
    return false;
}

void Qor_OrbUsbAt::stopAt() {
    Qor_MutexLocker locker(_deviceLock);
    if (_state != AtStarted) return;
    // Before the cancel, so that its completion does not arm the read again.
    _state = Stopping;
    const auto transfer = pHeldTransfer();
    if (transfer) {
        enableAtForwarding(false);
        transfer->removeAsynchronousTransferCallback(this);
        if (transfer->isOpen()) transfer->cancelAsyncTransfer(readEndpointForAtCommand());
        pWaitReadEnded(*transfer);
        pDropTransfer();
    }
    _state = Stopped;
}

bool Qor_OrbUsbAt::canRunAt() {
    const auto transfer = _atDevice->getUsbTransfert();
    return transfer && transfer->isAsyncBulkTransferSupported();
}

bool Qor_OrbUsbAt::pSendAtCommand(const std::vector<uint8_t>& command, uint32_t timeOutMs) {
    if (!_atDevice->isCommunicationOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    const auto transfer = pHeldTransfer();
    if (_state != AtStarted || !transfer) {
        QOR_SET_ERROR(Qor_Error_DEVICE_InternalError, "At not started");
        return false;
    }
    if (command.size() > MaxAtCommand) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return false;
    }
    std::vector<uint8_t> bytes(command);
    int written = 0;
    if (!transfer->syncBulkTransfer(writeEndpointForAtCommand(), bytes.data(),
                                    static_cast<int>(bytes.size()), &written, timeOutMs)) {
        _atDevice->catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    return true;
}

bool Qor_OrbUsbAt::pModuleRequest(uint16_t index, const void* data, size_t length,
                                  uint32_t timeOutMs) {
    const auto transfer = pHeldTransfer();
    if (!transfer) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, std::string());
        return false;
    }
    if (!transfer->writeVendorRequest(RequestModule, 0, index, data, length, nullptr, timeOutMs)) {
        _atDevice->catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    return true;
}

bool Qor_OrbUsbAt::enableAtForwarding(bool on) {
    Qor_MutexLocker locker(_deviceLock);
    return pEnableAtForwarding(on);
}

bool Qor_OrbUsbAt::pEnableAtForwarding(bool on) {
    const uint32_t state = _state;
    if (state == Stopped && on) {
        QOR_SET_ERROR(Qor_Error_UsageError, std::string());
        return false;
    }
    if (!_atDevice->isCommunicationOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceDisconnected, std::string());
        return false;
    }
    if (!pHeldTransfer()) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, std::string());
        return false;
    }
    const uint8_t value[4] = {static_cast<uint8_t>(on ? 1 : 0), 0, 0, 0};
    // A request the device refused leaves it open: its stack being ready is no forwarding.
    if (!pModuleRequest(IndexForwarding, value, sizeof value, RequestTimeoutMs)) return false;
    return _atDevice->isUsbStackReady();
}

bool Qor_OrbUsbAt::enterFlashSlipMode() {
    Qor_MutexLocker locker(_deviceLock);
    if (_state != Stopped) {
        QOR_SET_ERROR(Qor_Error_UsageError, "stop At before to enter FlashSlip mode");
        return false;
    }
    const auto transfer = pTakeTransfer();
    if (!transfer) return false;
    if (!pModuleRequest(IndexFlashMode, nullptr, 0, FlashModeTimeoutMs) ||
        !_atDevice->isUsbStackReady()) {
        pDropTransfer();
        return false;
    }
    {
        Qor_MutexLocker replyLocker(_replyLock);
        _slipInFrame = _slipEscape = _slipOverflow = false;
        _slipFrame.clear();
    }
    _slipSend.clear();
    transfer->addAsynchronousTransferCallback(this);
    _state = FlashSlip;
    if (pArmRead()) return true;
    _state = Stopped;
    _atDevice->catchUsbError(Qor_Error_NotSet, false);
    pDropTransfer();
    return false;
}

bool Qor_OrbUsbAt::resetFlashSlipMode() {
    Qor_MutexLocker locker(_deviceLock);
    const auto transfer = pHeldTransfer();
    if (!transfer || !transfer->isOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    if (!pModuleRequest(IndexFlashMode, nullptr, 0, FlashModeTimeoutMs)) return false;
    return _atDevice->isUsbStackReady();
}

bool Qor_OrbUsbAt::leaveFlashSlipMode() {
    Qor_MutexLocker locker(_deviceLock);
    const auto transfer = pHeldTransfer();
    if (!transfer) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, std::string());
        return false;
    }
    if (_state != FlashSlip) {
        QOR_SET_ERROR(Qor_Error_UsageError, std::string());
        return false;
    }
    _state = Stopped;
    transfer->removeAsynchronousTransferCallback(this);
    transfer->cancelAsyncTransfer(readEndpointForAtCommand());
    bool ok = true;
    if (transfer->isOpen()) ok = pModuleRequest(IndexNormalMode, nullptr, 0, FlashModeTimeoutMs);
    pWaitReadEnded(*transfer);
    pDropTransfer();
    return ok;
}

void Qor_OrbUsbAt::onAsynchronousTransferFinished(unsigned endpoint, Qor_ErrorCode error,
                                                  unsigned length) {
    if (endpoint != readEndpointForAtCommand()) return;
    const uint32_t state = _state;
    if (state != AtStarted && state != FlashSlip) return;
    if (error == Qor_Error_NoError) {
        // The transport's count is not trusted past the buffer.
        pHandleReceived(_receive, length < sizeof _receive ? length : sizeof _receive);
    } else if (error != Qor_Error_Qor_USBTransferWasCanceled) {
        return;  // reception stops until the channel is stopped
    }
    pRearm();
}

void Qor_OrbUsbAt::pRearm() {
    if (_state != AtStarted && _state != FlashSlip) return;
    const auto transfer = pHeldTransfer();
    // A late report of an earlier read must not arm a second read into the same buffer.
    if (transfer && transfer->hasPendingAsyncTransfer(_armedEndpoint)) return;
    pArmRead();
}

void Qor_OrbUsbAt::pWaitReadEnded(Qor_UsbTransfert& transfer) {
    // The cancelled read's report is delivered (to nobody) before the channel can start
    // again, so that it cannot count as the next read's end.
    const Qor_HighResolutionTimer timer;
    while (transfer.hasPendingAsyncTransfer(_armedEndpoint) &&
           timer.getElapsedMilliSeconds() < EmittedWaitMs)
        Qor_Thread::msleep(1, false);
    transfer.waitAsynchronousTransferEmitted(EmittedWaitMs);
}

void Qor_OrbUsbAt::pHandleReceived(const uint8_t* bytes, size_t length) {
    const uint32_t state = _state;
    if (state == AtStarted)
        parseAtReply(bytes, length);
    else if (state == FlashSlip)
        parseSlipReply(bytes, length);
}

void Qor_OrbUsbAt::parseAtReply(const uint8_t* bytes, size_t length) {
    _atReply.insert(_atReply.end(), bytes, bytes + length);
    if (_atReply.empty()) return;
    const std::vector<uint8_t> reply(_atReply);
    _atReply.clear();
    emitAtReplyReceived(reply);
}

void Qor_OrbUsbAt::parseSlipReply(const uint8_t* bytes, size_t length) {
    Qor_MutexLocker locker(_replyLock);
    for (size_t i = 0; i < length; ++i) {
        const uint8_t byte = bytes[i];
        int append = -1;
        if (_slipEscape) {
            _slipEscape = false;
            if (byte == SLIP_ESC_END) append = SLIP_END;
            if (byte == SLIP_ESC_ESC) append = SLIP_ESC;
        } else if (byte == SLIP_END) {
            if (!_slipFrame.empty() || _slipOverflow) {
                if (!_slipOverflow) slipReplyReceived(_slipFrame);
                _slipInFrame = false;
                _slipOverflow = false;
                _slipFrame.clear();
            } else {
                _slipInFrame = true;
            }
            continue;
        } else if (byte == SLIP_ESC) {
            _slipEscape = true;
            continue;
        } else if (_slipInFrame) {
            append = byte;
        }
        if (append < 0 || _slipOverflow) continue;
        if (_slipFrame.size() >= MaxSlipFrame) {
            // Too long for any bootloader answer: the frame is lost, not the memory.
            _slipOverflow = true;
            _slipFrame.clear();
            continue;
        }
        _slipFrame.push_back(static_cast<uint8_t>(append));
    }
}

void Qor_OrbUsbAt::slipReplyReceived(const std::vector<uint8_t>& frame) {
    Qor_MutexLocker locker(_replyLock);
    if (_replies.size() >= MaxQueuedReplies) _replies.pop_front();
    _replies.push_back(frame);
    _replyArrived.wakeAll();
}

bool Qor_OrbUsbAt::waitSlipReply(uint32_t timeOutMs) {
    Qor_MutexLocker locker(_replyLock);
    Qor_HighResolutionTimer timer;
    while (_replies.empty()) {
        const uint64_t elapsed = timer.getElapsedMilliSeconds();
        if (elapsed >= timeOutMs) {
            QOR_SET_ERROR(Qor_Error_Qor_TimeOut, std::string());
            break;
        }
        _replyArrived.wait(&_replyLock, timeOutMs - elapsed);
    }
    return !_replies.empty();
}

bool Qor_OrbUsbAt::getNextReply(std::vector<uint8_t>& reply) {
    Qor_MutexLocker locker(_replyLock);
    if (_replies.empty()) return false;
    reply = std::move(_replies.front());
    _replies.pop_front();
    return true;
}

bool Qor_OrbUsbAt::initWaitSlipReply() {
    clearWaitSlipReply();
    return true;
}

void Qor_OrbUsbAt::clearWaitSlipReply() {
    Qor_MutexLocker locker(_replyLock);
    _replies.clear();
}

bool Qor_OrbUsbAt::sendSlipC0() { return pushSendSlipChar(SLIP_END); }

bool Qor_OrbUsbAt::sendSlipPacket(const std::vector<uint8_t>& bytes) {
    return sendSlipPacket(bytes.data(), bytes.size());
}

bool Qor_OrbUsbAt::sendSlipPacket(const uint8_t* bytes, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        const uint8_t byte = bytes[i];
        bool ok;
        if (byte == SLIP_END)
            ok = pushSendSlipChar(SLIP_ESC) && pushSendSlipChar(SLIP_ESC_END);
        else if (byte == SLIP_ESC)
            ok = pushSendSlipChar(SLIP_ESC) && pushSendSlipChar(SLIP_ESC_ESC);
        else
            ok = pushSendSlipChar(byte);
        if (!ok) return false;
    }
    return true;
}

bool Qor_OrbUsbAt::pushSendSlipChar(uint8_t byte) {
    _slipSend.push_back(byte);
    if (_slipSend.size() >= SlipFlushSize) return flushSlip();
    return true;
}

bool Qor_OrbUsbAt::flushSlip() {
    Qor_MutexLocker locker(_deviceLock);
    if (!_atDevice->checkAll(false, false)) return false;
    const auto transfer = pHeldTransfer();
    if (!transfer) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, std::string());
        return false;
    }
    if (_slipSend.empty()) return true;
    int written = 0;
    if (!transfer->syncBulkTransfer(writeEndpointForAtCommand(), _slipSend.data(),
                                    static_cast<int>(_slipSend.size()), &written,
                                    RequestTimeoutMs)) {
        _atDevice->catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    _slipSend.clear();
    return true;
}
