#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbZuvDevice.h"

#include <cstring>

#include "ObjectModel/Qor_Qorstack.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_ThreadPool.h"

namespace {
constexpr uint8_t RequestStackReady = 0x26;
constexpr uint8_t RequestUid = 0x23;
}  // namespace

Qor_OrbUsbZuvDevice::Qor_OrbUsbZuvDevice(std::shared_ptr<Qor_UsbTransfert> transfer,
                                         Qor_OrbUsbBus* bus)
    : Qor_Object("Qor_OrbUsbZuvDevice"), Qor_OrbMarrowNxpDevice(std::move(transfer), bus) {}

Qor_OrbUsbZuvDevice::~Qor_OrbUsbZuvDevice() { Qor_LibraryServices::get().withdrawJobsUsing(this); }

bool Qor_OrbUsbZuvDevice::isUsbStackReady() {
    // Told, or the caller would read whatever an earlier call left.
    if (!Qor_Device::isCommunicationOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    Qor_HighResolutionTimer timer;
    for (;;) {
        uint8_t busy = 0xFF;
        uint32_t count = 0;
        if (!readVendorRequest(RequestStackReady, 0, 0, &busy, 1, &count, RequestTimeoutMs))
            return false;
        if (count == 1 && busy == 0) return true;
        // A device that stays busy is not polled for ever.
        if (timer.getElapsedMilliSeconds() >= getStackReadyLimitMs()) {
            QOR_SET_ERROR(Qor_Error_Qor_TimeOut, std::string());
            return false;
        }
    }
}

bool Qor_OrbUsbZuvDevice::getHardwareUID(uint32_t words[4]) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (!Qor_Device::isCommunicationOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    uint32_t read[4] = {};
    uint32_t count = 0;
    if (!readVendorRequest(RequestUid, 0, 0, reinterpret_cast<uint8_t*>(read), sizeof read, &count,
                           RequestTimeoutMs)) {
        catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    // Words the device did not send would be part of another identifier.
    if (count < sizeof read) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalUsbError, "Short hardware identifier");
        return false;
    }
    std::memcpy(words, read, sizeof read);
    return true;
}
