#include <algorithm>
#include <cstring>
#include <new>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbMarrowNxpDevice.h"
#include "OrbDevices/OrbUsb/Services/Qor_DmxTuning3StopBitsUart.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_MutexLocker.h"

using Universe = Qor_OrbMarrowNxpDevice::Qor_OrbMarrowNxpDmxUniverse;

namespace {
constexpr uint8_t RequestIoMode1 = 0x11;
constexpr uint8_t RequestDmxInput = 0x12;
constexpr uint8_t RequestStatistics = 0x20;
constexpr uint8_t RequestIoMode2 = 0x30;
constexpr uint8_t RequestSelfTest = 0x57;
constexpr uint16_t DroppedCountSelector = 5;
// Older protocol codes by universe: input, output.
constexpr uint16_t ModeValues[3][2] = {{2, 1}, {4, 3}, {6, 5}};
}  // namespace

Universe::Qor_OrbMarrowNxpDmxUniverse(uint32_t index, Qor_OrbMarrowNxpDevice* device,
                                      const DongleInfo* info, uint8_t outEndPoint,
                                      uint8_t inEndPoint, bool channelCountTuning)
    : Qor_Object("Qor_OrbMarrowNxpDevice::Qor_OrbMarrowNxpDmxUniverse"),
      Qor_OrbDmxUniverse(info, device, index, channelCountTuning),
      _device(device),
      _outEndPoint(outEndPoint),
      _inEndPoint(inEndPoint) {}

Universe::Qor_OrbMarrowNxpDmxUniverse(uint32_t index, Qor_OrbMarrowNxpDevice* device,
                                      const DongleInfo& info, uint8_t outEndPoint,
                                      uint8_t inEndPoint, bool channelCountTuning)
    : Qor_Object("Qor_OrbMarrowNxpDevice::Qor_OrbMarrowNxpDmxUniverse"),
      Qor_OrbDmxUniverse(info, device, index, channelCountTuning),
      _device(device),
      _outEndPoint(outEndPoint),
      _inEndPoint(inEndPoint) {}

Universe::~Qor_OrbMarrowNxpDmxUniverse() = default;

namespace {
Qor_Device& deviceMutex(Qor_OrbMarrowNxpDevice* device) {
    return static_cast<Qor_Device&>(*device);
}

uint16_t statisticsIndex(uint32_t universe) {
    return static_cast<uint16_t>(((universe & 0xFF) << 8) | DroppedCountSelector);
}
}  // namespace

bool Universe::checkBuffer() {
    Qor_MutexLocker locker(deviceMutex(_device));
    if (_buffer) return true;
    _buffer.reset(new (std::nothrow) uint8_t[getHwDmxBufferSize()]());
    if (!_buffer) {
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, std::string());
        return false;
    }
    return true;
}

bool Universe::isIoModeSupported(Qor_IoMode mode) const {
    if (mode != IoMode_EventInput) return Qor_DmxUniverse::isIoModeSupported(mode);
    Qor_MutexLocker locker(deviceMutex(_device));
    const auto transfer = _device->getUsbTransfert();
    return _device->checkAll(false, false) && Qor_DmxUniverse::isIoModeSupported(mode) &&
           transfer && transfer->isAsyncBulkTransferSupported();
}

bool Universe::pModeValue(Qor_IoMode mode, uint16_t& code) const {
    const uint32_t universe = getUniverseNumber();
    if (universe >= 3 || (mode != IoMode_Input && mode != IoMode_Output)) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    code = ModeValues[universe][mode == IoMode_Output ? 1 : 0];
    return true;
}

bool Universe::setIoMode(Qor_IoMode mode) {
    Qor_MutexLocker locker(deviceMutex(_device));
    if (!_device->checkAll(false, false)) return false;
    return _device->isIoMode2Supported() ? setIoMode2(mode) : setIoMode1(mode);
}

bool Universe::setIoMode1(Qor_IoMode mode) { return pSetIoMode(mode, false); }
bool Universe::setIoMode2(Qor_IoMode mode) { return pSetIoMode(mode, true); }

bool Universe::pArmIn(const std::shared_ptr<Qor_UsbTransfert>& transfer) {
    return transfer->asyncBulkTransfer(_inEndPoint, _buffer.get(),
                                       static_cast<int>(getHwDmxBufferSize()), 0);
}

