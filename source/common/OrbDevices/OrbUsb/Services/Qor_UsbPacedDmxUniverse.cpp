/*
 * Sends DMX frames as whole hardware buffers and spaces them in time. sendDmx either transmits at
 * once or keeps the frame as the single pending one; nothing here sends that frame by itself, so
 * the owner must call flushPendingFrame. Both paths end in pSendNow, which restarts the window.
 * The pending frame, the timer and the send buffer are shared under the device mutex.
 */
#include "OrbDevices/OrbUsb/Services/Qor_UsbPacedDmxUniverse.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_MutexLocker.h"

Qor_UsbPacedDmxUniverse::Qor_UsbPacedDmxUniverse(const DongleInfo& info, Qor_OrbUsbDevice* device,
                                                 uint32_t index, uint8_t outEndpoint,
                                                 std::string failureLine, bool firstWaits)
    : Qor_OrbDmxUniverse(info, device, index, false),
      _usbDevice(device),
      _outEndpoint(outEndpoint),
      _failureLine(std::move(failureLine)),
      _windowOpen(!firstWaits) {}

Qor_UsbPacedDmxUniverse::~Qor_UsbPacedDmxUniverse() = default;

// Const, yet gives a mutable mutex, so that hasPendingFrame can lock too.
Qor_Mutex& Qor_UsbPacedDmxUniverse::pDeviceMutex() const {
    return static_cast<Qor_Device&>(*_usbDevice);
}

// Expects the device mutex held and the device already checked, as both callers do.
bool Qor_UsbPacedDmxUniverse::pSendNow(const Qor_DmxSecuredBuffer& frame) {
    // A refused frame opens a new window too.
    _sendTimer.reset();
    // The flag only lets the first frame skip the wait; from here on the timer alone decides.
    _windowOpen = false;
    uint32_t frameSize = 0;
    if (!preDmxSend(frameSize)) return false;
    const uint32_t size = getHwDmxBufferSize();
    if (!_sendBuffer) {
        _sendBuffer.reset(new (std::nothrow) uint8_t[size]);
        if (!_sendBuffer) {
            QOR_SET_ERROR(Qor_Error_System_OutOfMemory, std::string());
            return false;
        }
    }
    std::memset(_sendBuffer.get(), 0, size);
    // The smallest of the three sizes keeps the copy inside both buffers. With 512 hardware bytes
    // and a frame of 100, bytes 100 to 511 go out as 0.
    frame.copyTo(0, _sendBuffer.get(), std::min({getChannelsCount(), frame.getSize(), size}));
    const auto transfer = _usbDevice->getUsbTransfert();
    int moved = 0;
    const bool ok = transfer && transfer->syncBulkTransfer(_outEndpoint, _sendBuffer.get(),
                                                           static_cast<int>(size), &moved,
                                                           Qor_OrbUsbDevice::RequestTimeoutMs);
    // Clears the levels whether or not the transfer worked, so no copy of the frame stays in this
    // buffer.
    std::memset(_sendBuffer.get(), 0, size);
    if (!ok) {
        QOR_ERROR_LINE(this, _failureLine);
        _usbDevice->catchUsbError(Qor_Error_NotSet, false);
    }
    increaseFramesCount();
    return ok;
}

bool Qor_UsbPacedDmxUniverse::sendDmx(const Qor_DmxSecuredBuffer& frame) {
    Qor_MutexLocker locker(pDeviceMutex());
    if (!_usbDevice->checkAll(false, false)) return false;
    if (!_windowOpen && _sendTimer.getElapsedMilliSeconds() < PacingMs) {
        // A newer frame replaces the one kept before: after a send at 0 ms, frames at 5 and 10 ms
        // leave only the second waiting, while one at 25 ms is sent directly.
        _pending = std::make_unique<Qor_DmxSecuredBuffer>(frame);
        QOR_SET_ERROR(Qor_Error_TryAgain, std::string());
        return true;
    }
    // Drops the older kept frame; otherwise a later flush would put an outdated state over this
    // one.
    _pending.reset();
    return pSendNow(frame);
}

bool Qor_UsbPacedDmxUniverse::flushPendingFrame() {
    Qor_MutexLocker locker(pDeviceMutex());
    if (!_pending) return true;
    if (!_windowOpen && _sendTimer.getElapsedMilliSeconds() < PacingMs) {
        QOR_SET_ERROR(Qor_Error_TryAgain, std::string());
        return false;
    }
    // Checked before the frame is taken out, so a device that is not ready leaves it pending for a
    // later flush.
    if (!_usbDevice->checkAll(false, false)) return false;
    // Moving it out empties the slot first, so a frame whose transfer fails is not tried again.
    const std::unique_ptr<Qor_DmxSecuredBuffer> frame = std::move(_pending);
    return pSendNow(*frame);
}

bool Qor_UsbPacedDmxUniverse::hasPendingFrame() const {
    Qor_MutexLocker locker(pDeviceMutex());
    return _pending != nullptr;
}
