#include <algorithm>
#include <cstring>

#include "OrbDevices/OrbUsb/Device/Qor_OrbHsUsbZuvDevice.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_MutexLocker.h"

using Universe = Qor_OrbHsUsbZuvDevice::Qor_OrbHighSpeedDmxUniverse;

namespace {
constexpr uint8_t RequestIoMode = 0x30;
constexpr uint32_t PendingWaitMs = 5000;
}  // namespace

Universe::Qor_OrbHighSpeedDmxUniverse(uint32_t index, Qor_OrbHsUsbZuvDevice* device,
                                      const DongleInfo& info, uint8_t outEndPoint,
                                      uint8_t inEndPoint, bool channelCountTuning)
    : Qor_Object("Qor_OrbHighSpeedDmxUniverse"),
      Qor_OrbMarrowNxpDmxUniverse(index, device, info, outEndPoint, inEndPoint, channelCountTuning),
      _device(device) {}

bool Universe::setIoMode(Qor_IoMode mode) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*_device));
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
    const bool async = _device->useAsyncBulk();
    if (async && !_device->pwaitForPendingDmxOut(PendingWaitMs)) return false;
    const auto transfer = _device->getUsbTransfert();
    if (!transfer) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidUsbTransfer, std::string());
        return false;
    }
    if ((getIoMode() == IoMode_EventInput || getIoMode() == IoMode_Rdm) &&
        !transfer->cancelAsyncTransfer(getInEndPoint()))
        return false;
    if (!transfer->writeVendorRequest(RequestIoMode, static_cast<uint16_t>(getUniverseNumber()),
                                      static_cast<uint16_t>(mode), nullptr, 0, nullptr,
                                      Qor_OrbUsbDevice::RequestTimeoutMs))
        return false;
    Qor_DmxUniverse::setIoMode(mode);
    return _device->isUsbStackReady();
}

bool Universe::sendDmx(const Qor_DmxSecuredBuffer& frame) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*_device));
    if (!_device->checkAll(false, false)) return false;
    uint32_t channels = frame.getSize();
    if (!preDmxSend(channels)) return false;
    const uint32_t count = std::min({channels, frame.getSize(), Qor_OrbUsbConstantes::DmxChannels});
    uint8_t values[Qor_OrbUsbConstantes::DmxChannels] = {};
    if (count) frame.copyTo(0, values, count);
    Qor_OrbUsbConstantes::HsUsbDmxPacket packet(static_cast<uint16_t>(getUniverseNumber()), values,
                                                count);
    const bool async = _device->useAsyncBulk();
    if (async && !_device->pwaitForPendingDmxOut(PendingWaitMs)) return false;
    const auto transfer = _device->getUsbTransfert();
    if (async && transfer && transfer->hasPendingAsyncTransfer(getOutEndPoint())) {
        QOR_SET_ERROR(Qor_Error_TryAgain, std::string());
        increaseDroppedFramesCount();
        return false;
    }
    const bool ok = _device->sendBulk(&packet, sizeof packet, async);
    if (!ok) {
        QOR_ERROR_LINE(this,
                       "[Qor_OrbHsUsbDevice::Qor_OrbHighSpeedDmxUniverse::sendDmx]bulk "
                       "transfer failed");
        _device->catchUsbError(Qor_Error_NotSet, false);
    }
    // A frame counts once, sent or failed.
    increaseFramesCount();
    return ok;
}

bool Universe::receiveDmx(Qor_DmxSecuredBuffer& buffer) {
    if (_device->getMode() != Qor_OrbDevice::Mode_DmxInOut || getIoMode() != IoMode_Input) {
        QOR_SET_ERROR(Qor_Error_UsageError, std::string());
        return false;
    }
    return Qor_DmxInEvent::receiveDmx(buffer);
}

void Universe::usbDataReceived(const Qor_OrbUsbConstantes::HsUsbDmxPacket& packet) {
    if (getIoMode() != IoMode_Input && getIoMode() != IoMode_EventInput) return;
    const uint32_t count =
        std::min<uint32_t>(packet.channelCount, Qor_OrbUsbConstantes::DmxChannels);
    emitOnReceiveDmx(_device, getUniverseNumber(), Qor_Error_NoError, packet.values, count);
}

bool Universe::rdmSend(const std::vector<uint8_t>& frame) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*_device));
    if (!_device->checkAll(false, false)) return false;
    if (!rdmWaitPreviousFrameSend()) return false;
    Qor_OrbUsbConstantes::HsUsbRdmPacket packet(static_cast<uint16_t>(getUniverseNumber()), frame);
    const bool async = _device->useAsyncBulk();
    if (async && !_device->pwaitForPendingDmxOut(PendingWaitMs)) return false;
    const auto transfer = _device->getUsbTransfert();
    if (async && transfer && transfer->hasPendingAsyncTransfer(getOutEndPoint())) {
        QOR_SET_ERROR(Qor_Error_TryAgain, std::string());
        return false;
    }
    {
        // The device's frame-sent report sets it again: the next frame waits for it.
        Qor_MutexLocker transmit(&_transmitMutex);
        _transmitDone = false;
    }
    if (!_device->sendBulk(&packet, sizeof packet, async)) {
        {
            // Never sent: no report comes for it.
            Qor_MutexLocker transmit(&_transmitMutex);
            _transmitDone = true;
        }
        QOR_ERROR_LINE(this,
                       "[Qor_OrbHsUsbDevice::Qor_OrbHighSpeedDmxUniverse::sendRdm]bulk "
                       "transfer failed");
        _device->catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    return true;
}