bool Universe::pSetIoMode(Qor_IoMode mode, bool newProtocol) {
    Qor_MutexLocker locker(deviceMutex(_device));
    if (!_device->checkAll(false, false)) return false;
    if (_device->getMode() != Qor_OrbDevice::Mode_DmxInOut) {
        QOR_SET_ERROR(Qor_Error_UsageError, std::string());
        return false;
    }
    if (getIoMode() == mode) return true;
    // Told, or the caller would read whatever an earlier call left.
    if (!isIoModeSupported(mode)) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    uint16_t code = 0;
    if (!newProtocol && !pModeValue(mode, code)) return false;
    const auto transfer = _device->getUsbTransfert();
    if (!transfer) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidUsbTransfer, std::string());
        return false;
    }
    const bool async = transfer->isAsyncBulkTransferSupported();
    if (_device->getAsyncUsbDmxOutSupport() != 0 && async &&
        !_device->pwaitForPendingDmxOut(Qor_OrbMarrowNxpDevice::PendingWaitMs))
        return false;
    if ((getIoMode() == IoMode_EventInput || getIoMode() == IoMode_Rdm) &&
        !transfer->cancelAsyncTransfer(_inEndPoint))
        return false;
    const bool sent =
        newProtocol ? transfer->writeVendorRequest(RequestIoMode2,
                                                   static_cast<uint16_t>(getUniverseNumber()),
                                                   static_cast<uint16_t>(mode), nullptr, 0, nullptr,
                                                   Qor_OrbUsbDevice::RequestTimeoutMs)
                    : transfer->writeVendorRequest(RequestIoMode1, code, 0, nullptr, 0, nullptr,
                                                   Qor_OrbUsbDevice::RequestTimeoutMs);
    if (!sent) return false;
    Qor_DmxUniverse::setIoMode(mode);
    _ioModeSet = true;
    if (!_device->isUsbStackReady()) return false;
    if (mode == IoMode_EventInput || mode == IoMode_Rdm) return checkBuffer() && pArmIn(transfer);
    return true;
}

bool Universe::sendDmx(const Qor_DmxSecuredBuffer& frame) {
    Qor_MutexLocker locker(deviceMutex(_device));
    if (!_device->checkAll(false, false)) return false;
    uint32_t channels = frame.getSize();
    if (!preDmxSend(channels) || !checkBuffer()) return false;
    const uint32_t size = getHwDmxBufferSize();
    std::memset(_buffer.get(), 0, size);
    const uint32_t count = std::min({channels, frame.getSize(), size});
    if (count) frame.copyTo(0, _buffer.get(), count);
    tuneDmx(static_cast<uint16_t>(std::min<uint32_t>(frame.getSize(), 0xFFFF)));
    const auto transfer = _device->getUsbTransfert();
    const bool async = transfer && transfer->isAsyncBulkTransferSupported() &&
                       _device->getAsyncUsbDmxOutSupport() != 0;
    if (async) {
        if (!_device->pwaitForPendingDmxOut(Qor_OrbMarrowNxpDevice::PendingWaitMs)) return false;
        if (transfer->hasPendingAsyncTransfer(_outEndPoint)) {
            QOR_SET_ERROR(Qor_Error_TryAgain, std::string());
            increaseDroppedFramesCount();
            return false;
        }
    }
    if (!encryptDmxBuffer(_buffer.get(), size)) {
        QOR_ERROR_LINE(this,
                       "[Qor_OrbMarrowNxpDevice::Qor_OrbMarrowNxpDmxUniverse::sendDmx]"
                       "encryptDmxBuffer failed");
        _device->catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    if (!transfer) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, std::string());
        return false;
    }
    bool ok = false;
    if (async) {
        // Counted before the transfer starts: its completion may come at once.
        _device->startNewPendingDmxOut();
        ok = transfer->asyncBulkTransfer(_outEndPoint, _buffer.get(), static_cast<int>(size),
                                         Qor_OrbUsbDevice::RequestTimeoutMs);
        if (!ok) _device->endPendingDmxOut();
    } else {
        int moved = 0;
        ok = transfer->syncBulkTransfer(_outEndPoint, _buffer.get(), static_cast<int>(size), &moved,
                                        Qor_OrbUsbDevice::RequestTimeoutMs);
    }
    if (!ok) {
        QOR_ERROR_LINE(this,
                       "[Qor_OrbMarrowNxpDevice::Qor_OrbMarrowNxpDmxUniverse::sendDmx]bulk "
                       "transfer failed");
        _device->catchUsbError(Qor_Error_NotSet, false);
    }
    // A frame counts once, sent or failed.
    increaseFramesCount();
    return ok;
}

