#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbBus.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_WString.h"

namespace {
// The open bootloader device's interface; without one the device is deleted (54).
Qor_BootloaderInterface* interfaceOf(Qor_Device*& bootloader) {
    auto* flash = bootloader->isInterfaceSupported(Qor_InterfaceType_Bootloader)
                      ? dynamic_cast<Qor_BootloaderInterface*>(
                            bootloader->getInterface(Qor_InterfaceType_Bootloader))
                      : nullptr;
    if (!flash) {
        Qor_Device::DeleteDeviceAndNull(bootloader);
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, std::string());
    }
    return flash;
}
}  // namespace

Qor_Mutex& Qor_OrbUsbDevice::enterBooloaderMutex() {
    static Qor_Mutex mutex{Qor_Mutex::Recursive};
    return mutex;
}

void Qor_OrbUsbDevice::CallBackOnProgressReroute::onFirmwareUpdatingProgress(
    const Qor_Device*, uint32_t step, uint32_t count, const Qor_WString& text) {
    // The listeners see the application's device, never the temporary bootloader one.
    _device->emitFirmwareUpdatingProgress(_device, step, count, text);
}

Qor_Device* Qor_OrbUsbDevice::enterBootloaderModeAndGetDevice(bool emitHotPlug) {
    Qor_MutexLocker bootloaderLock(enterBooloaderMutex());
    if (!_bus) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return nullptr;
    }
    Qor_UsbTransfertWaiter* waiter =
        _bus->prepareWaitFortUsbTransfertWith(getVid(), getBootLoaderPid(), std::string());
    uint32_t serial = 0;
    {
        Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
        clearSetting();
        setConfigDirty();
        invalidCompatibilityModeCache();
        serial = getSerialNumber();
        if (!enterBootloaderMode(emitHotPlug, 0)) {
            _bus->removeUsbTransfertWaiter(waiter);
            return nullptr;
        }
        emitFirmwareUpdatingProgress(
            this, 0, 0, Qor_WString(L"Waiting for device to be restarted in Bootloader mode."));
    }
    return pGetBootloaderDevice(serial, waiter);
}

Qor_Device* Qor_OrbUsbDevice::pGetBootloaderDevice(uint32_t serial,
                                                   Qor_UsbTransfertWaiter*& waiter) {
    if (!_bus) {
        waiter = nullptr;
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return nullptr;
    }
    const auto transfer = _bus->waitFortUsbTransfertWith(waiter, ReenumerationTimeoutMs);
    if (!transfer) return nullptr;
    Qor_Device* bootloader = _bus->factoryUsbDevice(transfer);
    if (!bootloader) return nullptr;
    Qor_BootloaderInterface* flash = pOpenBootloader(bootloader);
    if (!flash) return nullptr;
    const uint32_t found = flash->getSerialNumber();
    const bool unknown = found == 0 && Qor_Object::getLastError() == Qor_Error_Qor_NotSupported;
    if (serial != 0 && found != serial && !unknown) {
        // Another device's bootloader: never handed on, so nothing is written into it.
        Qor_Device::DeleteDeviceAndNull(bootloader);
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, std::string());
        return nullptr;
    }
    bootloader->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    return bootloader;
}

Qor_BootloaderInterface* Qor_OrbUsbDevice::pOpenBootloader(Qor_Device*& bootloader) {
    if (!bootloader->open(true)) {
        Qor_Device::DeleteDeviceAndNull(bootloader);
        return nullptr;
    }
    return interfaceOf(bootloader);
}

void Qor_OrbUsbDevice::pDropBootloader(Qor_Device*& bootloader) {
    if (_bus)
        _bus->deleteDevice(bootloader);
    else
        Qor_Device::DeleteDeviceAndNull(bootloader);
    bootloader = nullptr;
}

bool Qor_OrbUsbDevice::installBackupFirmware() {
    Qor_Device* bootloader = enterBootloaderModeAndGetDevice(true);
    if (!bootloader) return false;
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    Qor_BootloaderInterface* flash = pOpenBootloader(bootloader);
    if (!flash) return false;
    if (!flash->installBackupFirmware() || !flash->exitBootloaderMode(false)) {
        pDropBootloader(bootloader);
        return false;
    }
    Qor_Device::DeleteDeviceAndNull(bootloader);
    pClose(Qor_DeviceState_ErrorDisconnected, Qor_Error_Qor_DeviceDisconnected);
    return true;
}
