#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbBus.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Thread.h"

namespace {
constexpr uint8_t RequestEnterBootloader = 0x01;
constexpr uint8_t RequestRestart = 0x32;
constexpr uint32_t ReopenPauseMs = 500;
}  // namespace

bool Qor_OrbUsbDevice::pHotPlug() const { return _bus && _bus->isHotPlugSupported(); }

bool Qor_OrbUsbDevice::enterBootloaderMode(bool emitHotPlug, uint8_t index) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (!Qor_Device::isCommunicationOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    const auto transfer = getUsbTransfert();
    if (!transfer) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidUsbTransfer, std::string());
        return false;
    }
    transfer->setEmitHotPlugEvent(emitHotPlug);
    setConfigDirty();
    const uint8_t zero = 0;
    if (!writeVendorRequest(RequestEnterBootloader, 0, index, &zero, 1, nullptr,
                            RequestTimeoutMs)) {
        const Qor_ErrorCode code = Qor_Object::getLastError();
        if (code == Qor_Error_Qor_InternalUsbError || code == Qor_Error_Qor_InternalUsbPipeError) {
            // The device may drop the pipe while it restarts.
            if (!ingnorePipeErrorInEnterBootloaderMode()) catchUsbError(Qor_Error_NotSet, false);
        } else {
            transfer->setEmitHotPlugEvent(true);
            catchUsbError(Qor_Error_NotSet, false);
            return false;
        }
    }
    if (!pHotPlug() || !transfer->waitForDisconnection(RequestTimeoutMs))
        Qor_Thread::msleep(getReloadTime());
    if (!pHotPlug() || !emitHotPlug) close(Qor_DeviceState_Restarting, Qor_Error_NoError);
    return true;
}

bool Qor_OrbUsbDevice::pRestart(bool emitHotPlug, bool waitReload) {
    Qor_UsbTransfertWaiter* waiter = nullptr;
    if (waitReload && _bus)
        waiter =
            _bus->prepareWaitFortUsbTransfertWith(getVid(), getPid(), getDescriptorSerialNumber());
    auto dropWaiter = [&] {
        if (_bus && waiter) _bus->removeUsbTransfertWaiter(waiter);
        waiter = nullptr;
    };
    std::shared_ptr<Qor_UsbTransfert> old;
    {
        Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
        if (!Qor_Device::isCommunicationOpen()) {
            dropWaiter();
            QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
            return false;
        }
        old = getUsbTransfert();
        if (!old) {
            dropWaiter();
            QOR_SET_ERROR(Qor_Error_Qor_InvalidUsbTransfer, std::string());
            return false;
        }
        old->setEmitHotPlugEvent(emitHotPlug);
        const uint8_t zero = 0;
        if (!writeVendorRequest(RequestRestart, 0, 0, &zero, 1, nullptr, RequestTimeoutMs)) {
            if (Qor_Object::getLastError() == Qor_Error_Qor_InternalUsbPipeError)
                QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
            else
                catchUsbError(Qor_Error_NotSet, false);
            dropWaiter();
            old->setEmitHotPlugEvent(true);
            return false;
        }
        if ((!pHotPlug() || !emitHotPlug) && !isClosing()) {
            setEmitStateChange(false);
            close(Qor_DeviceState_Restarting, Qor_Error_NoError);
            setEmitStateChange(true);
        }
        if (waitReload && !pWaitForDisconnection(old)) old->setEmitHotPlugEvent(true);
    }
    bool ok = true;
    if (waitReload) {
        setEmitStateChange(false);
        ok = pReloadUsbTransfert(waiter);
        setEmitStateChange(true);
    }
    old->setEmitHotPlugEvent(true);
    if (getUsbTransfert() != old) old->close();
    return ok;
}

bool Qor_OrbUsbDevice::pWaitForDisconnection(std::shared_ptr<Qor_UsbTransfert> transfer) {
    if (!transfer) transfer = getUsbTransfert();
    if (!transfer) return true;
    if (!pHotPlug()) {
        Qor_Thread::msleep(getReloadTime());
        return true;
    }
    if (transfer->waitForDisconnection(RequestTimeoutMs)) return true;
    QOR_SET_ERROR(Qor_Error_Qor_TimeOut, std::string());
    return false;
}

bool Qor_OrbUsbDevice::pReloadUsbTransfert(Qor_UsbTransfertWaiter* waiter) {
    if (_descriptorSerialFault || !_bus || !waiter) {
        if (_descriptorSerialFault)
            QOR_ERROR_LINE(this,
                           "[Qor_OrbUsbDevice::pReloadUsbTransfert]Device has bug with SN "
                           "usb descriptor cannot reload USB transfer");
        if (_bus && waiter) _bus->removeUsbTransfertWaiter(waiter);
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    const auto transfer = _bus->waitFortUsbTransfertWith(waiter, ReenumerationTimeoutMs);
    if (!transfer) {
        QOR_SET_ERROR(Qor_Error_Qor_TimeOut, std::string());
        return false;
    }
    _bus->updateUsbTransfert(this, transfer);
    Qor_HighResolutionTimer timer;
    bool ok = false;
    for (;;) {
        ok = open(true);
        if (ok || Qor_Object::getLastError() != Qor_Error_TryAgain ||
            timer.getElapsedMilliSeconds() >= getReopenLimitMs())
            break;
        Qor_Thread::msleep(ReopenPauseMs);
    }
    if (!ok) QOR_SET_ERROR(Qor_Error_Qor_TimeOut, std::string());
    return ok;
}