bool Universe::receiveDmx(Qor_DmxSecuredBuffer& buffer) {
    Qor_MutexLocker locker(deviceMutex(_device));
    if (!_device->checkAll(false, false)) return false;
    if (_device->getMode() != Qor_OrbDevice::Mode_DmxInOut || getIoMode() != IoMode_Input) {
        QOR_SET_ERROR(Qor_Error_UsageError, std::string());
        return false;
    }
    if (!checkBuffer()) return false;
    const auto transfer = _device->getUsbTransfert();
    if (!transfer) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidUsbTransfer, std::string());
        return false;
    }
    if (_ioModeSet) {
        if (!transfer->writeVendorRequest(
                RequestDmxInput, static_cast<uint16_t>(getUniverseNumber() + 1), 0, nullptr, 0,
                nullptr, Qor_OrbUsbDevice::RequestTimeoutMs)) {
            _device->catchUsbError(Qor_Error_NotSet, false);
            return false;
        }
        _ioModeSet = false;
    }
    const uint32_t size = getHwDmxBufferSize();
    int moved = 0;
    if (!transfer->syncBulkTransfer(_inEndPoint, _buffer.get(), static_cast<int>(size), &moved,
                                    ReceiveTimeoutMs)) {
        _device->catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    if (moved != static_cast<int>(size)) {
        QOR_SET_ERROR(Qor_Error_UnknownError, std::string());
        return false;
    }
    const uint32_t count = std::min(size, buffer.getSize());
    if (count) buffer.copyFrom(_buffer.get(), count);
    increaseFramesCount();
    return true;
}

void Universe::usbDataReceived(Qor_ErrorCode error, unsigned length) {
    if (_device->isClosing()) return;
    const auto transfer = _device->getUsbTransfert();
    if (!transfer) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidUsbTransfer, std::string());
        return;
    }
    // A cancelled IN is the universe leaving the mode: arming it again would undo the cancel.
    if (!_buffer || error == Qor_Error_Qor_USBTransferWasCanceled) return;
    // Never past the buffer, whatever length the transfer reports.
    const uint32_t count = std::min<uint32_t>(length, getHwDmxBufferSize());
    switch (getIoMode()) {
        case IoMode_EventInput: {
            Qor_DmxSecuredBuffer frame(count);
            if (count) frame.copyFrom(_buffer.get(), count);
            if (transfer->isOpen()) pArmIn(transfer);
            increaseFramesCount();
            emitOnReceiveDmx(_device, getUniverseNumber(), error, frame);
            break;
        }
        case IoMode_Rdm: {
            const std::vector<uint8_t> bytes(_buffer.get(), _buffer.get() + count);
            if (transfer->isOpen()) pArmIn(transfer);
            if (error != Qor_Error_NoError || bytes.empty()) break;
            rdmReceiver(bytes[0], std::vector<uint8_t>(bytes.begin() + 1, bytes.end()));
            break;
        }
        default:
            break;
    }
}

Qor_DmxTuning* Universe::getTuning() {
    Qor_MutexLocker locker(deviceMutex(_device));
    if (!_tuning)
        _tuning.reset(new (std::nothrow) Qor_DmxTuning3StopBitsUart(
            _device, getUniverseNumber(), false, static_cast<uint16_t>(getHwDmxBufferSize())));
    return _tuning.get();
}

