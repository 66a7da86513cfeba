#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbEsp82xx.h"

#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Thread.h"

namespace {
constexpr uint16_t IndexRestore = 3;
constexpr uint16_t IndexAdapterType = 4;
constexpr uint32_t RequestTimeoutMs = 5000;
constexpr int32_t RestoreRunning = -1;
}  // namespace

Qor_OrbUsbEsp82xx::Qor_OrbUsbEsp82xx(Qor_OrbUsbDevice* device, Qor_AtInterface* at,
                                     Qor_FirmwareManagementInterface* firmware)
    : Qor_Object("Qor_OrbUsbEsp82xx"),
      Qor_OrbInternetInterface(device),
      Qor_WifiEsp82xx(device, at, firmware),
      _usbDevice(device) {
    // The model builds its AT interface before this part: the driver hears its replies.
    attachReplies();
}

Qor_OrbUsbEsp82xx::~Qor_OrbUsbEsp82xx() { detachReplies(); }

uint32_t Qor_OrbUsbEsp82xx::getWifiAdapterType() {
    uint8_t type = 0;
    uint32_t count = 0;
    if (!_usbDevice->readVendorRequest(RequestModule, 0, IndexAdapterType, &type, 1, &count,
                                       RequestTimeoutMs)) {
        _usbDevice->catchUsbError(Qor_Error_NotSet, false);
        return 0;
    }
    // Without its byte the answer would read as adapter type 0 the device never named.
    if (count < 1) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalUsbError, "Short adapter type");
        return 0;
    }
    return type > 2 ? 0 : type;
}

bool Qor_OrbUsbEsp82xx::esp82xxFactoryRestore() {
    Qor_MutexLocker locker(_usbDevice->getUsbDeviceMutex());
    if (!_usbDevice->checkAll(false, false)) return false;
    if (_at && _at->isAtStarted()) _at->stopAt();
    if (!_usbDevice->writeVendorRequest(RequestModule, 0, IndexRestore, nullptr, 0, nullptr,
                                        RequestTimeoutMs)) {
        _usbDevice->catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    const Qor_HighResolutionTimer timer;
    int32_t status = RestoreRunning;
    for (;;) {
        status = RestoreRunning;
        uint32_t count = 0;
        if (!_usbDevice->readVendorRequest(RequestModule, 0, IndexRestore,
                                           reinterpret_cast<uint8_t*>(&status), sizeof status,
                                           &count, RequestTimeoutMs)) {
            _usbDevice->catchUsbError(Qor_Error_NotSet, false);
            return false;
        }
        // Part of the word is no verdict: asked again.
        if (count < sizeof status) status = RestoreRunning;
        if (status != RestoreRunning) break;
        if (timer.getElapsedMilliSeconds() >= getFactoryRestoreLimitMs()) {
            QOR_SET_ERROR(Qor_Error_Qor_TimeOut, "factory restore still running");
            return false;
        }
        Qor_Thread::msleep(RestorePollMs, false);
    }
    clearAllCache();
    const bool reinitialised = reInitWifi();
    // The device's verdict stays the last error, whatever the re-initialisation left.
    if (status != 0) Qor_SetErrorFromStatus(static_cast<uint32_t>(status));
    return status == 0 && reinitialised;
}

bool Qor_OrbUsbEsp82xx::pReadStatus(Qor_EthernetInterface::NetworkStatus& status) {
    uint32_t value = 0;
    uint32_t count = 0;
    if (!_usbDevice->readVendorRequest(RequestNetworkStatus, 0, 0,
                                       reinterpret_cast<uint8_t*>(&value), sizeof value, &count,
                                       RequestTimeoutMs)) {
        _usbDevice->catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    // Part of the word would be another status.
    if (count < sizeof value) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalUsbError, "Short network status");
        return false;
    }
    status = static_cast<Qor_EthernetInterface::NetworkStatus>(static_cast<int32_t>(value));
    return true;
}

bool Qor_OrbUsbEsp82xx::getNetworkStatus(Qor_EthernetInterface::NetworkStatus& status) {
    Qor_MutexLocker locker(_usbDevice->getUsbDeviceMutex());
    if (!_usbDevice->checkAll(false, false)) return false;
    Qor_EthernetInterface::NetworkStatus read = Qor_EthernetInterface::NetworkStatus_Booting;
    if (!pReadStatus(read)) return false;
    if (read == Qor_EthernetInterface::NetworkStatus_Booting && isEspDefective())
        read = Qor_EthernetInterface::NetworkStatus_PeripheralInitFailed;
    status = read;
    return true;
}

bool Qor_OrbUsbEsp82xx::getNetworkStatusPartiallyOpened(
    Qor_EthernetInterface::NetworkStatus& status) {
    Qor_MutexLocker locker(_usbDevice->getUsbDeviceMutex());
    if (!_usbDevice->isCommunicationOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, "Device must be at least partially opened");
        return false;
    }
    return pReadStatus(status);
}