uint64_t Universe::getDroppedFramesCount() {
    Qor_MutexLocker locker(deviceMutex(_device));
    if (!_device->checkAll(false, false)) return 0;
    const uint64_t own = Qor_DmxUniverse::getDroppedFramesCount();
    if (!_deviceDroppedCount) return own;
    if (_device->getMode() != Qor_OrbDevice::Mode_DmxInOut) {
        QOR_SET_ERROR(Qor_Error_UsageError, std::string());
        return 0;
    }
    uint8_t bytes[4] = {};
    size_t moved = 0;
    const auto transfer = _device->getUsbTransfert();
    uint32_t deviceCount = 0;
    if (transfer && transfer->readVendorRequest(
                        RequestStatistics, 0, statisticsIndex(getUniverseNumber()), bytes,
                        sizeof bytes, &moved, Qor_OrbUsbDevice::RequestTimeoutMs)) {
        if (moved == sizeof bytes)
            deviceCount = static_cast<uint32_t>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) |
                                                (static_cast<uint32_t>(bytes[3]) << 24));
    } else if (Qor_Object::getLastError() == Qor_Error_Qor_InternalUsbPipeError) {
        // This firmware keeps no count of its own: never asked again.
        QOR_SET_ERROR(Qor_Error_NoError, std::string());
        _deviceDroppedCount = false;
    } else {
        _device->catchUsbError(Qor_Error_NotSet, false);
    }
    return own + deviceCount;
}

bool Universe::pResetFramesStatistics() {
    Qor_DmxUniverse::pResetFramesStatistics();
    if (!_device->checkAll(false, false)) return false;
    if (_device->getMode() != Qor_OrbDevice::Mode_DmxInOut) {
        QOR_SET_ERROR(Qor_Error_UsageError, std::string());
        return false;
    }
    const auto transfer = _device->getUsbTransfert();
    if (!transfer ||
        !transfer->writeVendorRequest(RequestStatistics, 0, statisticsIndex(getUniverseNumber()),
                                      nullptr, 0, nullptr, Qor_OrbUsbDevice::RequestTimeoutMs)) {
        if (Qor_Object::getLastError() != Qor_Error_Qor_InternalUsbPipeError)
            _device->catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    return true;
}

bool Universe::resetFramesStatistics() {
    Qor_MutexLocker locker(deviceMutex(_device));
    return pResetFramesStatistics();
}

bool Universe::performDmxSelfTest(bool& passed) {
    Qor_MutexLocker locker(deviceMutex(_device));
    if (!_device->checkAll(false, false)) return false;
    uint8_t result = 0;
    size_t count = 0;
    const auto transfer = _device->getUsbTransfert();
    if (!transfer ||
        !transfer->readVendorRequest(RequestSelfTest, 0, static_cast<uint16_t>(getUniverseNumber()),
                                     &result, 1, &count, Qor_OrbUsbDevice::RequestTimeoutMs)) {
        const Qor_ErrorCode code = Qor_Object::getLastError();
        if (code == Qor_Error_Qor_InternalUsbError || code == Qor_Error_Qor_InternalUsbPipeError)
            QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        else
            _device->catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    // Without its byte the answer would read as a failed test.
    if (count < 1) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalUsbError, "Short self-test result");
        return false;
    }
    passed = (result & 1) != 0;
    return true;
}

bool Universe::rdmSend(const std::vector<uint8_t>& frame) {
    Qor_MutexLocker locker(deviceMutex(_device));
    if (!_device->checkAll(false, false)) return false;
    if (!rdmWaitPreviousFrameSend()) return false;
    {
        // The device's frame-sent report sets it again: the next frame waits for it.
        Qor_MutexLocker transmit(&_transmitMutex);
        _transmitDone = false;
    }
    const auto transfer = _device->getUsbTransfert();
    std::vector<uint8_t> bytes(frame);
    int moved = 0;
    if (transfer &&
        transfer->syncBulkTransfer(_outEndPoint, bytes.data(), static_cast<int>(bytes.size()),
                                   &moved, Qor_OrbUsbDevice::RequestTimeoutMs) &&
        moved == static_cast<int>(bytes.size()))
        return true;
    {
        // Never sent: no report comes for it.
        Qor_MutexLocker transmit(&_transmitMutex);
        _transmitDone = true;
    }
    _device->catchUsbError(Qor_Error_NotSet, false);
    return false;
}

uint32_t Universe::getRdmProductUid() { return _device->getSerialNumber(); }
